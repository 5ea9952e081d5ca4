// `@` and `#` expansion, and the shared alphabetical order of matches.
#include <gtest/gtest.h>

#include "search/MatchOrder.h"
#include "search/PatternExpansion.h"

namespace lom::test {
namespace {

struct ExpansionCase {
  const char* pattern;
  const char* at;
  const char* hash;
  const char* expanded;
};

// Escapes and empty values keep a character literal: a backslash keeps the next `@` (and "\\\\@"
// still expands, its backslash being escaped), a trailing backslash stays, and an empty
// replacement leaves `@` as written. A replacement is never expanded again: "@" with "@#" gives
// "@#", not "@" and then "#".
TEST(PatternExpansionTest, ReplacesAtAndHashUnlessEscapedOrUnset) {
  const ExpansionCase cases[] = {
      {"c@t", "[aeiou]", "", "c[aeiou]t"},  {"c@t", "", "", "c@t"},
      {"c\\@t", "[aeiou]", "", "c\\@t"},    {"ab\\", "x", "y", "ab\\"},
      {"#@", "x", "(y*)", "(y*)x"},         {"@@", "(a*)", "", "(a*)(a*)"},
      {"\\\\@", "v", "", "\\\\v"},          {"@", "@#", "#", "@#"}};
  for (const ExpansionCase& c : cases) {
    EXPECT_EQ(ExpandPattern(c.pattern, c.at, c.hash), c.expanded) << c.pattern;
  }
}

// "cafe" < "café" < "cafes" and "Cat" < "cat" show that accents and case only break ties between
// texts whose letters are equal.
TEST(MatchOrderTest, IgnoresCaseAndAccentsFirst) {
  // Each text sorts before the next.
  const char* ordered[] = {"a-b", "ab", "apple", "Banana", "cafe", "caf\xE9", "cafes", "Cat", "cat", "\xC9mile", "zebra"};
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_LT(CompareMatches(ordered[i], ordered[i + 1]), 0) << ordered[i] << " / " << ordered[i + 1];
    EXPECT_GT(CompareMatches(ordered[i + 1], ordered[i]), 0) << ordered[i + 1] << " / " << ordered[i];
  }
  EXPECT_EQ(CompareMatches("same", "same"), 0);
}

}  // namespace
}  // namespace lom::test
