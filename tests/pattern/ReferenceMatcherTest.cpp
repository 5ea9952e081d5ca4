/*
 * Checks the reference matcher itself against hand-worked answers, so that it can serve as the
 * judge elsewhere. Each pattern and word runs through ReferenceMatch over a–z, with the word first
 * turned into letter codes. The lengths table then checks ReferenceLengths, including where a
 * fixed anagram part caps a starred ordered part and where the cap of 32 applies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/pattern/ReferenceMatcher.h"

namespace lom::test {
namespace {

// a..z are letters 0..25; upper case shares the lower-case codes.
ReferenceAlphabet EnglishAlphabet() {
  // Every character is first marked 255. Code 0 is 'a', so a character left at zero would read as
  // that letter.
  ReferenceAlphabet alphabet{};
  for (int c = 0; c < 256; ++c) alphabet.letterCode[c] = 255;
  for (int i = 0; i < 26; ++i) {
    alphabet.letterCode['a' + i] = static_cast<unsigned char>(i);
    alphabet.letterCode['A' + i] = static_cast<unsigned char>(i);
  }
  // The parser treats any code of 26 or more as not a letter, so the 255 marks become "any letter"
  // in a pattern.
  alphabet.alphabetSize = 26;
  return alphabet;
}

std::vector<unsigned char> Codes(const ReferenceAlphabet& alphabet, const std::string& word) {
  std::vector<unsigned char> codes;
  // A non-letter in a word becomes 255, and ReferenceMatch answers NoMatch for any code at or
  // above alphabetSize.
  for (unsigned char c : word) codes.push_back(alphabet.letterCode[c]);
  return codes;
}

constexpr ReferenceResult Y = ReferenceResult::Match;
constexpr ReferenceResult N = ReferenceResult::NoMatch;
constexpr ReferenceResult Bad = ReferenceResult::Unsupported;

TEST(ReferenceMatcherTest, MatchesWords) {
  struct Case {
    const char* pattern;
    const char* word;
    ReferenceResult expected;
    // These defaults equal ReferenceMatch's own. Cases that change them show the user's limits
    // cutting off a match, e.g. "c*t" on "cast" (4 letters) with at most 3.
    int minLetters = 1;
    int maxLetters = 32;
  };
  const Case cases[] = {
      // Single positions: letters, wildcards, escapes, lists.
      {"c.t", "cat", Y},
      {"c?t", "cut", Y},
      {"c t", "cot", Y},
      {"c.t", "cart", N},
      {"CaT", "cat", Y},
      {"c\\*t", "cat", Y},
      {"c\\*t", "cart", N},
      {"\\c", "c", Y},
      {"c[aeiou]t", "cot", Y},
      {"c[aeiou]t", "cyt", N},
      {"c[^a]t", "cut", Y},
      {"c[^a]t", "cat", N},
      {"[]", "a", N},
      {"[^]", "q", Y},
      {"[a\\]", "a", Y},
      {"", "a", N},
      // Stars and ordered sub-patterns.
      {"*ing", "ing", Y},
      {"*ing", "bring", Y},
      {"*ing", "inge", N},
      {"c*t", "ct", Y},
      {"c*t", "caret", Y},
      {"c*t", "cast", N, 1, 3},
      {"c*t", "cat", N, 4, 32},
      {"a*b*c", "axbyc", Y},
      {"a*b*c", "abxyc", Y},
      {"a*b*c", "acxyb", N},
      {"(a*)b*", "abxy", Y},
      {"a*(b*)", "axbx", Y},
      {"a*(b*)", "axcx", N},
      // Anagram parts.
      {";tac", "act", Y},
      {";tac", "cot", N},
      {";tac", "acts", N},
      {";tac.", "tact", Y},
      {";tac.", "taco", Y},
      {";tac.", "toco", N},
      {";tac.", "tacks", N},
      {"*;tac", "a", Y},
      {"*;tac", "at", Y},
      {"*;tac", "aa", N},
      {"*;tac", "tact", N},
      {"c*;tac", "cat", Y},
      {"c*;tac", "cut", N},
      {"c*;tac", "cart", N},
      {"c*;tac", "cc", N},
      {"..;act", "at", Y},
      {"..;act", "ax", N},
      {".;ab", "b", Y},
      {".;ab", "c", N},
      {";toot", "otto", Y},
      {";toot", "ttoo", Y},
      {";toot", "tote", N},
      {"....;ca", "arch", Y},
      {"....;ca", "cab", N},
      {"....;ca", "cool", N},
      {";[ab]c", "ca", Y},
      {";[ab]c", "cc", N},
      {";[ab]c", "ab", N},
      {";[^ab]c", "cx", Y},
      {";[^ab]c", "cc", Y},
      {";[^ab]c", "ac", N},
      {"();ab", "ba", Y},
      // Sub-patterns inside anagram parts, and anagram parts inside sub-patterns.
      {";a(b*c)", "abxc", Y},
      {";a(b*c)", "bxca", Y},
      {";a(b*c)", "zzzz", N},
      {";x(;ab*)", "xbza", Y},
      {";x(;ab*)", "xbzz", N},
      {"(;tca)*", "act", Y},
      {"(;tca)*", "catch", Y},
      {"(;tca)*", "acts", Y},
      {"(;tca)*", "at", N},
      // Not valid syntax.
      {"ab\\", "ab", Bad},
      {"[ab", "a", Bad},
      {"[a.]", "a", Bad},
      {"(ab", "ab", Bad},
      {"ab)", "ab", Bad},
      {"a;b;c", "abc", Bad},
  };
  const ReferenceAlphabet alphabet = EnglishAlphabet();
  for (const Case& c : cases) {
    // EXPECT rather than ASSERT, so one wrong case does not hide the rest.
    EXPECT_EQ(ReferenceMatch(c.pattern, alphabet, Codes(alphabet, c.word), c.minLetters, c.maxLetters), c.expected)
        << "pattern \"" << c.pattern << "\", word \"" << c.word << "\"";
  }
}

TEST(ReferenceMatcherTest, ComputesLengths) {
  struct Case {
    const char* pattern;
    int minimum;
    int maximum;
  };
  // Example "*;tac": the star leaves the ordered part fixed 0 and unbounded, and the anagram part
  // is fixed at 3. The extra is therefore cut to 3 − 0, giving 0 and 3. ".*;ab" gives 1 and 1 + (2
  // − 1) = 2.
  const Case cases[] = {
      {"*;tac", 0, 3}, {"c*t", 2, 32},     {";act*", 3, 32},      {"....;ca", 4, 4},    {"", 0, 0},
      {".*;ab", 1, 2}, {"(;ab*)x", 3, 32}, {"(c*)(;tac)", 4, 32}, {"a(b(c)d);e", 4, 4},
  };
  const ReferenceAlphabet alphabet = EnglishAlphabet();
  for (const Case& c : cases) {
    // Starting from −1 shows up any call that leaves an output unset.
    int minimum = -1, maximum = -1;
    ASSERT_TRUE(ReferenceLengths(c.pattern, alphabet, minimum, maximum)) << c.pattern;
    EXPECT_EQ(minimum, c.minimum) << c.pattern;
    EXPECT_EQ(maximum, c.maximum) << c.pattern;
  }
  int minimum, maximum;
  // An unclosed list fails to parse, so no lengths are reported.
  EXPECT_FALSE(ReferenceLengths("[ab", alphabet, minimum, maximum));
}

}  // namespace
}  // namespace lom::test
