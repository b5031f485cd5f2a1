// The SVG writer's escaping and numbers, and documents it writes parsed back by libxml2.
#include "host/xml_writer.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace {

using host::EscapeXml;
using host::XmlNumber;
using host::XmlWriter;

// One escaping case: the input, whether it goes into an attribute value or element text, and the
// exact output expected.
struct EscapeCase {
  const char* name;
  std::string text;
  bool inAttribute;
  std::string expected;
};

class EscapeXmlTest : public testing::TestWithParam<EscapeCase> {};

TEST_P(EscapeXmlTest, Escapes) {
  EXPECT_EQ(EscapeXml(GetParam().text, GetParam().inAttribute), GetParam().expected);
}

// U+FFFD encoded as UTF-8. The writer puts it in place of characters XML does not allow.
const std::string kReplacement = "\xEF\xBF\xBD";

// Quotes, tabs and line feeds are escaped only in attributes, where parsers would otherwise turn
// whitespace into spaces. A carriage return is escaped in text too, because parsers turn it into a
// line feed. U+FFFC sits right beside U+FFFE and stays, which shows the check is exact.
INSTANTIATE_TEST_SUITE_P(
    Table, EscapeXmlTest,
    testing::Values(EscapeCase{"Ampersand", "a&b", false, "a&amp;b"},
                    EscapeCase{"Tags", "<x>", false, "&lt;x&gt;"},
                    EscapeCase{"QuoteInAttribute", "say \"hi\"", true, "say &quot;hi&quot;"},
                    EscapeCase{"QuoteInText", "say \"hi\"", false, "say \"hi\""},
                    EscapeCase{"TabInAttribute", "a\tb", true, "a&#9;b"},
                    EscapeCase{"TabInText", "a\tb", false, "a\tb"},
                    EscapeCase{"LineFeedInAttribute", "a\nb", true, "a&#10;b"},
                    EscapeCase{"CarriageReturn", "a\rb", false, "a&#13;b"},
                    EscapeCase{"ControlCharacter",
                               std::string("a\x01"
                                           "b"),
                               false, "a" + kReplacement + "b"},
                    EscapeCase{"Nul", std::string("a\0b", 3), false, "a" + kReplacement + "b"},
                    EscapeCase{"NonCharacterFFFE", "\xEF\xBF\xBE", false, kReplacement},
                    EscapeCase{"NonCharacterFFFF", "x\xEF\xBF\xBFy", false,
                               "x" + kReplacement + "y"},
                    EscapeCase{"Japanese", "三重線", false, "三重線"},
                    EscapeCase{"PrivateUseNextToFFFE", "\xEF\xBF\xBC", false, "\xEF\xBF\xBC"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(XmlNumberTest, TwoDecimalsAtMost) {
  EXPECT_EQ(XmlNumber(1.0), "1");
  EXPECT_EQ(XmlNumber(2.5), "2.5");
  EXPECT_EQ(XmlNumber(-3.25), "-3.25");
  EXPECT_EQ(XmlNumber(123.456), "123.46");
  EXPECT_EQ(XmlNumber(1e6), "1000000");
}

// -0.001 rounds to -0.00 and is written without its sign. NaN and infinity also come out as "0".
TEST(XmlNumberTest, NoNegativeZeroAndNothingNonFinite) {
  EXPECT_EQ(XmlNumber(-0.001), "0");
  EXPECT_EQ(XmlNumber(-0.0), "0");
  EXPECT_EQ(XmlNumber(std::numeric_limits<double>::quiet_NaN()), "0");
  EXPECT_EQ(XmlNumber(std::numeric_limits<double>::infinity()), "0");
}

// The largest double, (2^53 - 1) * 2^971, in all its 309 digits (worked out in integers).
const std::string kLargestDouble =
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
    "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
    "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
    "168738177180919299881250404026184124858368";

// However large, a number is written in full, digit for digit, and reads back as itself.
TEST(XmlNumberTest, LargeNumbersInFull) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  // This checks the expected text itself: the largest double, about 1.797e308, has 309 integer
  // digits.
  ASSERT_EQ(kLargestDouble.size(), 309u);
  EXPECT_EQ(XmlNumber(kLargest), kLargestDouble);
  EXPECT_EQ(XmlNumber(-kLargest), "-" + kLargestDouble);
  // 1e22 is the largest power of ten a double holds exactly, so its text carries no rounding.
  EXPECT_EQ(XmlNumber(1e22), "10000000000000000000000");  // 10^22 = 2^22 * 5^22, exact
  EXPECT_EQ(XmlNumber(-0x1p70), "-1180591620717411303424");
  // Each value must come out as a sign and digits only, with no exponent or point, and strtod must
  // read it back as the same double. 0x1p948 is the lowest mantissa bit at 2^1000, so that sum
  // checks the last bit.
  for (const double v : {kLargest, -kLargest, 1e308, -1e308, 1.5e300, 0x1p1000 + 0x1p948}) {
    const std::string text = XmlNumber(v);
    EXPECT_EQ(text.find_first_not_of("-0123456789"), std::string::npos) << text;
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
  }
}

// Hostile text and attribute values come back unchanged (controls as U+FFFD).
TEST(XmlWriterTest, DocumentParsesBackWithTextAndAttributesIntact) {
  // The text holds each character XML treats specially, plus "]]>" and a control byte. The
  // attribute mixes both quote kinds, a tab and a line feed, which survive attribute normalisation
  // only if escaped.
  const std::string text = "A&B <c> \"d\" ]]> \x01 end";
  const std::string attribute = "x\"y'z\t<&>\nw";
  XmlWriter xml;
  xml.Open("root", {{"a", attribute}});
  xml.Open("child");
  xml.Text(text);
  xml.Close();
  xml.Empty("leaf", {{"b", "1"}});
  const std::string doc = xml.Finish();  // closes <root>

  // XML_PARSE_NONET keeps libxml2 off the network, and the two silencing flags stop its printing.
  // A malformed document then shows up only as nullptr, and the assertion prints it.
  xmlDocPtr parsed = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), "mem.xml", nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  ASSERT_NE(parsed, nullptr) << doc;
  xmlNode* root = xmlDocGetRootElement(parsed);
  ASSERT_NE(root, nullptr);
  // xmlGetProp hands back a copy that the caller releases with xmlFree.
  xmlChar* a = xmlGetProp(root, reinterpret_cast<const xmlChar*>("a"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(a)), attribute);
  xmlFree(a);
  xmlNode* child = xmlFirstElementChild(root);
  ASSERT_NE(child, nullptr);
  xmlChar* content = xmlNodeGetContent(child);
  // The control byte is the only change and comes back as U+FFFD. "]]>" and the other specials
  // come back intact.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(content)),
            "A&B <c> \"d\" ]]> " + kReplacement + " end");
  xmlFree(content);
  // This shows that Close ended child, so Empty placed leaf as the next element of root.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(xmlNextElementSibling(child)->name)), "leaf");
  xmlFreeDoc(parsed);
}

TEST(XmlWriterTest, TextKeepsItsBlanks) {
  XmlWriter xml;
  xml.Open("t");
  xml.Text("  two  blanks  ");
  const std::string doc = xml.Finish();
  // The text is searched for rather than compared whole, so whatever Finish writes around the
  // element does not matter. The blanks must be neither trimmed nor collapsed.
  EXPECT_NE(doc.find("<t>  two  blanks  </t>"), std::string::npos) << doc;
}

}  // namespace
