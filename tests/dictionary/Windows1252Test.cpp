// The 8-bit character set at the boundaries with the outside world.
#include <gtest/gtest.h>

#include <string>

#include "dictionary/Windows1252.h"

namespace lom::test {
namespace {

TEST(Windows1252Test, EveryByteStringRoundTripsThroughUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string back;
  ASSERT_TRUE(Utf8ToWindows1252(Windows1252ToUtf8(all), back));
  EXPECT_EQ(back, all);
}

struct Conversion {
  const char* utf8;
  const char* cp1252;  // null: not convertible; the lossy form then has '?'
  const char* lossy;
};

TEST(Windows1252Test, ConvertsWhatTheCharacterSetHolds) {
  const Conversion cases[] = {
      {"caf\xC3\xA9", "caf\xE9", "caf\xE9"},     // é
      {"\xE2\x82\xAC", "\x80", "\x80"},          // €
      {"\xC5\x93uvre", "\x9Cuvre", "\x9Cuvre"},  // œ
      {"\xD0\xB6uk", nullptr, "?uk"},            // Cyrillic zhe: not in the set
      {"a\xC3", nullptr, "a?"},                  // cut short
      {"\xC0\xAF", nullptr, "??"},               // overlong
      {"\xED\xA0\x80", nullptr, "???"},          // a surrogate
      {"\xC2\x85", nullptr, "?"},                // U+0085, a C1 control 1252 replaces with …
  };
  for (const Conversion& c : cases) {
    std::string out;
    EXPECT_EQ(Utf8ToWindows1252(c.utf8, out), c.cp1252 != nullptr) << c.utf8;
    if (c.cp1252) {
      EXPECT_EQ(out, c.cp1252);
    }
    EXPECT_EQ(Utf8ToWindows1252Lossy(c.utf8), c.lossy) << c.utf8;
  }
}

TEST(Windows1252Test, KnowsLettersTheirCaseAndTheirBase) {
  EXPECT_TRUE(IsLetter1252('q'));
  EXPECT_TRUE(IsLetter1252(0xE9));   // é
  EXPECT_TRUE(IsLetter1252(0x8A));   // Š
  EXPECT_FALSE(IsLetter1252(0xD7));  // ×
  EXPECT_FALSE(IsLetter1252('\''));
  EXPECT_EQ(LowerCase1252('Q'), 'q');
  EXPECT_EQ(LowerCase1252(0xC9), 0xE9);  // É
  EXPECT_EQ(LowerCase1252(0x9F), 0xFF);  // Ÿ
  EXPECT_EQ(BaseLetter1252(0xC9), 'e');
  EXPECT_EQ(BaseLetter1252(0xFF), 'y');
  EXPECT_EQ(BaseLetter1252(0x8A), 's');
  EXPECT_EQ(BaseLetter1252(0xC6), 0xE6);  // Æ has no base letter: æ
  EXPECT_EQ(BaseLetter1252('-'), '-');
}

}  // namespace
}  // namespace lom::test
