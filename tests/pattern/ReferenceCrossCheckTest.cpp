// The engine against the reference matcher, which works from what the pattern
// language means rather than from the pattern code: every short pattern over a
// tiny alphabet, and many longer random ones, on every short word. The same
// check holds the simplifier to the meaning of the text as written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pattern/MatchEngine.h"
#include "pattern/PatternSimplifier.h"
#include "tests/pattern/PatternTestSupport.h"
#include "tests/pattern/RandomPatterns.h"
#include "tests/pattern/ReferenceMatcher.h"

namespace lom::test {
namespace {

constexpr int kLetters = 3;  // a, b, c; A, B, C share their codes

class CrossCheck {
 public:
  // Every word of up to `longest` letters from the first `letters` of the alphabet.
  explicit CrossCheck(int letters = kLetters, int longest = 5)
      : alphabet_(SmallAlphabet(letters)), reference_(ToReference(alphabet_)), words_(AllWords(letters, longest)) {}

  // The engine, which compiles the simplified text, and the engine compiling
  // the text as written both answer as the reference does on the text as
  // written; so does the reference on the simplified text.
  void Check(const std::string& pattern) {
    MatchEngine engine;
    engine.Compile(pattern, alphabet_);
    MatchEngine asWritten;
    asWritten.CompileAsWritten(pattern, alphabet_);
    if (asWritten.IsCompiled()) {
      ASSERT_TRUE(engine.IsCompiled()) << pattern << ": " << engine.ErrorText();
    }
    if (!engine.IsCompiled()) return;
    ++checked_;
    const std::string simpler = SimplifyPattern(pattern, alphabet_);
    int minimum = 0, maximum = 0;
    ASSERT_TRUE(ReferenceLengths(pattern, reference_, minimum, maximum)) << pattern;
    ASSERT_EQ(engine.PatternMinimum(), minimum) << pattern;
    ASSERT_EQ(engine.PatternMaximum(), maximum) << pattern;
    for (const auto& word : words_) {
      const ReferenceResult expected = ReferenceMatch(pattern, reference_, word);
      ASSERT_NE(expected, ReferenceResult::Unsupported) << pattern;
      ASSERT_EQ(EngineMatchesCodeWord(engine, word), expected == ReferenceResult::Match)
          << "pattern " << pattern << " on " << Spell(word) << ", " << DescribeCode(engine);
      if (asWritten.IsCompiled()) {
        ASSERT_EQ(EngineMatchesCodeWord(asWritten, word), expected == ReferenceResult::Match)
            << "pattern " << pattern << " as written on " << Spell(word) << ", " << DescribeCode(asWritten);
      }
      if (simpler != pattern) {
        ASSERT_EQ(ReferenceMatch(simpler, reference_, word), expected)
            << "pattern " << pattern << " simplified to " << simpler << " on " << Spell(word);
      }
    }
  }

  int checked() const { return checked_; }

 private:
  static std::string Spell(const std::vector<LetterCode>& word) {
    std::string s;
    for (LetterCode c : word) s += static_cast<char>('a' + c);
    return s;
  }

  Alphabet alphabet_;
  ReferenceAlphabet reference_;
  std::vector<std::vector<LetterCode>> words_;
  int checked_ = 0;
};

TEST(ReferenceCrossCheckTest, EveryPatternOfUpToFourTokens) {
  CrossCheck check;
  ForEachTokenPattern(4, [&check](const std::string& pattern) {
    check.Check(pattern);
    return !::testing::Test::HasFatalFailure();
  });
  std::printf("checked %d\n", check.checked());
  EXPECT_GT(check.checked(), 5000);
}

TEST(ReferenceCrossCheckTest, RandomPatternsOfFiveToNineTokens) {
  CrossCheck check;
  RandomTokenPatterns patterns(20261216);
  for (int trial = 0; trial < 40000 && !::testing::Test::HasFatalFailure(); ++trial) check.Check(patterns.Pattern());
  std::printf("checked %d\n", check.checked());
  EXPECT_GT(check.checked(), 2000);
}

// Stretches of up to so many letters, `(*;..)`, that the simplifier joins
// when they stand side by side, among what it must leave alone.
TEST(ReferenceCrossCheckTest, OptionalStretchesSideBySide) {
  CrossCheck check;
  for (const char* pattern : {"(*;.)(*;.)", "(*;.)(*;..)b", "a(*;?)(*;.)(*;.)", "(*;.)(*;.)(*;a)", "(*;..)b(*;.)",
                              "(*;.)(*;.)(*;.)(*;.)(*;.)(*;.)", "((*;.)(*;.));a", "(*;.)(*;[ab])", "(*;.)(*;.);ab"}) {
    check.Check(pattern);
  }
  EXPECT_EQ(check.checked(), 9);
}

// Anagram parts dense in what the matcher solves rather than searches.
TEST(ReferenceCrossCheckTest, RandomAnagramParts) {
  CrossCheck check;
  RandomAnagramParts patterns(1612);
  for (int trial = 0; trial < 20000 && !::testing::Test::HasFatalFailure(); ++trial) check.Check(patterns.Pattern());
  std::printf("checked %d\n", check.checked());
  EXPECT_GT(check.checked(), 10000);
}

// Random nests of sub-patterns, most with an anagram part of their own.
TEST(ReferenceCrossCheckTest, RandomNestedSubPatterns) {
  CrossCheck check;
  NestedPatterns patterns(4711);
  for (int trial = 0; trial < 30000 && !::testing::Test::HasFatalFailure(); ++trial) check.Check(patterns.Pattern());
  std::printf("checked %d\n", check.checked());
  EXPECT_GT(check.checked(), 15000);
}

// Anagram parts with several variable sub-patterns, or one inside a
// sub-pattern, and sub-patterns bounded by their anagram parts, over six
// letters: each compiles and answers as the reference does.
TEST(ReferenceCrossCheckTest, VariableSubPatternsInAndAroundAnagramParts) {
  const char* const patterns[] = {"(;a(b*c))",     "f(;a(b*))",  "(;(a*)b)*", ";(a*)(b*)", ";(ab*)(cd*)",
                                  ";(a*)(bc)(de)", ";(a*)(b*)f", "(.*;ab)*",  "*(.*;ab)",  "f(.*;bc)*"};
  CrossCheck check(6, 5);
  for (const char* pattern : patterns) {
    check.Check(pattern);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_EQ(check.checked(), 10) << "a pattern did not compile";
}

}  // namespace
}  // namespace lom::test
