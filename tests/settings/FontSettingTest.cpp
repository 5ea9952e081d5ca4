// Font settings: font lines as written by hand or cut short, and font lines
// in lom.ini.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "settings/FontSetting.h"
#include "settings/SettingsUpdate.h"

namespace lom::test {
namespace {

// Builds an expected setting field by field; the eight bytes fill italic through pitchAndFamily in
// order, so a short list such as {1} sets italic and leaves the rest zero.
FontSetting Font(std::uint32_t colour, std::int32_t height, std::int32_t width, std::int32_t escapement,
                 std::int32_t orientation, std::int32_t weight, std::array<std::uint8_t, 8> bytes, const char* face) {
  FontSetting f;
  f.colour = colour;
  f.logFont.height = height;
  f.logFont.width = width;
  f.logFont.escapement = escapement;
  f.logFont.orientation = orientation;
  f.logFont.weight = weight;
  f.logFont.italic = bytes[0];
  f.logFont.underline = bytes[1];
  f.logFont.strikeOut = bytes[2];
  f.logFont.charSet = bytes[3];
  f.logFont.outPrecision = bytes[4];
  f.logFont.clipPrecision = bytes[5];
  f.logFont.quality = bytes[6];
  f.logFont.pitchAndFamily = bytes[7];
  SetFaceName(f.logFont, face);
  return f;
}

// Forty letters, longer than the 31-character face that the parse and format cases expect to keep.
const std::string kFortyLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";

// The first three fields are red, green and blue bytes packed low first, so "255,128,1" gives
// 0x0180FF and "10,20" gives 0x140A. Out-of-range bytes wrap: 261 becomes 0x05 and -1 becomes
// 0xFF.
TEST(FontSettingTest, ParsesFontLines) {
  const struct {
    std::string line;
    FontSetting expected;
  } cases[] = {
      {kEarlierDefaultFontLine, Font(0, -13, 0, 0, 0, 400, {}, "MS Sans Serif")},
      {"255,128,1,-16,2,900,900,700,1,1,1,238,3,2,1,34,Courier New",
       Font(0x0180FF, -16, 2, 900, 900, 700, {1, 1, 1, 238, 3, 2, 1, 34}, "Courier New")},
      {"10,20", Font(0x140A, 0, 0, 0, 0, 0, {}, "")},
      {"", Font(0, 0, 0, 0, 0, 0, {}, "")},
      {"1,,2", Font(0x0201, 0, 0, 0, 0, 0, {}, "")},
      {",,1,2,3,,,4", Font(0x030201, 4, 0, 0, 0, 0, {}, "")},
      {"261,-1,0,0,0,0,0,0,300,-1,256,0,0,0,0,0,X", Font(0xFF05, 0, 0, 0, 0, 0, {44, 255, 0}, "X")},
      {" 12px,+7,abc,99999999999,-99999999999,0,0,0,0,0,0,0,0,0,0,0, Lead",
       Font(0x070C, INT_MAX, INT_MIN, 0, 0, 0, {}, " Lead")},
      {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0," + kFortyLetters,
       Font(0, 0, 0, 0, 0, 0, {}, kFortyLetters.substr(0, 31).c_str())},
      {"0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,Arial,Bold", Font(0, 0, 0, 0, 0, 0, {}, "Arial")},
  };
  // Across these cases, empty or missing fields read as 0, leading digits are taken (" 12px" as
  // 12, "+7" as 7, "abc" as 0), and overflow clamps to INT_MAX or INT_MIN. The face keeps its
  // leading space and stops at the next comma.
  for (const auto& c : cases) {
    const FontSetting parsed = ParseFontLine(c.line);
    EXPECT_EQ(parsed, c.expected) << c.line << "\nread as " << FormatFontLine(parsed);
  }
  // Checks the face's length separately, since the equality above compares the face only as the
  // Font helper stored it.
  EXPECT_EQ(FaceName(ParseFontLine("0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0," + kFortyLetters).logFont).size(), 31u);
}

// Colour is written as three decimal bytes, low byte first (0x123456 gives "86,52,18"). An empty
// face leaves the line ending in a comma, and a 40-letter face is written as its first 31.
TEST(FontSettingTest, FormatsFontLinesThatParseBack) {
  const struct {
    FontSetting setting;
    std::string line;
  } cases[] = {
      {DefaultFontSetting(), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"},
      {Font(0xFFFFFF, -2147483647 - 1, 2147483647, -900, 0, 1000, {255, 1, 0, 2, 3, 4, 5, 6}, "Times New Roman"),
       "255,255,255,-2147483648,2147483647,-900,0,1000,255,1,0,2,3,4,5,6,Times New Roman"},
      {Font(0x123456, 0, 0, 0, 0, 0, {}, ""), "86,52,18,0,0,0,0,0,0,0,0,0,0,0,0,0,"},
      {Font(0, 12, 0, 0, 0, 0, {}, kFortyLetters.c_str()),
       "0,0,0,12,0,0,0,0,0,0,0,0,0,0,0,0," + kFortyLetters.substr(0, 31)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFontLine(c.setting), c.line);
    EXPECT_EQ(ParseFontLine(FormatFontLine(c.setting)), c.setting) << c.line;
  }
}

// A font nobody chose is the empty line, which follows the desktop's font;
// the line earlier versions saved for it means the same, and any font
// chosen, however close to either, stays a choice.
TEST(FontSettingTest, TheDefaultFollowsTheDesktopsFont) {
  // The default is all zeros with no face, which formats as sixteen zeros and a trailing comma.
  EXPECT_EQ(DefaultFontSetting(), Font(0, 0, 0, 0, 0, 0, {}, ""));
  EXPECT_TRUE(FollowsSystemFont(DefaultFontSetting()));
  EXPECT_TRUE(FollowsSystemFont(ParseFontLine("")));
  EXPECT_EQ(StoredFontSetting(ParseFontLine(kEarlierDefaultFontLine)), DefaultFontSetting());
  // Each line differs from the earlier default in exactly one respect (face, height, weight,
  // colour, or a missing face), so StoredFontSetting must leave each of them unchanged.
  const std::string chosen[] = {
      "0,0,0,-13,0,0,0,400,0,0,0,0,0,0,0,0,DejaVu Sans",
      "0,0,0,-14,0,0,0,400,0,0,0,0,0,0,0,0,MS Sans Serif",
      "0,0,0,-13,0,0,0,700,0,0,0,0,0,0,0,0,MS Sans Serif",
      "255,0,0,-13,0,0,0,400,0,0,0,0,0,0,0,0,MS Sans Serif",
      "0,0,0,-13,0,0,0,0,0,0,0,0,0,0,0,0,",
  };
  for (const std::string& line : chosen) {
    EXPECT_FALSE(FollowsSystemFont(StoredFontSetting(ParseFontLine(line)))) << line;
    EXPECT_EQ(StoredFontSetting(ParseFontLine(line)), ParseFontLine(line)) << line;
  }
}

// Font lines in lom.ini, which reads them with a capacity of 255.
class FontSettingFileTest : public ::testing::Test {
 protected:
  // mkdtemp replaces the XXXXXX in place, so the directory name is read back from pattern; a
  // failed ASSERT here stops the test before it runs.
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "lom-fonts-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/lom.ini";
  }
  // The error_code overload keeps cleanup from throwing when the directory is already gone.
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string dir_;
  std::string path_;
};

TEST_F(FontSettingFileTest, ReadsWhatTheFileHoldsUpTo254Characters) {
  // A line padded to overrun 254 characters: the cut falls inside the
  // charSet field, "12" keeping its "1", and everything after it is lost.
  const std::string padded = std::string(229, '0') + "5,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,Arial";
  // A missing key falls back to the default line; quotes around a value are removed, while the
  // space inside the closing quote stays in the face. In the padded case the 230-character first
  // field reads as 5, giving colour 0x030205 and charSet 1.
  const struct {
    std::string file;
    FontSetting expected;
  } cases[] = {
      {"[Fonts]\nOther=1,2,3\n", DefaultFontSetting()},
      {"[Fonts]\nPattern=\" 1,2,3,-11,0,0,0,700,1,0,0,0,0,0,0,0,Arial \"\n",
       Font(0x030201, -11, 0, 0, 0, 700, {1}, "Arial ")},
      {"[Fonts]\nPattern=" + padded + "\n", Font(0x030205, 4, 5, 6, 7, 8, {9, 10, 11, 1}, "")},
      // Present but empty is a line like any other: all zeros, no face.
      {"[Fonts]\nPattern=\n", Font(0, 0, 0, 0, 0, 0, {}, "")},
  };
  // Each case rewrites the whole file, since ofstream truncates by default, so no earlier case
  // leaks into the next.
  for (const auto& c : cases) {
    std::ofstream(path_, std::ios::binary) << c.file;
    EXPECT_EQ(ReadSettingFont(path_, "Fonts", "Pattern", kDefaultFontLine), c.expected) << c.file;
  }
  // The file still holds the last case, an empty value, so the length is 0; the padded line then
  // reads as 254 characters, one short of the capacity.
  EXPECT_EQ(ReadSettingText(path_, "Fonts", "Pattern", "", kFontLineCapacity).length, 0u);
  std::ofstream(path_, std::ios::binary) << "[Fonts]\nPattern=" << padded << "\n";
  EXPECT_EQ(ReadSettingText(path_, "Fonts", "Pattern", "", kFontLineCapacity).length, 254u);
}

TEST_F(FontSettingFileTest, WritesASettingThatReadsBack) {
  // The colour 0x00FF80 is written as "128,255,0", low byte first.
  const FontSetting setting = Font(0x00FF80, -20, 0, 0, 0, 700, {1, 0, 0, 0, 3, 2, 1, 49}, "Lucida Console");
  ASSERT_TRUE(WriteSettingFont(path_, "Fonts", "Output", setting));
  // Reads the whole file into one string; the extra parentheses stop the declaration from being
  // parsed as a function declaration.
  std::ifstream in(path_, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file, "[Fonts]\nOutput=128,255,0,-20,0,0,0,700,1,0,0,0,3,2,1,49,Lucida Console\n");
  EXPECT_EQ(ReadSettingFont(path_, "Fonts", "Output", kDefaultFontLine), setting);
}

}  // namespace
}  // namespace lom::test
