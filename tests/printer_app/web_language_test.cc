#include "printer_app/web_language.h"

#include <gtest/gtest.h>

#include <string>

namespace keldo {
namespace {

TEST(WebLanguageTest, TheBrowsersMostWantedOfEnglishAndJapanese) {
  struct Case {
    const char* header;
    PageLanguage language;
  } cases[] = {
      {"", PageLanguage::kEnglish},
      {"ja", PageLanguage::kJapanese},
      {"ja-JP,ja;q=0.9,en-US;q=0.8,en;q=0.7", PageLanguage::kJapanese},
      {"JA-jp", PageLanguage::kJapanese},
      {"en-US,en;q=0.9,ja;q=0.8", PageLanguage::kEnglish},
      {"de-DE,de;q=0.9,ja;q=0.5", PageLanguage::kJapanese},  // neither first: the one named
      {"de, fr", PageLanguage::kEnglish},
      {"en;q=0.3, ja;q=0.6", PageLanguage::kJapanese},  // by weight, not by order
      {"ja;q=0.5, en;q=0.5", PageLanguage::kJapanese},  // equal weight: the first
      {"ja;q=0, en;q=0.1", PageLanguage::kEnglish},     // q=0: not wanted
      {"ja;q=0", PageLanguage::kEnglish},
      {"ja;q=abc", PageLanguage::kEnglish},
      {"jav, japanese", PageLanguage::kEnglish},  // not the tag ja
      {" ja ; q=1 ", PageLanguage::kJapanese},
      {"*", PageLanguage::kEnglish},
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageOf(c.header), c.language) << c.header;
}

TEST(WebLanguageTest, EachLanguageHasItsOwnTexts) {
  const PageTexts& english = TextsOf(PageLanguage::kEnglish);
  const PageTexts& japanese = TextsOf(PageLanguage::kJapanese);
  EXPECT_EQ(english.language_tag, "en");
  EXPECT_EQ(japanese.language_tag, "ja");
  EXPECT_EQ(english.title, "Print barcodes");
  EXPECT_EQ(japanese.title, "バーコード印刷");
  // Every text that takes a value has its place for it in both languages.
  for (const PageTexts* texts : {&english, &japanese}) {
    for (const std::string_view text :
         {texts->page_image, texts->more_pages, texts->read_back, texts->preview_failed,
          texts->keldo_ended, texts->unknown_printer, texts->too_large, texts->no_length,
          texts->line_too_long, texts->not_whole_number, texts->not_keyword}) {
      EXPECT_NE(text.find("{}"), std::string_view::npos) << text;
    }
  }
}

TEST(WebLanguageTest, FilledPutsTheValueInItsPlace) {
  EXPECT_EQ(Filled("{} barcodes read back", "3"), "3 barcodes read back");
  EXPECT_EQ(Filled("両方のデコーダーが {} 個", "12"), "両方のデコーダーが 12 個");
  EXPECT_EQ(Filled("no place", "3"), "no place");
  EXPECT_EQ(Filled("{} and {}", "a"), "a and {}");  // one value, the first place
}

}  // namespace
}  // namespace keldo
