// The search settings as one value: what a settings file without them gives, how a
// file written by hand or by an earlier version reads, and that what is
// saved reads back the same, in the file's own order and encoding.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "settings/SearchSettings.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsReader.h"
#include "tests/settings/ScratchFiles.h"

namespace lom::test {
namespace {

class SearchSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "lom-search-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
    path_ = dir_ + keys::kSettingsFileName;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  SearchSettings Load() const { return LoadSearchSettings(SettingsReader(path_)); }

  std::string dir_;
  std::string path_;
};

void ExpectSame(const SearchSettings& actual, const SearchSettings& expected) {
  EXPECT_EQ(actual.shortest, expected.shortest);
  EXPECT_EQ(actual.longest, expected.longest);
  EXPECT_EQ(actual.at, expected.at);
  EXPECT_EQ(actual.hash, expected.hash);
  EXPECT_TRUE(actual.patternFont == expected.patternFont);
  EXPECT_TRUE(actual.outputFont == expected.outputFont);
  EXPECT_EQ(actual.sorted, expected.sorted);
  EXPECT_EQ(actual.dictionary, expected.dictionary);
  EXPECT_EQ(actual.enumeration, expected.enumeration);
  EXPECT_EQ(actual.withLetters, expected.withLetters);
  EXPECT_EQ(actual.withoutLetters, expected.withoutLetters);
  EXPECT_EQ(actual.letterVariables, expected.letterVariables);
  EXPECT_EQ(actual.words, expected.words);
}

TEST_F(SearchSettingsTest, ASettingsFileWithoutThemGivesTheDefaults) {
  SearchSettings defaults;
  defaults.shortest = 1;
  defaults.longest = 31;
  defaults.at = "";
  defaults.hash = "";
  defaults.patternFont = ParseFontLine(kDefaultFontLine);
  defaults.outputFont = ParseFontLine(kDefaultFontLine);
  defaults.sorted = true;
  defaults.dictionary = "";
  defaults.enumeration = "";
  defaults.withLetters = "";
  defaults.withoutLetters = "";
  defaults.letterVariables = false;
  defaults.words = 1;
  ExpectSame(SearchSettings(), defaults);

  for (const char* file : {static_cast<const char*>(nullptr), "", "[Other]\nShortest=5\n",
                           "[Range]\nShortest=\n[Expansions]\nAt=\n[Files]\nDictionary=\n"}) {
    SCOPED_TRACE(file ? file : "no file");
    if (file) WriteBytes(path_, file);
    ExpectSame(Load(), defaults);
  }
}

TEST_F(SearchSettingsTest, ReadsFilesWrittenByHandAndByEarlierVersions) {
  WriteBytes(path_,
             "[range]\nlongest=12abc\n[VIEW]\nSorted=yes\n[Files]\nDictionary= d.qdx \n"
             "[Expansions]\nAt=[\xC3\xA9\xC3\xA8]\nHash=[\xE9\xE8]\n");
  const SearchSettings settings = Load();
  EXPECT_EQ(settings.shortest, 1);
  EXPECT_EQ(settings.longest, 12);
  EXPECT_FALSE(settings.sorted);  // no digits read as 0
  EXPECT_EQ(settings.dictionary, "d.qdx");
  // UTF-8, as the file is now, and Windows-1252, as older files have it.
  EXPECT_EQ(settings.at, "[\xE9\xE8]");
  EXPECT_EQ(settings.hash, "[\xE9\xE8]");
}

TEST_F(SearchSettingsTest, WhatIsSavedReadsBackTheSame) {
  SearchSettings saved;
  saved.shortest = 3;
  saved.longest = 9;
  saved.at = "[\xE9\x80]";  // Windows-1252
  saved.hash = "bcd";
  saved.patternFont = ParseFontLine("0,0,128,-15,0,0,0,400,0,0,0,0,0,0,0,0,DejaVu Sans");
  saved.outputFont = ParseFontLine("128,0,0,-13,0,0,0,700,1,0,0,0,0,0,0,0,DejaVu Serif");
  saved.sorted = false;
  saved.dictionary = "/home/user/w\xC3\xB6rter.qdx";
  saved.enumeration = "(5,2,4)";
  saved.withLetters = "e\xE9";  // Windows-1252
  saved.withoutLetters = "xz";
  saved.letterVariables = true;
  saved.words = 3;
  ASSERT_TRUE(SaveSearchSettings(path_, saved).Ok());
  ExpectSame(Load(), saved);

  // A new file has the sections in the order the program has always written
  // them, and the expansions in UTF-8.
  const std::string bytes = ReadBytes(path_);
  EXPECT_LT(bytes.find("[Range]"), bytes.find("[Expansions]"));
  EXPECT_LT(bytes.find("[Expansions]"), bytes.find("[Fonts]"));
  EXPECT_LT(bytes.find("[Fonts]"), bytes.find("[View]"));
  EXPECT_LT(bytes.find("[View]"), bytes.find("[Files]"));
  EXPECT_NE(bytes.find("At=[\xC3\xA9\xE2\x82\xAC]"), std::string::npos) << bytes;
  // The window's filters come last, the letters in UTF-8.
  EXPECT_LT(bytes.find("[Files]"), bytes.find("[Filters]"));
  EXPECT_NE(bytes.find("[Filters]\nEnumeration=(5,2,4)\nWith=e\xC3\xA9\nWithout=xz\nVariables=1\nWords=3\n"),
            std::string::npos)
      << bytes;

  // Saved over, every value is replaced in place and nothing is added twice.
  ASSERT_TRUE(SaveSearchSettings(path_, saved).Ok());
  EXPECT_EQ(ReadBytes(path_), bytes);
  saved.shortest = 4;
  saved.sorted = true;
  ASSERT_TRUE(SaveSearchSettings(path_, saved).Ok());
  ExpectSame(Load(), saved);
}

// A filter value the window never wrote reads as its default, so a damaged
// or hand-edited file cannot leave the window unable to search.
TEST_F(SearchSettingsTest, BrokenFilterValuesReadAsTheirDefaults) {
  struct Case {
    const char* file;
    const char* enumeration;
    const char* with;
    const char* without;
    bool variables;
    int words = 1;
  };
  const Case cases[] = {
      {"[Filters]\nEnumeration=5;4\nWith=e3\nWithout=a.b\nVariables=on\nWords=two\n", "", "", "", false},
      {"[Filters]\nEnumeration=\xFF\xFE\nWith=\x01\nVariables=\nWords=\n", "", "", "", false},
      // Read as it stands: whether its counts make sense is the search's to say.
      {"[Filters]\nEnumeration=(5,,4)\n", "(5,,4)", "", "", false},
      {"[filters]\nenumeration= 3'1 \nwith=e e\nwithout=Q\nvariables=2\nwords=4\n", "3'1", "e e", "Q", true, 4},
      // Written by hand in Windows-1252, as an expansion may be.
      {"[Filters]\nWith=\xE9\n", "", "\xE9", "", false},
      // Words outside 1 to 4: the nearest.
      {"[Filters]\nWords=9\n", "", "", "", false, 4},
      {"[Filters]\nWords=0\n", "", "", "", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteBytes(path_, c.file);
    const SearchSettings settings = Load();
    EXPECT_EQ(settings.enumeration, c.enumeration);
    EXPECT_EQ(settings.withLetters, c.with);
    EXPECT_EQ(settings.withoutLetters, c.without);
    EXPECT_EQ(settings.letterVariables, c.variables);
    EXPECT_EQ(settings.words, c.words);
  }
}

// Fonts nobody chose are not written, so the file names no font the desktop
// lacks; a file an earlier version saved with its default font reads as
// the default, and a chosen font is written and read as it is.
TEST_F(SearchSettingsTest, FontsNobodyChoseAreNotWritten) {
  SearchSettings settings;
  ASSERT_TRUE(SaveSearchSettings(path_, settings).Ok());
  const std::string bytes = ReadBytes(path_);
  EXPECT_EQ(bytes.find("[Fonts]"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("MS Sans Serif"), std::string::npos) << bytes;
  ExpectSame(Load(), settings);

  WriteBytes(path_,
             std::string("[Fonts]\nPattern=") + kEarlierDefaultFontLine + "\nOutput=" + kEarlierDefaultFontLine + "\n");
  EXPECT_TRUE(FollowsSystemFont(Load().patternFont));
  EXPECT_TRUE(FollowsSystemFont(Load().outputFont));

  settings.outputFont = ParseFontLine("0,0,0,-13,0,0,0,400,0,0,0,0,0,0,0,0,DejaVu Sans");
  ASSERT_TRUE(SaveSearchSettings(path_, settings).Ok());
  EXPECT_TRUE(Load().outputFont == settings.outputFont);
  EXPECT_TRUE(FollowsSystemFont(Load().patternFont));
}

TEST_F(SearchSettingsTest, ASaveThatFailsSaysSo) {
  const SearchSettings settings;
  EXPECT_FALSE(SaveSearchSettings(dir_ + "no-such-directory/lom.ini", settings).Ok());
}

}  // namespace
}  // namespace lom::test
