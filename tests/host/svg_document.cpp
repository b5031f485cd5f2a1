/*
 * Parses an SVG file once with libxml2 when the object is built and keeps the tree until it is
 * destroyed. When parsing fails, every query returns an empty string, empty list or NaN. Number
 * and Texts each make a fresh XPath context, evaluate the expression, copy out the result and free
 * what they made. Groups builds a count() expression and hands it to Number.
 */
#include "tests/host/svg_document.h"

#include <cmath>

namespace host_test {

SvgDocument::SvgDocument(const std::filesystem::path& path) {
  // No network, no entity expansion: the tool's output must stand on its own.
  doc_ =
      xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

SvgDocument::~SvgDocument() {
  if (doc_ != nullptr) xmlFreeDoc(doc_);
}

std::string SvgDocument::RootName() const {
  if (doc_ == nullptr) return {};
  const xmlNode* root = xmlDocGetRootElement(doc_);
  return root != nullptr ? reinterpret_cast<const char*>(root->name) : "";
}

std::string SvgDocument::RootNamespace() const {
  if (doc_ == nullptr) return {};
  const xmlNode* root = xmlDocGetRootElement(doc_);
  if (root == nullptr || root->ns == nullptr || root->ns->href == nullptr) return {};
  return reinterpret_cast<const char*>(root->ns->href);
}

double SvgDocument::Number(const std::string& xpath) const {
  if (doc_ == nullptr) return std::nan("");
  xmlXPathContextPtr context = xmlXPathNewContext(doc_);
  xmlXPathObjectPtr result =
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context);
  // xmlXPathCastToNumber converts whatever the expression yields to a double; an expression that
  // cannot be evaluated gives NaN.
  const double value = result != nullptr ? xmlXPathCastToNumber(result) : std::nan("");
  if (result != nullptr) xmlXPathFreeObject(result);
  xmlXPathFreeContext(context);
  return value;
}

std::vector<std::string> SvgDocument::Texts(const std::string& xpath) const {
  std::vector<std::string> texts;
  if (doc_ == nullptr) return texts;
  xmlXPathContextPtr context = xmlXPathNewContext(doc_);
  xmlXPathObjectPtr result =
      xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context);
  if (result != nullptr && result->nodesetval != nullptr) {
    for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
      xmlChar* content = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
      texts.emplace_back(content != nullptr ? reinterpret_cast<const char*>(content) : "");
      // xmlNodeGetContent hands back a copy that the caller owns, so it is freed once copied into
      // the string.
      xmlFree(content);
    }
  }
  if (result != nullptr) xmlXPathFreeObject(result);
  xmlXPathFreeContext(context);
  return texts;
}

int SvgDocument::Groups(const std::string& kind) const {
  // local-name() matches g whether or not it carries the SVG namespace; count() yields a whole
  // double such as 4.0, which is rounded to 4.
  return static_cast<int>(
      std::lround(Number("count(//*[local-name()='g'][@class='" + kind + "'])")));
}

}  // namespace host_test
