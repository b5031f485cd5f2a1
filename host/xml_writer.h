// A small writer of XML documents (enough for SVG): elements, attributes and text, with every
// value escaped so that any drawing text gives a well-formed document.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;

// Escapes UTF-8 text for XML 1.0: the markup characters become entities, and the characters
// XML cannot hold at all (controls other than tab, LF and CR; U+FFFE, U+FFFF) become U+FFFD.
// In attribute values tab, LF and CR are written as character references so that they survive
// attribute-value normalisation.
std::string EscapeXml(std::string_view utf8, bool inAttribute);

// A number for coordinates and sizes: at most two decimals, no trailing zeros, never "-0";
// every digit of a large one (the largest double has 309). NaN and the infinities, which have
// no form, give "0": callers leave out what they cannot place.
std::string XmlNumber(double value);

class XmlWriter {
 public:
  XmlWriter();  // starts with the XML declaration

  void Open(std::string_view tag, const XmlAttributes& attributes = {});
  void Empty(std::string_view tag, const XmlAttributes& attributes = {});
  void Text(std::string_view utf8);
  void Close();  // the innermost open element
  // Closes whatever is still open and hands the document over.
  std::string Finish();

 private:
  void StartTag(std::string_view tag, const XmlAttributes& attributes);
  void Indent();

  std::string out_;
  std::vector<std::string> open_;
  bool inlineText_ = false;  // the innermost element holds text: close it on the same line
};

}  // namespace host
