// The compiler's output byte for byte, its length range and its choice of
// matcher, on the examples every reader of the pattern code should know.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pattern/MatchEngine.h"
#include "pattern/PatternCompiler.h"
#include "tests/pattern/PatternTestSupport.h"

namespace lom::test {
namespace {

std::vector<int> CodeOf(const MatchEngine& engine) {
  std::vector<int> code;
  const PatternByte* p = engine.PatternCode();
  do code.push_back(*p); while (*p++ != OP_STOP);
  return code;
}

struct CodeCase {
  const char* pattern;
  std::vector<int> code;
};

class PatternCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(PatternCodeTest, CompilesToThisCode) {
  const Alphabet alphabet = LowerCaseAlphabet();
  MatchEngine engine;
  engine.Compile(GetParam().pattern, alphabet);
  ASSERT_TRUE(engine.IsCompiled()) << engine.ErrorText();
  EXPECT_EQ(CodeOf(engine), GetParam().code) << DescribeCode(engine);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PatternCodeTest,
    ::testing::Values(
        CodeCase{"c.t", {249, 3, 240, 3, 0, 2, 2, 19, 252, 252, 253}},
        CodeCase{"c[^ae]t", {249, 3, 241, 3, 0, 2, 193, 2, 0, 4, 2, 19, 252, 252, 253}},
        CodeCase{"a*b*c", {251, 3, 240, 1, 0, 0, 242, 2, 240, 1, 0, 1, 243, 1, 240, 1, 0, 2, 252, 252, 252, 252, 253}},
        CodeCase{"(ab)*", {251, 2, 249, 2, 240, 2, 0, 0, 1, 1, 252, 252, 243, 0, 252, 252, 252, 253}},
        CodeCase{";tac", {249, 3, 244, 3, 245, 3, 0, 2, 19, 252, 253}},
        CodeCase{";toot", {249, 4, 244, 4, 246, 2, 14, 2, 19, 252, 253}},
        CodeCase{"*;tac", {251, 0, 243, 0, 252, 252, 244, 3, 245, 3, 0, 2, 19, 252, 253}},
        CodeCase{";[ab]c.", {249, 3, 244, 3, 247, 2, 0, 1, 245, 1, 2, 252, 253}},
        // The empty pattern: a group with nothing in it.
        CodeCase{"", {249, 0, 252, 253}},
        // Only the last variable element of a level takes all the slack: a `*`
        // or a sub-pattern with its own `*` followed by another variable
        // element tries each share instead.
        CodeCase{"(a*;a)b*", {251, 2, 250, 1, 240, 1, 0, 0, 243, 0, 252, 252, 244, 1, 245, 1, 0, 252, 240, 1, 0, 1, 243,
                              0, 252, 252, 252, 252, 253}},
        CodeCase{"a*(b*;b)", {251, 2, 240, 1, 0, 0, 242, 1, 251, 1, 240, 1, 0, 1, 243, 0, 252, 252, 244, 1, 245, 1, 1,
                              252, 252, 252, 252, 252, 253}},
        // A variable sub-pattern without an anagram part only groups: it joins
        // its level, and stars side by side become one. `(a*)b*` is `a*b*`,
        // `(*(*z))` is `*z`, and `()` is the empty pattern.
        CodeCase{"(a*)b*", {251, 2, 240, 1, 0, 0, 242, 1, 240, 1, 0, 1, 243, 0, 252, 252, 252, 252, 253}},
        CodeCase{"(*(*z))", {251, 1, 243, 1, 240, 1, 0, 25, 252, 252, 252, 253}},
        CodeCase{"()", {249, 0, 252, 253}},
        // A mixed run keeps entries only below position 48, where a negated
        // choice would reach the opcodes' bytes; past that it is longer than
        // any word anyway. Entries from there on are left out, also those
        // written before the run became mixed.
        CodeCase{"................................................[^ab]", {249, 49, 241, 49, 252, 252, 253}},
        CodeCase{"...............................................cc[^ab]", {249, 50, 241, 50, 47, 2, 252, 252, 253}},
        CodeCase{"[^ab]...............................................c", {249, 49, 241, 49, 192, 2, 0, 1, 252, 252, 253}}));

struct LengthCase {
  std::string pattern;
  int minimum;
  int maximum;
  int lowest;
  int highest;
};

class PatternLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(PatternLengthTest, HasThisLengthRange) {
  MatchEngine engine;
  engine.Compile(GetParam().pattern, LowerCaseAlphabet());
  ASSERT_TRUE(engine.IsCompiled()) << engine.ErrorText();
  EXPECT_EQ(engine.PatternMinimum(), GetParam().minimum);
  EXPECT_EQ(engine.PatternMaximum(), GetParam().maximum);
  EXPECT_EQ(engine.LowestLength(), GetParam().lowest);
  EXPECT_EQ(engine.HighestLength(), GetParam().highest);
}

INSTANTIATE_TEST_SUITE_P(Examples, PatternLengthTest,
                         ::testing::Values(LengthCase{"*;tac", 0, 3, 1, 3}, LengthCase{"c*t", 2, 32, 2, 32},
                                           LengthCase{";act*", 3, 32, 3, 32}, LengthCase{"....;ca", 4, 4, 4, 4},
                                           LengthCase{"", 0, 0, 1, 0}, LengthCase{";ab\\c", 3, 3, 3, 3},
                                           LengthCase{"(;a\\b)[xy]", 3, 3, 3, 3},
                                           LengthCase{"(a*;bc)", 1, 2, 1, 2},
                                           LengthCase{"(a*;bc)(d*;ef)", 2, 4, 2, 4},
                                           LengthCase{std::string(300, '.'), 300, 32, 300, 32}));

TEST(LengthSettingsTest, AreClampedToOneToThirtyTwo) {
  MatchEngine engine;
  engine.SetMinimumLetters(0);
  engine.SetMaximumLetters(40);
  EXPECT_EQ(engine.MinimumLetters(), 1);
  EXPECT_EQ(engine.MaximumLetters(), 32);
  engine.SetMinimumLetters(7);
  engine.SetMaximumLetters(-3);
  EXPECT_EQ(engine.MinimumLetters(), 7);
  EXPECT_EQ(engine.MaximumLetters(), 1);

  engine.Compile("c*t", LowerCaseAlphabet());
  engine.SetMinimumLetters(1);
  engine.SetMaximumLetters(9);
  EXPECT_EQ(engine.LowestLength(), 2);
  EXPECT_EQ(engine.HighestLength(), 9);
}

struct MatcherCase {
  const char* pattern;
  MatcherEntry matcher;
};

TEST(MatcherChoiceTest, PlainRunsAndPlainAnagramsGetAQuickMatcher) {
  const MatcherCase cases[] = {{"abc", MatchRunEntry},       {"c.t", MatchRunEntry},
                               {"abc;..", MatchRunEntry},    {";abc", QuickLetters},
                               {";ab.", QuickLetters},      {";toot", QuickLetterCounts}, {";ab*", QuickLetters},
                               {"ab[cd]", MatchGroupBody},   {"a*", MatchGroupBody},
                               {";[ab]c", MatchGroupBody},   {"a;bc", MatchGroupBody},
                               {"(abc)", MatchGroupBody},    {"", MatchGroupBody}};
  for (const MatcherCase& c : cases) {
    MatchEngine engine;
    engine.Compile(c.pattern, LowerCaseAlphabet());
    ASSERT_TRUE(engine.IsCompiled()) << c.pattern;
    EXPECT_EQ(engine.Matcher(), c.matcher) << c.pattern;
  }
}

// Fixed pieces and stars, and nothing else, are placed in one pass.
TEST(MatcherChoiceTest, FixedPiecesAndStarsArePlacedInOnePass) {
  const char* const segments[] = {"a*", "ab[cd]", "c*t", "*ing", "*a*e*i*", "qu*ck", "*[aeiou]n*g", "*", "*[^a]"};
  const char* const others[] = {"abc", "(abc)", "a;bc", "*;tac", "(;ab)*c", "a(.*;bc)", ";ab*"};
  for (const char* pattern : segments) {
    MatchEngine engine;
    engine.Compile(pattern, LowerCaseAlphabet());
    ASSERT_TRUE(engine.IsCompiled()) << pattern;
    EXPECT_TRUE(engine.MatchesBySegments()) << pattern;
  }
  for (const char* pattern : others) {
    MatchEngine engine;
    engine.Compile(pattern, LowerCaseAlphabet());
    ASSERT_TRUE(engine.IsCompiled()) << pattern;
    EXPECT_FALSE(engine.MatchesBySegments()) << pattern;
  }
}

// The memo is started for every word while it is in use; a pattern with no
// call that could repeat must not inherit it from the compile before.
TEST(MatcherChoiceTest, APatternKeepsNoMemoFromTheOneBefore) {
  const char* const general[] = {";(ab)(cd)e", "*a*b*c*d*(e)"};
  const char* const plain[] = {"abcdefghij", ";abcdefghij", "a*", "abcde[fg]hij"};
  for (const char* before : general) {
    for (const char* after : plain) {
      MatchEngine engine;
      engine.Compile(before, LowerCaseAlphabet());
      engine.SetLength(30);
      ASSERT_NE(engine.Context().memo, nullptr) << before;
      engine.Compile(after, LowerCaseAlphabet());
      ASSERT_TRUE(engine.IsCompiled()) << after;
      engine.SetLength(10);
      EXPECT_EQ(engine.Context().memo, nullptr) << before << " then " << after;
    }
  }
}

}  // namespace
}  // namespace lom::test
