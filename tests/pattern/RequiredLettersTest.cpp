// RequiredLetters: the letters every match of a length holds, and whether a
// pattern tests no letter. A search passes over every word that lacks a
// required letter, and takes every word of a letter-free pattern unseen, so
// a letter required wrongly or a pattern wrongly called letter-free loses
// matches. The reference matcher, which works from what the language means,
// is the judge, over the same patterns and words the cross check uses.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "pattern/MatchEngine.h"
#include "pattern/RequiredLetters.h"
#include "tests/pattern/PatternTestSupport.h"
#include "tests/pattern/RandomPatterns.h"
#include "tests/pattern/ReferenceMatcher.h"

namespace lom::test {
namespace {

std::string Spell(const LetterSet& letters) {
  std::string text;
  for (int code = 0; code < 128; ++code) {
    if (letters.Has(static_cast<LetterCode>(code))) text += code < 26 ? static_cast<char>('a' + code) : '?';
  }
  return text;
}

std::string Spell(const std::vector<LetterCode>& word) {
  std::string text;
  for (LetterCode code : word) text += static_cast<char>('a' + code);
  return text;
}

class RequiredLettersCheck {
 public:
  // Every word of 1 to 5 letters over a, b and c.
  RequiredLettersCheck() : alphabet_(SmallAlphabet(3)), reference_(ToReference(alphabet_)), words_(AllWords(3, 5)) {}

  // Every word the reference or the engine matches holds every letter
  // required at its length; and where the pattern tests no letter, the
  // reference gives one answer for all the words of a length.
  void Check(const std::string& pattern) {
    MatchEngine engine;
    engine.Compile(pattern, alphabet_);
    if (!engine.IsCompiled()) return;
    ++checked_;
    const RequiredLetters& required = engine.Required();
    const bool letterFree = required.TestsNoLetter();
    letterFree_ += letterFree;
    bool requiresSome = false;
    std::map<int, bool> answers;  // by length, for a pattern that tests no letter
    for (const auto& word : words_) {
      const int length = static_cast<int>(word.size());
      const bool matches = ReferenceMatch(pattern, reference_, word) == ReferenceResult::Match;
      const bool searched = length >= engine.LowestLength() && length <= engine.HighestLength();
      if (letterFree && searched) {
        const bool first = answers.emplace(length, matches).first->second;
        ASSERT_EQ(matches, first) << "pattern " << pattern << " tests no letter, yet " << Spell(word) << " (length "
                                  << length << ") gets another answer than the first word of its length, "
                                  << DescribeCode(engine);
      }
      const LetterSet letters = required.ForLength(length);
      requiresSome = requiresSome || (searched && !letters.Empty());
      if (!matches && !EngineMatchesCodeWord(engine, word)) continue;
      LetterSet held;
      for (LetterCode code : word) held.Add(code);
      for (int code = 0; code < 128; ++code) {
        ASSERT_TRUE(!letters.Has(static_cast<LetterCode>(code)) || held.Has(static_cast<LetterCode>(code)))
            << "pattern " << pattern << " at length " << length << " requires " << Spell(letters) << ", yet "
            << Spell(word) << " matches, " << DescribeCode(engine);
      }
    }
    requiring_ += requiresSome;
  }

  int checked() const { return checked_; }
  int letterFree() const { return letterFree_; }
  int requiring() const { return requiring_; }

 private:
  Alphabet alphabet_;
  ReferenceAlphabet reference_;
  std::vector<std::vector<LetterCode>> words_;
  int checked_ = 0;
  int letterFree_ = 0;
  int requiring_ = 0;  // patterns that require a letter at a length they search
};

TEST(RequiredLettersTest, HoldInEveryMatchOfEveryPatternOfUpToFourTokens) {
  RequiredLettersCheck check;
  ForEachTokenPattern(4, [&check](const std::string& pattern) {
    check.Check(pattern);
    return !::testing::Test::HasFatalFailure();
  });
  std::printf("checked %d: %d require letters, %d test none\n", check.checked(), check.requiring(), check.letterFree());
  EXPECT_GT(check.requiring(), 5000);
  EXPECT_GT(check.letterFree(), 300);
}

TEST(RequiredLettersTest, HoldInEveryMatchOfRandomPatterns) {
  RequiredLettersCheck check;
  RandomTokenPatterns tokens(20261216);
  for (int trial = 0; trial < 40000 && !::testing::Test::HasFatalFailure(); ++trial) check.Check(tokens.Pattern());
  RandomAnagramParts anagrams(1612);
  for (int trial = 0; trial < 20000 && !::testing::Test::HasFatalFailure(); ++trial) check.Check(anagrams.Pattern());
  NestedPatterns nests(4711);
  for (int trial = 0; trial < 30000 && !::testing::Test::HasFatalFailure(); ++trial) check.Check(nests.Pattern());
  std::printf("checked %d: %d require letters, %d test none\n", check.checked(), check.requiring(), check.letterFree());
  EXPECT_GT(check.requiring(), 20000);
  EXPECT_GT(check.letterFree(), 1000);
}

// Patterns that test no letter, or only through nested sub-patterns an
// anagram part must place: where such a part's stretch may be shorter than
// what its sub-patterns take, some lengths the pattern allows match nothing,
// and the pattern is not one that every word matches.
TEST(RequiredLettersTest, HoldInEveryMatchOfPatternsWithoutLetters) {
  static const char* const kElements[] = {".", "*", "(.)", "(..)", "(*)", "(.*)", "()", "(.;..)", "(*;(..))"};
  std::mt19937 rng(2602);
  auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto part = [&](int most) {
    std::string text;
    for (int n = below(most + 1); n > 0; --n) text += kElements[below(9)];
    return text;
  };
  RequiredLettersCheck check;
  for (int trial = 0; trial < 20000 && !::testing::Test::HasFatalFailure(); ++trial) {
    std::string pattern = part(3);
    if (below(2) == 0) pattern += ";" + part(3);
    if (below(3) == 0) pattern = "(" + pattern + ")" + part(2);
    check.Check(pattern);
  }
  std::printf("checked %d: %d test no letter\n", check.checked(), check.letterFree());
  EXPECT_GT(check.letterFree(), 5000);
}

struct RequiredCase {
  const char* pattern;
  int length;
  const char* letters;  // required at that length, ascending
  bool testsNoLetter;
};

// Hand-picked patterns over a..z. An anagram part whose stretch is shorter
// than its element count may leave any element unused, so none of its
// letters is required there; its nested sub-patterns are always placed.
TEST(RequiredLettersTest, OfHandPickedPatterns) {
  const RequiredCase cases[] = {
      {"*zq", 5, "qz", false},
      {"z*[aeiou]q", 4, "qz", false},
      {"c[aeiou]t", 3, "ct", false},
      {"c[^a]t", 3, "ct", false},
      {"c[a]t", 3, "act", false},
      {"c*t", 6, "ct", false},
      {"*a*e*i*", 5, "aei", false},
      {";aeinrst", 7, "aeinrst", false},
      {";aeinrst", 6, "", false},
      {";est*", 5, "est", false},
      {";toot", 4, "ot", false},
      {";[ab]c", 2, "c", false},
      {";[a]c", 2, "ac", false},
      // `*;tac` reaches at most three letters: below three any of t, a, c may stay out.
      {"*;tac", 1, "", false},
      {"*;tac", 2, "", false},
      {"*;tac", 3, "act", false},
      {".;ab", 1, "", false},
      {"..;act", 2, "", false},
      {"....;ca", 4, "ac", false},
      {"(;ab)*", 4, "ab", false},
      {"(;tca)*", 5, "act", false},
      // The sub-pattern may take no letter at all.
      {"(*;ab)c", 3, "c", false},
      {"(.;ab)c", 2, "c", false},
      {";a(b*c)", 4, "abc", false},
      {";x(;ab*)", 4, "abx", false},
      {";.(;ab)", 2, "ab", false},
      {"*", 3, "", true},
      {".......", 7, "", true},
      {"(..)*", 6, "", true},
      // Length alone decides, though not every length it reads matches.
      {"..(*;.);....", 4, "", true},
      {";...", 3, "", true},
      {"*;..", 2, "", true},
      // The sub-pattern is always placed, and no stretch of one letter holds it.
      {".;(..)", 1, "", false},
      {"*;(..)", 2, "", false},
      {"(.;(..))*", 3, "", false},
      {"[]", 1, "", false},
      {"a[]", 2, "a", false},
  };
  const Alphabet alphabet = LowerCaseAlphabet();
  for (const RequiredCase& c : cases) {
    MatchEngine engine;
    engine.Compile(c.pattern, alphabet);
    ASSERT_TRUE(engine.IsCompiled()) << c.pattern << ": " << engine.ErrorText();
    EXPECT_EQ(Spell(engine.Required().ForLength(c.length)), c.letters)
        << c.pattern << " at length " << c.length << ", " << DescribeCode(engine);
    EXPECT_EQ(engine.Required().TestsNoLetter(), c.testsNoLetter) << c.pattern << ", " << DescribeCode(engine);
  }
}

// A pattern that fails to compile leaves nothing of the last one behind.
TEST(RequiredLettersTest, AreForgottenWhenAPatternFailsToCompile) {
  const Alphabet alphabet = LowerCaseAlphabet();
  MatchEngine engine;
  engine.Compile("*zq", alphabet);
  ASSERT_TRUE(engine.IsCompiled());
  engine.Compile("*zq(", alphabet);
  ASSERT_FALSE(engine.IsCompiled());
  EXPECT_TRUE(engine.Required().ForLength(5).Empty());
  EXPECT_FALSE(engine.Required().TestsNoLetter());
}

}  // namespace
}  // namespace lom::test
