#include "printer_app/web_html.h"

#include <gtest/gtest.h>

#include <string>

namespace keldo {
namespace {

TEST(WebHtmlTest, MarkupIsShownAsText) {
  struct Case {
    std::string text;
    std::string html;
  } cases[] = {
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\" onmouseover=\"x", "&quot; onmouseover=&quot;x"},  // cannot leave an attribute
      {"a'b", "a&#39;b"},
      {"&lt;", "&amp;lt;"},                    // a reference in the data stays the data
      {"キルド 1,\t\r\n", "キルド 1,\t\r\n"},  // UTF-8 and control bytes as they are
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HtmlEscaped(c.text), c.html) << c.text;
}

TEST(WebHtmlTest, Base64HasRfc4648sDigitsAndPadding) {
  // RFC 4648's test vectors, and bytes past 0x7F.
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\xFF\xFE\x00", 3), "//4A"},
      {"\x89PNG", "iVBORw=="},
  };
  for (const Case& c : cases) EXPECT_EQ(Base64Of(c.bytes), c.text) << c.bytes;
}

TEST(WebHtmlTest, QueryValuesKeepOnlyUnreservedBytes) {
  EXPECT_EQ(UrlEncoded("pc-pr_1.a~"), "pc-pr_1.a~");
  EXPECT_EQ(UrlEncoded("a b&c=d/\"<"), "a%20b%26c%3Dd%2F%22%3C");
  EXPECT_EQ(UrlEncoded("ラベル"), "%E3%83%A9%E3%83%99%E3%83%AB");
}

}  // namespace
}  // namespace keldo
