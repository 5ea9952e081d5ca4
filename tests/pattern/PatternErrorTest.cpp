// Patterns the compiler refuses, with the text it gives, and the limits of the
// pattern code on either side.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pattern/MatchCost.h"
#include "pattern/MatchEngine.h"
#include "pattern/PatternCompiler.h"
#include "pattern/PatternErrors.h"
#include "tests/pattern/PatternTestSupport.h"

namespace lom::test {
namespace {

struct ErrorCase {
  std::string pattern;
  const char* error;  // null: compiles
};

// A failure names its case by the pattern, not by the case's bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.pattern); }

class PatternErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(PatternErrorTest, CompilesOrGivesThisError) {
  MatchEngine engine;
  engine.Compile(GetParam().pattern, LowerCaseAlphabet());
  if (GetParam().error) {
    EXPECT_FALSE(engine.IsCompiled());
    EXPECT_STREQ(engine.ErrorText(), GetParam().error);
  } else {
    EXPECT_TRUE(engine.IsCompiled()) << engine.ErrorText();
    EXPECT_STREQ(engine.ErrorText(), errors::kNoError);
  }
}

INSTANTIATE_TEST_SUITE_P(
    SyntaxErrors, PatternErrorTest,
    ::testing::Values(
        ErrorCase{"a)b", errors::kUnmatchedClose}, ErrorCase{"a(b", errors::kSubpatternNotTerminated},
        ErrorCase{"a]b", errors::kUnmatchedChoiceClose}, ErrorCase{"a[bc", errors::kChoiceNotTerminated},
        ErrorCase{"[a.]", errors::kInvalidChoiceCharacters}, ErrorCase{"[ab)", errors::kInvalidChoiceCharacters},
        ErrorCase{";a;b", errors::kMoreThanOneSemicolon}, ErrorCase{"ab\\", errors::kSubpatternNotTerminated},
        ErrorCase{";ab\\", errors::kSubpatternNotTerminated}, ErrorCase{"[a\\", errors::kChoiceNotTerminated},
        ErrorCase{";]", errors::kUnmatchedChoiceClose}, ErrorCase{";[ab", errors::kChoiceNotTerminated},
        ErrorCase{";[a?]", errors::kInvalidChoiceCharacters},
        // The anagram part's first pass (sub-patterns, a second `;`) reports before its choice lists.
        ErrorCase{";[a?](b", errors::kSubpatternNotTerminated}, ErrorCase{";[a?]b;", errors::kMoreThanOneSemicolon},
        // Accepted: an escaped `]` closes a list; `[]` and `[^]` are lists; escapes in anagram parts.
        ErrorCase{"[ab\\]c", nullptr}, ErrorCase{"[]x[^]", nullptr}, ErrorCase{";ab\\c", nullptr},
        ErrorCase{"(;a\\b)[xy]", nullptr}, ErrorCase{"", nullptr}, ErrorCase{"c?t @#", nullptr}));

INSTANTIATE_TEST_SUITE_P(
    Limits, PatternErrorTest,
    ::testing::Values(
        // A letter may stand at run positions 0 to 239, and a pattern or
        // sub-pattern may need 239 letters at most: every length the code
        // holds is a data byte.
        ErrorCase{std::string(239, 'a'), nullptr}, ErrorCase{std::string(240, 'a'), errors::kTooManyLetters},
        ErrorCase{std::string(241, 'a'), errors::kTooManyCharacters},
        ErrorCase{std::string(240, '.') + "a", errors::kTooManyCharacters}, ErrorCase{std::string(239, '.'), nullptr},
        ErrorCase{std::string(300, '.'), errors::kTooManyLetters},
        ErrorCase{"(" + std::string(240, '.') + ")*", errors::kTooManyLetters},
        ErrorCase{"a*" + Repeat("[ab]", 239), errors::kTooManyLetters}, ErrorCase{Repeat("(a)", 239), nullptr},
        ErrorCase{Repeat("(a)", 240), errors::kTooManyLetters},
        // Counts kept in a data byte.
        ErrorCase{"[" + std::string(239, 'a') + "]", nullptr},
        ErrorCase{"[" + std::string(240, 'a') + "]", errors::kTooManyChoices},
        ErrorCase{";" + std::string(239, 'a'), nullptr},
        ErrorCase{"*;" + std::string(240, 'a'), errors::kTooManyElements},
        ErrorCase{"*;" + Repeat("[ab]", 240), errors::kTooManyElements},
        ErrorCase{".;(" + std::string(239, '.') + ").", errors::kTooManyElements},
        // Nesting: 100 levels below the whole pattern, sub-patterns and `*`s.
        ErrorCase{Repeat("(", 100) + "a" + Repeat(")", 100), nullptr},
        ErrorCase{Repeat("(", 101) + "a" + Repeat(")", 101), errors::kNestedTooDeeply},
        ErrorCase{Repeat("a*", 100), nullptr}, ErrorCase{Repeat("a*", 101), errors::kNestedTooDeeply},
        ErrorCase{Repeat(";(", 101), errors::kNestedTooDeeply},
        // What folds away is not nesting: a row of stars is one `*`, and
        // sub-patterns that hold only stars or nothing join the level around.
        ErrorCase{Repeat("*", 1000) + "b", nullptr}, ErrorCase{Repeat("(", 150) + Repeat(")", 150), nullptr},
        ErrorCase{Repeat("(*", 150) + Repeat(")", 150), nullptr},
        // The code buffer: 32000 bytes. Every entry of a run is written,
        // also past the positions one mixed run can hold: thousands of
        // choice lists are too long, never wrapped round or dropped.
        ErrorCase{Repeat("(a)", 5000), errors::kPatternTooLong},
        ErrorCase{"[" + std::string(32100, 'a') + "]", errors::kPatternTooLong},
        ErrorCase{Repeat("[ab]", 30000), errors::kPatternTooLong},
        ErrorCase{Repeat("[a]", 12000), errors::kPatternTooLong},
        // The text, with `@` and `#` replaced: a million characters.
        ErrorCase{std::string(1000000, '*'), nullptr}, ErrorCase{std::string(1000001, '*'), errors::kTextTooLong}));

// Placing an anagram part's sub-patterns: the tries the matcher may make, for
// the worst word and over a search of a typical dictionary, at the word
// lengths the pattern allows.
INSTANTIATE_TEST_SUITE_P(Placements, PatternErrorTest,
                         ::testing::Values(
                             // Cheap enough, and nothing like the limits.
                             ErrorCase{"(;a(b*c))", nullptr}, ErrorCase{"x(;a(b*))", nullptr},
                             ErrorCase{"(;(a*)b)*", nullptr}, ErrorCase{";(a*)(b*)", nullptr},
                             ErrorCase{";(ab*)(cd*)", nullptr}, ErrorCase{";(a*)(bc)(de)", nullptr},
                             ErrorCase{";(a*)(b*)z", nullptr}, ErrorCase{"(x(;(.)(..)*z))", nullptr},
                             ErrorCase{";(ab)(cd)(ef)(gh)", nullptr}, ErrorCase{";(ab)(cd)(ef)*", nullptr},
                             ErrorCase{";" + Repeat("(.)", 5) + std::string(25, '.') + "z", nullptr},
                             // Three sub-patterns that may take any length cost a long word
                             // millions of tries, a nested pair tried on every stretch of every
                             // word costs a search billions.
                             ErrorCase{";(a*)(b*)(c*)", errors::kTooManySteps},
                             ErrorCase{";(.*)(.*)(.*)z", errors::kTooManySteps},
                             ErrorCase{"*(;(a*)(b*))*", errors::kTooManySteps},
                             // Only the lengths searched count: twelve letters are few enough.
                             ErrorCase{"............;(a*)(b*)(c*)", nullptr}));

TEST(PatternErrorTextTest, TheStepLimitTextNamesTheLimits) {
  EXPECT_EQ(kMaxStepsPerWord, 50e6);
  EXPECT_EQ(kMaxStepsPerSearch, 300e6);
  EXPECT_NE(std::string(errors::kTooManySteps).find("(limit is 50 million steps a word, 300 million a search)"),
            std::string::npos);
}

TEST(PatternErrorTextTest, TheNestingLimitTextNamesTheLimit) {
  EXPECT_NE(std::string(errors::kNestedTooDeeply).find("(limit is " + std::to_string(kMaxNesting) + ")"),
            std::string::npos);
}

TEST(PatternErrorStateTest, AFailedCompileLeavesNothingCompiledUntilTheNextSuccess) {
  MatchEngine engine;
  EXPECT_FALSE(engine.IsCompiled());
  engine.Compile("c.t", LowerCaseAlphabet());
  EXPECT_TRUE(engine.IsCompiled());
  engine.Compile("c(t", LowerCaseAlphabet());
  EXPECT_FALSE(engine.IsCompiled());
  EXPECT_STREQ(engine.ErrorText(), errors::kSubpatternNotTerminated);
  engine.Compile("c.t", LowerCaseAlphabet());
  EXPECT_TRUE(engine.IsCompiled());
  EXPECT_STREQ(engine.ErrorText(), errors::kNoError);
}

TEST(PatternErrorStateTest, TheTextEndsAtItsFirstNul) {
  MatchEngine engine;
  engine.Compile(std::string_view("ab\0(", 4), LowerCaseAlphabet());
  EXPECT_TRUE(engine.IsCompiled()) << engine.ErrorText();
  EXPECT_EQ(engine.PatternMinimum(), 2);
}

}  // namespace
}  // namespace lom::test
