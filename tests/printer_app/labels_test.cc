#include "printer_app/labels.h"

#include <gtest/gtest.h>
#include <pappl/pappl.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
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
  for (int i = 0; i < data.num_media; ++i) {
    // The range of custom sizes is shown as the size fields of its form, never by name.
    const std::string_view medium = data.media[i];
    if (medium.starts_with("custom_min_") || medium.starts_with("custom_max_")) continue;
    keys.push_back(std::string("media.") + data.media[i]);
  }
  for (int i = 0; i < data.num_source; ++i) {
    keys.push_back(std::string("media-source.") + data.source[i]);
  }
  for (int i = 0; i < data.num_type; ++i) keys.push_back(std::string("media-type.") + data.type[i]);
  ippDelete(attrs);
  return keys;
}

// A PAPPL system with keldo's strings, as the server makes it, and its localizations.
class SystemLabels {
 public:
  SystemLabels() {
    char pattern[] = "/tmp/keldo-labels-XXXXXX";
    directory_ = mkdtemp(pattern) != nullptr ? pattern : "";
    system_ =
        papplSystemCreate(PAPPL_SOPTIONS_NONE, "labels-test", 0, nullptr, directory_.c_str(),
                          (directory_ + "/log").c_str(), PAPPL_LOGLEVEL_FATAL, nullptr, false);
    if (system_ != nullptr) AddKeldoStrings(system_);
  }
  ~SystemLabels() {
    if (system_ != nullptr) papplSystemDelete(system_);
    std::filesystem::remove_all(directory_);
  }
  SystemLabels(const SystemLabels&) = delete;
  SystemLabels& operator=(const SystemLabels&) = delete;

  bool Made() const { return system_ != nullptr; }
  // What the pages show for a key: its label, else the key itself.
  std::string Shown(const char* language, const std::string& key) const {
    return papplLocGetString(papplSystemFindLoc(system_, language), key.c_str());
  }

 private:
  std::string directory_;
  pappl_system_t* system_ = nullptr;
};

TEST(AppLabelsTest, EveryKeyOfEveryDriverHasAnEnglishAndAJapaneseLabel) {
  const SystemLabels labels;
  ASSERT_TRUE(labels.Made());
  for (const pappl_pr_driver_t& driver : kKeldoDrivers) {
    std::vector<std::string> names;
    for (const std::string& key : KeysOf(driver, names)) {
      // A driver's description is English prose already: its own English label.
      if (key != driver.description) {
        EXPECT_NE(labels.Shown("en", key), key) << driver.name << ": no English label for " << key;
      }
      EXPECT_NE(labels.Shown("ja", key), key) << driver.name << ": no Japanese label for " << key;
    }
    // Names are words, and in Japanese they are Japanese words, not the English copied; and keldo's
    // own labels are the ones shown.
    for (const std::string& name : names) {
      EXPECT_TRUE(HasNonAscii(labels.Shown("ja", name))) << name;
      EXPECT_FALSE(HasNonAscii(labels.Shown("en", name))) << name;
      EXPECT_EQ(labels.Shown("ja", name), LabelOf(name, LabelLanguage::kJapanese)) << name;
      EXPECT_EQ(labels.Shown("en", name), LabelOf(name, LabelLanguage::kEnglish)) << name;
    }
  }
}

// The keys of a strings file, each once, and its lines in the file's format.
TEST(AppLabelsTest, StringsFilesHoldEachLabelOnceInTheirFormat) {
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
      KeysOf(driver, names);
      for (const std::string& name : names) EXPECT_EQ(keys.count(name), 1u) << name;
    }
  }
}

TEST(AppLabelsTest, StringsLinesEscapeQuotesAndBackslashes) {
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

TEST(AppLabelsTest, AKeyWithoutALabelHasNone) {
  EXPECT_TRUE(LabelOf("no-such-attribute", LabelLanguage::kEnglish).empty());
  EXPECT_TRUE(LabelOf("no-such-attribute", LabelLanguage::kJapanese).empty());
}

}  // namespace
}  // namespace keldo
