// What the simplifier folds and what it keeps, on texts small enough to read.
// That every simplified text means what its text as written means is checked
// against the reference matcher by the cross-check (ReferenceCrossCheckTest).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pattern/PatternSimplifier.h"
#include "tests/pattern/PatternTestSupport.h"

namespace lom::test {
namespace {

struct SimplifyCase {
  std::string text;
  std::string simplified;
};

void PrintTo(const SimplifyCase& c, std::ostream* out) { *out << c.text.substr(0, 40); }

class PatternSimplifierTest : public ::testing::TestWithParam<SimplifyCase> {};

TEST_P(PatternSimplifierTest, SimplifiesTo) {
  EXPECT_EQ(SimplifyPattern(GetParam().text, LowerCaseAlphabet()), GetParam().simplified);
}

INSTANTIATE_TEST_SUITE_P(
    Folds, PatternSimplifierTest,
    ::testing::Values(
        // Variable sub-patterns without an anagram part join their level;
        // stars side by side become one.
        SimplifyCase{"x(a*b)c", "xa*bc"}, SimplifyCase{"a**b", "a*b"}, SimplifyCase{"(*(*(*z)))", "*z"},
        SimplifyCase{"(**)(**)q", "*q"}, SimplifyCase{Repeat("(*", 10) + "(*a*)" + Repeat("*)", 10), "*a*"},
        SimplifyCase{"(a(*))b", "a*b"}, SimplifyCase{"(;(a*)b)*", "(;(a*)b)*"},
        // Sub-patterns that take no letters go, wherever they stand.
        SimplifyCase{"()a()", "a"}, SimplifyCase{"(();)", ""}, SimplifyCase{"();ab", ";ab"},
        SimplifyCase{";a()b", ";ab"}, SimplifyCase{";a(())(;)b", ";ab"},
        // Anagram parts without elements.
        SimplifyCase{"a*;", "a*"}, SimplifyCase{"a;**", "a"}, SimplifyCase{";*", "*"}, SimplifyCase{"(;**)b", "*b"},
        // Anagram parts of wildcards that do not bound their stretch, and
        // with them the sub-patterns they kept apart.
        SimplifyCase{"(*a*;.)b", "*a*b"}, SimplifyCase{"ab;?.", "ab"}, SimplifyCase{"(ab;...)", "(ab)"},
        SimplifyCase{Repeat("*(", 49) + "*e;." + Repeat(")*;.", 49), "*e*"},
        SimplifyCase{Repeat("(*", 49) + "*z" + Repeat(";.)", 49), "*z"},
        // A whole pattern that is one variable sub-pattern is that sub-pattern.
        SimplifyCase{"(;a(b*c))", ";a(b*c)"}, SimplifyCase{"((ab*;c))", "ab*;c"},
        // A `(*)` among elements that must all be used is a `*`.
        SimplifyCase{";[^]c()" + Repeat("(", 34) + "*" + Repeat(")", 34), ";[^]c*"},
        SimplifyCase{";" + Repeat("(", 98) + "*)b" + Repeat(")", 97), ";(*b)"}, SimplifyCase{"....;ab(*)", "....;ab*"},
        // Stretches of up to so many letters, side by side, are one.
        SimplifyCase{"a(*;.)(*;?.)b", "a(*;.?.)b"},
        SimplifyCase{Repeat("(*;.)", 20) + "b", "(*;" + Repeat(".", 20) + ")b"},
        // Deeper than any recursion could go.
        SimplifyCase{Repeat("(", 100000) + "*" + Repeat(")", 100000) + "s", "*s"}));

INSTANTIATE_TEST_SUITE_P(
    Keeps, PatternSimplifierTest,
    ::testing::Values(
        // Fixed sub-patterns, sub-patterns with an anagram part, and those of
        // an anagram part.
        SimplifyCase{"(ab)*", "(ab)*"}, SimplifyCase{"((ab))", "((ab))"}, SimplifyCase{"(;tca)", "(;tca)"},
        SimplifyCase{"(.*;ab)*", "(.*;ab)*"}, SimplifyCase{";(a*)(b*)", ";(a*)(b*)"},
        // Only wildcards under a lone `*`, and only neighbours, are joined.
        SimplifyCase{"(*;.)(*;a)", "(*;.)(*;a)"}, SimplifyCase{"(*;.)(.*;.)", "(*;.).*"},
        SimplifyCase{"(*;.)x(*;.)", "(*;.)x(*;.)"}, SimplifyCase{"(*;.)(*;\\.)", "(*;.)(*;\\.)"},
        SimplifyCase{";(*;.)(*;.)", ";(*;.)(*;.)"},
        // Where an element may stay unused, `(*)` can take a letter that no
        // other element could.
        SimplifyCase{".;ab(*)", ".;ab(*)"},
        // Wildcards that bound a variable ordered part, or give a stretch
        // its length, stay.
        SimplifyCase{"(a*;..)b", "(a*;..)b"}, SimplifyCase{"(;..)*", "(;..)*"}, SimplifyCase{"(*;.)", "*;."},
        // Escapes and choice lists are copied as written.
        SimplifyCase{"\\(a*\\)", "\\(a*\\)"}, SimplifyCase{"[ab\\]*(*)", "[ab\\]*"}, SimplifyCase{"(\\**)", "\\**"},
        // Texts that are not patterns stay as they are, for the compiler to
        // report.
        SimplifyCase{"(*)(", "(*)("}, SimplifyCase{"(*))", "(*))"}, SimplifyCase{"(*)]", "(*)]"},
        SimplifyCase{"(*)[a.]", "(*)[a.]"}, SimplifyCase{"(*);a;b", "(*);a;b"}, SimplifyCase{"(*)\\", "(*)\\"}));

}  // namespace
}  // namespace lom::test
