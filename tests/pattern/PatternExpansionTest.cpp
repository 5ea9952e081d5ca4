// `@` and `#` expansion: what it replaces, what it leaves, and how far it
// builds a text that stands for more than the compiler reads.
#include <gtest/gtest.h>

#include <string>

#include "pattern/MatchEngine.h"
#include "pattern/PatternCompiler.h"
#include "pattern/PatternErrors.h"
#include "pattern/PatternExpansion.h"
#include "tests/pattern/PatternTestSupport.h"

namespace lom::test {
namespace {

struct ExpansionCase {
  const char* pattern;
  const char* at;
  const char* hash;
  const char* expanded;
};

TEST(PatternExpansionTest, ReplacesAtAndHashUnlessEscapedOrUnset) {
  const ExpansionCase cases[] = {{"c@t", "[aeiou]", "", "c[aeiou]t"}, {"c@t", "", "", "c@t"},
                                 {"c\\@t", "[aeiou]", "", "c\\@t"},   {"ab\\", "x", "y", "ab\\"},
                                 {"#@", "x", "(y*)", "(y*)x"},        {"@@", "(a*)", "", "(a*)(a*)"},
                                 {"\\\\@", "v", "", "\\\\v"},         {"@", "@#", "#", "@#"}};
  for (const ExpansionCase& c : cases) {
    EXPECT_EQ(ExpandPattern(c.pattern, c.at, c.hash), c.expanded) << c.pattern;
  }
}

// A hundred thousand `@`s for as many letters each would be ten billion
// characters: the text stops one past what the compiler reads, and the
// compiler refuses it, naming the limit.
TEST(PatternExpansionTest, StopsJustPastWhatTheCompilerReads) {
  const std::string many(100000, '@');
  const std::string letters(100000, 'a');
  const std::string expanded = ExpandPattern(many, letters, "");
  EXPECT_EQ(expanded.size(), static_cast<std::size_t>(kMaxPatternText) + 1);
  EXPECT_EQ(expanded.find_first_not_of('a'), std::string::npos);
  MatchEngine engine;
  engine.Compile(ExpandPattern(many, letters, ""), LowerCaseAlphabet());
  EXPECT_FALSE(engine.IsCompiled());
  EXPECT_STREQ(engine.ErrorText(), errors::kTextTooLong);
  // Through `#` alike, and with the pattern's own characters around.
  EXPECT_EQ(ExpandPattern("x" + std::string(2000, '#') + "y", "", std::string(1000, '*')).size(),
            static_cast<std::size_t>(kMaxPatternText) + 1);
}

// Up to the limit the whole text is built, and it compiles.
TEST(PatternExpansionTest, BuildsTheWholeTextUpToTheLimit) {
  const std::string stars(kMaxPatternText - 2, '*');
  const std::string expanded = ExpandPattern("@a#", stars, "b");
  EXPECT_EQ(expanded, stars + "ab");
  MatchEngine engine;
  engine.Compile(expanded, LowerCaseAlphabet());
  EXPECT_TRUE(engine.IsCompiled()) << engine.ErrorText();
  EXPECT_TRUE(EngineMatches(engine, "cab", LowerCaseAlphabet()));
}

}  // namespace
}  // namespace lom::test
