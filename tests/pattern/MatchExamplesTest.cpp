// What patterns match, on the examples that explain the pattern language, and
// on the cases where the matcher's order of trials matters.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "pattern/MatchEngine.h"
#include "tests/pattern/PatternTestSupport.h"

namespace lom::test {
namespace {

const std::vector<std::string> kWords = {"a",     "at",    "act",  "cat",  "cot",  "cut",   "ing",
                                         "dog",   "cast",  "coat", "cart", "scat", "tact",  "acts",
                                         "taco",  "sing",  "ring", "wing", "cats", "caret", "swing",
                                         "bring", "catch", "toot", "otto", "ttoo", "tote",  "tacit"};

struct ListCase {
  std::string pattern;
  std::vector<std::string> matches;  // among kWords
};

// A failure names its case by the pattern, not by the case's bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.pattern); }

class PatternListsTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(PatternListsTest, ListsExactlyTheseWords) {
  const Alphabet alphabet = LowerCaseAlphabet();
  MatchEngine engine;
  engine.Compile(GetParam().pattern, alphabet);
  ASSERT_TRUE(engine.IsCompiled()) << engine.ErrorText();
  std::vector<std::string> listed;
  for (const std::string& word : kWords) {
    if (EngineMatches(engine, word, alphabet)) listed.push_back(word);
  }
  std::vector<std::string> expected = GetParam().matches;
  std::sort(expected.begin(), expected.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, expected) << DescribeCode(engine);
}

INSTANTIATE_TEST_SUITE_P(
    LanguageExamples, PatternListsTest,
    ::testing::Values(ListCase{"c.t", {"cat", "cot", "cut"}}, ListCase{"c?t", {"cat", "cot", "cut"}},
                      ListCase{"c t", {"cat", "cot", "cut"}}, ListCase{"c@t", {"cat", "cot", "cut"}},
                      ListCase{"c[aeiou]t", {"cat", "cot", "cut"}}, ListCase{"c[^a]t", {"cot", "cut"}},
                      ListCase{"*ing", {"ing", "sing", "ring", "wing", "swing", "bring"}},
                      ListCase{"c*t", {"cat", "cot", "cut", "cast", "coat", "cart", "caret"}},
                      ListCase{";tac", {"act", "cat"}},
                      ListCase{";tac.", {"cast", "coat", "scat", "tact", "acts", "taco", "cart", "cats"}},
                      ListCase{";act*",
                               {"act", "cat", "cast", "coat", "cart", "scat", "tact", "acts", "taco", "cats", "caret",
                                "catch", "tacit"}},
                      ListCase{"*;tac", {"a", "at", "act", "cat"}}, ListCase{"c*;tac", {"cat"}},
                      ListCase{"....;ca", {"cast", "coat", "cart", "scat", "tact", "acts", "taco", "cats"}},
                      ListCase{"(;tca)*", {"act", "cat", "tact", "acts", "taco", "catch", "cats", "tacit"}},
                      ListCase{"..;act", {"at"}}, ListCase{";toot", {"toot", "otto", "ttoo"}}, ListCase{"", {}},
                      ListCase{"[]", {}}, ListCase{"[^]", {"a"}}));

struct WordCase {
  const char* pattern;
  const char* word;
  bool matches;
};

void PrintTo(const WordCase& c, std::ostream* out) { *out << c.pattern << " on " << c.word; }

class PatternWordTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(PatternWordTest, MatchesOrNot) {
  const Alphabet alphabet = LowerCaseAlphabet();
  MatchEngine engine;
  engine.Compile(GetParam().pattern, alphabet);
  ASSERT_TRUE(engine.IsCompiled()) << engine.ErrorText();
  EXPECT_EQ(EngineMatches(engine, GetParam().word, alphabet), GetParam().matches) << DescribeCode(engine);
}

INSTANTIATE_TEST_SUITE_P(
    TrialOrder, PatternWordTest,
    ::testing::Values(WordCase{"a*b*c", "axbyc", true}, WordCase{"a*b*c", "abxyc", true},
                      WordCase{"a*b*c", "axbyd", false}, WordCase{";[ab]c", "ac", true}, WordCase{";[ab]c", "bc", true},
                      WordCase{";[ab]c", "ca", true}, WordCase{";[ab]c", "cc", false}, WordCase{";[ab]c", "ab", false},
                      WordCase{";[^ab]c", "xc", true}, WordCase{";[^ab]c", "cc", true}, WordCase{";[^ab]c", "cx", true},
                      WordCase{";[^ab]c", "ac", false}, WordCase{".;ab", "a", true}, WordCase{".;ab", "b", true},
                      WordCase{".;ab", "c", false}, WordCase{"*;tac", "aab", false}, WordCase{"*;tac", "abx", false},
                      WordCase{";toot", "tote", false}, WordCase{";a(b*c)", "abxc", true},
                      WordCase{";a(b*c)", "zzzz", false}, WordCase{";x(;ab*)", "xbza", true},
                      // Escapes: an escaped letter is that letter, an escaped wildcard is any letter.
                      WordCase{"\\c\\.t", "cat", true}, WordCase{"[\\a\\b]", "b", true}));

// Where the level's variable elements must share the slack between them, every
// share is tried; the rest of a level after a variable sub-pattern must use up
// the letters left to it; and a variable sub-pattern of an anagram part leaves
// a letter for every element it must leave one for.
INSTANTIATE_TEST_SUITE_P(SharingTheSlack, PatternWordTest,
                         ::testing::Values(WordCase{"(a*)b*", "abxy", true}, WordCase{"(a*)(b*)", "axbx", true},
                                           WordCase{"a*(b*)", "axbx", true}, WordCase{"*(ab*)", "xabx", true},
                                           WordCase{"(a*)b*", "xbxy", false}, WordCase{"(;ab*)c", "abcx", false},
                                           WordCase{"(;ab*)c", "bxac", true}, WordCase{"(;ab*)c", "abc", true},
                                           WordCase{"....;(a*z).", "abcz", false},
                                           WordCase{"....;(a*z).", "abzq", true},
                                           WordCase{".....;(a*z).", "qabcz", true}));

// A sub-pattern whose anagram part bounds its length takes no more letters
// than that bound wherever it stands: `(.*;ab)` is one or two letters from a
// and b, so `(.*;ab)*` means the same as `[ab]*`.
INSTANTIATE_TEST_SUITE_P(BoundedSubPatterns, PatternWordTest,
                         ::testing::Values(WordCase{"(.*;ab)*", "bat", true}, WordCase{"(.*;ab)*", "cab", false},
                                           WordCase{"(.*;ab)*", "cxab", false}, WordCase{"*(.*;ab)", "cab", true},
                                           WordCase{"*(.*;ab)", "abc", false}, WordCase{"*(.*;ab)", "xxab", true},
                                           WordCase{"x(a*;bc)*", "xabcd", false}, WordCase{"x(.*;bc)*", "xcbq", true},
                                           WordCase{"x(.*;bc)*", "xabc", false}, WordCase{"((.*;ab))*", "cab", false},
                                           WordCase{";c(.*;ab)", "cab", true}, WordCase{";c(.*;ab)", "cbxa", false},
                                           WordCase{";c(.*;ab)*", "cbxa", true},
                                           WordCase{"(.*;ab)(.*;ab)*", "acab", false},
                                           WordCase{"(.*;ab)(.*;ab)*", "aab", true}));

}  // namespace
}  // namespace lom::test
