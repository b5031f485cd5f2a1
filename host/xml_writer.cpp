/*
 * Escapes text and formats numbers for XML, and builds a document in a single string. XmlWriter
 * keeps a stack of open element names: Open pushes a name, Close pops it and writes the end tag,
 * and Finish closes the rest and hands the string over. Each open element indents by two spaces.
 * inlineText_ marks an innermost element that has no child element yet, so its text and end tag
 * stay on the start tag's line. The first child element breaks that line.
 */
#include "host/xml_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "host/host_error.h"

namespace host {

std::string EscapeXml(std::string_view utf8, bool inAttribute) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    switch (c) {
      case '&':
        out += "&amp;";
        continue;
      case '<':
        out += "&lt;";
        continue;
      case '>':
        out += "&gt;";
        continue;
      case '"':
        out += inAttribute ? "&quot;" : "\"";
        continue;
      case '\t':
        out += inAttribute ? "&#9;" : "\t";
        continue;
      case '\n':
        out += inAttribute ? "&#10;" : "\n";
        continue;
      // Carriage return is referenced in text too, because a parser normalises a literal CR to LF.
      case '\r':
        out += "&#13;";
        continue;
      default:
        break;
    }
    // The remaining C0 controls become the UTF-8 bytes of U+FFFD. Other bytes of 0x80 and above
    // are copied without checking.
    if (c < 0x20) {
      out += "\xEF\xBF\xBD";
      continue;
    }
    // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
    if (c == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) == 0xBF &&
        (static_cast<unsigned char>(utf8[i + 2]) & 0xFE) == 0xBE) {
      out += "\xEF\xBF\xBD";
      // The mask 0xFE matches both BE and BF; the two continuation bytes are skipped.
      i += 2;
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

// Example: 3.14159 gives "3.14", 2.50 gives "2.5" and 100.00 gives "100".
std::string XmlNumber(double value) {
  if (!std::isfinite(value)) return "0";
  // The longest fixed form is that of the largest double: a sign, 309 digits before the point,
  // the point and the two decimals.
  constexpr size_t kLongest = 1 + (std::numeric_limits<double>::max_exponent10 + 1) + 1 + 2;
  std::array<char, kLongest> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, 2);
  if (ec != std::errc{}) throw HostError("a number of the picture does not fit its buffer");
  std::string text(buffer.data(), end);
  if (text.find('.') != std::string::npos) {
    // Zeros are trimmed only after a point, so "100.00" keeps its integer zeros.
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  // -0.001 rounds to "-0.00", which is trimmed to "-0" and then written as "0".
  if (text == "-0") text = "0";
  return text;
}

XmlWriter::XmlWriter() {
  out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
}

void XmlWriter::Indent() {
  out_.append(open_.size() * 2, ' ');
}

// Leaves the tag unterminated, so the caller appends ">" or "/>". Attributes are written in the
// order given, with their values escaped.
void XmlWriter::StartTag(std::string_view tag, const XmlAttributes& attributes) {
  if (inlineText_) {
    // Mixed content is not needed by SVG here; keep the structure simple.
    inlineText_ = false;
    out_ += '\n';
  }
  Indent();
  out_ += '<';
  out_ += tag;
  for (const auto& [name, value] : attributes) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    out_ += EscapeXml(value, true);
    out_ += '"';
  }
}

void XmlWriter::Open(std::string_view tag, const XmlAttributes& attributes) {
  StartTag(tag, attributes);
  out_ += ">";
  open_.emplace_back(tag);
  inlineText_ = true;  // until a child element comes
}

void XmlWriter::Empty(std::string_view tag, const XmlAttributes& attributes) {
  if (inlineText_ && !open_.empty()) {
    inlineText_ = false;
    out_ += '\n';
  }
  StartTag(tag, attributes);
  out_ += "/>\n";
}

// Text is appended with no indentation or line break, so it stays on the start tag's line.
void XmlWriter::Text(std::string_view utf8) {
  out_ += EscapeXml(utf8, false);
}

void XmlWriter::Close() {
  // Close with nothing open does nothing.
  if (open_.empty()) return;
  const std::string tag = std::move(open_.back());
  open_.pop_back();
  // Only an element with child elements gets an indented end tag on its own line; otherwise the
  // end tag follows inline, as in <text ...>A</text>.
  if (!inlineText_) Indent();
  inlineText_ = false;
  out_ += "</";
  out_ += tag;
  out_ += ">\n";
}

std::string XmlWriter::Finish() {
  while (!open_.empty()) Close();
  return std::move(out_);
}

}  // namespace host
