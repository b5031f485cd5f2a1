// An SVG file parsed back by libxml2, with XPath queries for the tests.
#pragma once

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <filesystem>
#include <string>
#include <vector>

namespace host_test {

class SvgDocument {
 public:
  explicit SvgDocument(const std::filesystem::path& path);
  ~SvgDocument();
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  // False when the file is not well-formed XML (or could not be read).
  bool WellFormed() const { return doc_ != nullptr; }
  // The root element's name ("svg") and namespace.
  std::string RootName() const;
  std::string RootNamespace() const;

  // The value of an XPath expression that yields a number (count(...), number(...)).
  double Number(const std::string& xpath) const;
  // The text content of every node the expression selects, in document order.
  std::vector<std::string> Texts(const std::string& xpath) const;

  // count(//g[@class='kind']), ignoring the SVG namespace.
  int Groups(const std::string& kind) const;

 private:
  xmlDocPtr doc_ = nullptr;
};

}  // namespace host_test
