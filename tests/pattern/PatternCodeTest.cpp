// The compiler's output, as disassembled text, its length range and its choice of
// matcher, on the examples every reader of the pattern code should know.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pattern/MatchEngine.h"
#include "pattern/PatternCompiler.h"
#include "pattern/PatternDisassembler.h"
#include "tests/pattern/PatternTestSupport.h"

namespace lom::test {
namespace {

// The code's bytes up to its OP_STOP, for the failure message.
std::string BytesOf(const MatchEngine& engine) {
  std::string bytes;
  const PatternByte* p = engine.PatternCode();
  do bytes += (bytes.empty() ? "" : " ") + std::to_string(*p);
  while (*p++ != OP_STOP);
  return bytes;
}

// The code as the disassembler writes it: it names each opcode and its data,
// so a case says what the code does, and a failure shows where it differs.
struct CodeCase {
  const char* pattern;
  const char* code;
};

// A failure names its case by the pattern, not by the case's bytes.
void PrintTo(const CodeCase& c, std::ostream* out) { *out << ::testing::PrintToString(std::string(c.pattern)); }

class PatternCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(PatternCodeTest, CompilesToThisCode) {
  const Alphabet alphabet = LowerCaseAlphabet();
  MatchEngine engine;
  engine.Compile(GetParam().pattern, alphabet);
  ASSERT_TRUE(engine.IsCompiled()) << engine.ErrorText();
  EXPECT_EQ(DisassemblePattern(engine.PatternCode(), MatchEngine::kCodeSize), GetParam().code)
      << "bytes: " << BytesOf(engine);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PatternCodeTest,
    ::testing::Values(CodeCase{"c.t", "GROUP 3 | RUN 3 0=2 2=19 | END | END | STOP"},
                      CodeCase{"c[^ae]t", "GROUP 3 | MIXED_RUN 3 0=2 1=^[0,4] 2=19 | END | END | STOP"},
                      CodeCase{"a*b*c",
                               "STAR_GROUP 3 | RUN 1 0=0 | STAR 2 | RUN 1 0=1 | LAST_STAR 1 | RUN 1 0=2 | END | END | "
                               "END | END | STOP"},
                      CodeCase{"(ab)*",
                               "STAR_GROUP 2 | GROUP 2 | RUN 2 0=0 1=1 | END | END | LAST_STAR 0 | END | END | END | "
                               "STOP"},
                      CodeCase{";tac", "GROUP 3 | ANAGRAM 3 | LETTERS [0,2,19] | END | STOP"},
                      CodeCase{";toot", "GROUP 4 | ANAGRAM 4 | LETTER_COUNTS 2x14 2x19 | END | STOP"},
                      CodeCase{"*;tac",
                               "STAR_GROUP 0 | LAST_STAR 0 | END | END | ANAGRAM 3 | LETTERS [0,2,19] | END | STOP"},
                      CodeCase{";[ab]c.", "GROUP 3 | ANAGRAM 3 | CHOICE [0,1] | LETTERS [2] | END | STOP"},
                      // The empty pattern: a group with nothing in it.
                      CodeCase{"", "GROUP 0 | END | STOP"},
                      // Only the last variable element of a level takes all the slack: a `*`
                      // or a sub-pattern with its own `*` followed by another variable
                      // element tries each share instead.
                      CodeCase{"(a*;a)b*",
                               "STAR_GROUP 2 | VAR_GROUP 1 | RUN 1 0=0 | LAST_STAR 0 | END | END | ANAGRAM 1 | "
                               "LETTERS [0] | END | RUN 1 0=1 | LAST_STAR 0 | END | END | END | END | STOP"},
                      CodeCase{"a*(b*;b)",
                               "STAR_GROUP 2 | RUN 1 0=0 | STAR 1 | STAR_GROUP 1 | RUN 1 0=1 | LAST_STAR 0 | END | "
                               "END | ANAGRAM 1 | LETTERS [1] | END | END | END | END | END | STOP"},
                      // A variable sub-pattern without an anagram part only groups: it joins
                      // its level, and stars side by side become one. `(a*)b*` is `a*b*`,
                      // `(*(*z))` is `*z`, and `()` is the empty pattern.
                      CodeCase{"(a*)b*",
                               "STAR_GROUP 2 | RUN 1 0=0 | STAR 1 | RUN 1 0=1 | LAST_STAR 0 | END | END | END | END | "
                               "STOP"},
                      CodeCase{"(*(*z))", "STAR_GROUP 1 | LAST_STAR 1 | RUN 1 0=25 | END | END | END | STOP"},
                      CodeCase{"()", "GROUP 0 | END | STOP"},
                      // A mixed run keeps its entries' positions below 48, where a negated
                      // choice would reach the opcodes' bytes: a list or letter beyond goes
                      // on in a run of its own, so that every entry is written.
                      CodeCase{"................................................[^ab]",
                               "GROUP 49 | RUN 48 | MIXED_RUN 1 0=^[0,1] | END | END | STOP"},
                      CodeCase{"...............................................cc[^ab]",
                               "GROUP 50 | RUN 49 47=2 48=2 | MIXED_RUN 1 0=^[0,1] | END | END | STOP"},
                      CodeCase{"[^ab]...............................................c",
                               "GROUP 49 | MIXED_RUN 48 0=^[0,1] | RUN 1 0=2 | END | END | STOP"},
                      CodeCase{"[a]..............................................[b][c]",
                               "GROUP 49 | MIXED_RUN 48 0=[0] 47=[1] | MIXED_RUN 1 0=[2] | END | END | STOP"}));

struct LengthCase {
  std::string pattern;
  int minimum;
  int maximum;
  int lowest;
  int highest;
};

void PrintTo(const LengthCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.pattern); }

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
                                           LengthCase{"(;a\\b)[xy]", 3, 3, 3, 3}, LengthCase{"(a*;bc)", 1, 2, 1, 2},
                                           LengthCase{"(a*;bc)(d*;ef)", 2, 4, 2, 4},
                                           LengthCase{std::string(239, '.'), 239, 32, 239, 32}));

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
  const MatcherCase cases[] = {{"abc", MatchRunEntry},     {"c.t", MatchRunEntry},     {"abc;..", MatchRunEntry},
                               {";abc", QuickLetters},     {";ab.", QuickLetters},     {";toot", QuickLetterCounts},
                               {";ab*", QuickLetters},     {"ab[cd]", MatchGroupBody}, {"a*", MatchGroupBody},
                               {";[ab]c", MatchGroupBody}, {"a;bc", MatchGroupBody},   {"(abc)", MatchGroupBody},
                               {"", MatchGroupBody}};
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
