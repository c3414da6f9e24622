#include "printer_app/labels.h"

#include <gtest/gtest.h>
#include <pappl/pappl.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "printer_app/drivers.h"

namespace keldo {
namespace {

bool HasNonAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// Every key the web pages look up for a driver: its description, its vendor attributes and their
// keywords, its media, source and type.
std::vector<std::string> KeysOf(const pappl_pr_driver_t& driver, std::vector<std::string>& names) {
  pappl_pr_driver_data_t data{};
  ipp_t* attrs = nullptr;
  EXPECT_TRUE(
      FillKeldoDriver(nullptr, driver.name, "socket://127.0.0.1", nullptr, &data, &attrs, nullptr));
  std::vector<std::string> keys = {driver.description};
  names.emplace_back(driver.description);
  for (int i = 0; i < data.num_vendor; ++i) {
    const std::string name = data.vendor[i];
    keys.push_back(name);
    names.push_back(name);
    ipp_attribute_t* supported =
        ippFindAttribute(attrs, (name + "-supported").c_str(), IPP_TAG_ZERO);
    if (supported == nullptr || ippGetValueTag(supported) != IPP_TAG_KEYWORD) continue;
    for (int j = 0; j < ippGetCount(supported); ++j) {
      keys.push_back(name + "." + ippGetString(supported, j, nullptr));
    }
  }
  for (int i = 0; i < data.num_media; ++i) keys.push_back(std::string("media.") + data.media[i]);
  for (int i = 0; i < data.num_source; ++i) {
    keys.push_back(std::string("media-source.") + data.source[i]);
  }
  for (int i = 0; i < data.num_type; ++i) keys.push_back(std::string("media-type.") + data.type[i]);
  ippDelete(attrs);
  return keys;
}

TEST(LabelsTest, EveryKeyOfEveryDriverHasAnEnglishAndAJapaneseLabel) {
  for (const pappl_pr_driver_t& driver : kKeldoDrivers) {
    std::vector<std::string> names;
    for (const std::string& key : KeysOf(driver, names)) {
      EXPECT_FALSE(LabelOf(key, LabelLanguage::kEnglish).empty()) << driver.name << ": " << key;
      EXPECT_FALSE(LabelOf(key, LabelLanguage::kJapanese).empty()) << driver.name << ": " << key;
    }
    // Names are words, and in Japanese they are Japanese words, not the English copied.
    for (const std::string& name : names) {
      EXPECT_TRUE(HasNonAscii(LabelOf(name, LabelLanguage::kJapanese))) << name;
      EXPECT_FALSE(HasNonAscii(LabelOf(name, LabelLanguage::kEnglish))) << name;
    }
  }
}

// The keys of a strings file, each once, and its lines in the file's format.
TEST(LabelsTest, StringsFilesHoldEachLabelOnceInTheirFormat) {
  for (const LabelLanguage language : {LabelLanguage::kEnglish, LabelLanguage::kJapanese}) {
    std::istringstream lines(StringsOf(language));
    std::set<std::string> keys;
    std::string line;
    while (std::getline(lines, line)) {
      ASSERT_GE(line.size(), 8u) << line;
      ASSERT_EQ(line.front(), '"') << line;
      ASSERT_EQ(line.substr(line.size() - 2), "\";") << line;
      const size_t end = line.find("\" = \"");
      ASSERT_NE(end, std::string::npos) << line;
      const std::string key = line.substr(1, end - 1);
      EXPECT_TRUE(keys.insert(key).second) << "twice: " << key;
      EXPECT_EQ(line + "\n", StringsLine(key, LabelOf(key, language)));
    }
    for (const pappl_pr_driver_t& driver : kKeldoDrivers) {
      std::vector<std::string> names;
      for (const std::string& key : KeysOf(driver, names)) EXPECT_EQ(keys.count(key), 1u) << key;
    }
  }
}

TEST(LabelsTest, StringsLinesEscapeQuotesAndBackslashes) {
  struct Case {
    const char* key;
    const char* text;
    const char* line;
  } cases[] = {
      {"plain", "Plain text", "\"plain\" = \"Plain text\";\n"},
      {"a\"b", "11 x 14\"", "\"a\\\"b\" = \"11 x 14\\\"\";\n"},
      {"back\\slash", "\\", "\"back\\\\slash\" = \"\\\\\";\n"},
      {"ja", "日本語", "\"ja\" = \"日本語\";\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(StringsLine(c.key, c.text), c.line) << c.key;
}

TEST(LabelsTest, AKeyWithoutALabelHasNone) {
  EXPECT_TRUE(LabelOf("no-such-attribute", LabelLanguage::kEnglish).empty());
  EXPECT_TRUE(LabelOf("no-such-attribute", LabelLanguage::kJapanese).empty());
}

}  // namespace
}  // namespace keldo
