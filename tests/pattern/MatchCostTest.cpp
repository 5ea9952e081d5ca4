// The compiler's estimate of what matching a pattern costs (MatchCost.h):
// what it refuses and what it takes, for the lengths a search reads, and
// that the matcher's own count of its steps never goes past the estimate's
// bound for the worst word, on shapes the matcher could once spend minutes
// on and on many random ones. The time a step takes lives in
// bench/WorstCaseBenchmark.cpp, never here.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "pattern/MatchCost.h"
#include "pattern/MatchEngine.h"
#include "pattern/PatternErrors.h"
#include "tests/pattern/PatternTestSupport.h"

namespace lom::test {
namespace {

struct CostCase {
  const char* name;
  std::string pattern;
  bool accepted;
  int longest = 32;  // the longest words searched (-l)
};

void PrintTo(const CostCase& c, std::ostream* out) { *out << c.name; }

class MatchCostTest : public ::testing::TestWithParam<CostCase> {};

TEST_P(MatchCostTest, TakesOrRefusesThePattern) {
  const CostCase& c = GetParam();
  MatchEngine engine;
  engine.SetMaximumLetters(c.longest);
  engine.Compile(c.pattern, LowerCaseAlphabet());
  if (c.accepted) {
    EXPECT_TRUE(engine.IsCompiled()) << engine.ErrorText();
  } else {
    EXPECT_STREQ(engine.ErrorText(), errors::kTooManySteps);
  }
}

// A test at every level of a deep nest of sub-patterns after stars: each
// level is worked out at every start of every word, seconds of a search.
INSTANTIATE_TEST_SUITE_P(
    NestedSubPatterns, MatchCostTest,
    ::testing::Values(
        CostCase{"LettersAtEveryLevelAfterStars", Repeat("*(", 49) + "*ee;ze" + Repeat(")*;e", 49), false},
        CostCase{"LettersAtEveryLevelBeforeStars", Repeat("(*", 49) + "*z" + Repeat(";e)", 49), false},
        CostCase{"ListsAtEveryLevel", Repeat("*(", 49) + "*e;z" + Repeat(")*;[ae]", 49), false},
        CostCase{"LettersAtTenLevels", Repeat("*(", 10) + "*e;e" + Repeat(")*;e", 10), false},
        CostCase{"LettersAtFourLevels", Repeat("*(", 4) + "*e;e" + Repeat(")*;e", 4), true},
        // Wildcards alone test nothing: these fold away.
        CostCase{"WildcardsAtEveryLevelAroundTwoLetters", Repeat("*(", 49) + "*ee;ze" + Repeat(")*;.", 49), true},
        CostCase{"WildcardsAtEveryLevelAroundALetter", Repeat("*(", 49) + "*e;z" + Repeat(")*;.", 49), true},
        CostCase{"WildcardsAtEveryLevelBeforeStars", Repeat("(*", 49) + "*z" + Repeat(";.)", 49), true},
        // After the last star of a level, only one start can reach the end.
        CostCase{"NestedAnagramsAtTheEnd", "*a*" + Repeat("(;(", 49) + "a" + Repeat("))", 49), true}),
    [](const ::testing::TestParamInfo<CostCase>& testCase) { return std::string(testCase.param.name); });

// Anagram parts whose placements end as soon as they begin, or that few
// words get far into, and the lengths searched.
INSTANTIATE_TEST_SUITE_P(Placements, MatchCostTest,
                         ::testing::Values(CostCase{"TwoStretchesOfAnyLetters", ";(.*)(.*)", true},
                                           CostCase{"TwoStarsThenALetter", ";(*.)(*.)", true},
                                           CostCase{"ThreeAlike", ";(a*)(a*)(a*)", true},
                                           CostCase{"EightOptionalLetters", ";" + Repeat("(*;.)", 8), true},
                                           CostCase{"ThreeVariable", ";(a*)(b*)(c*)", false},
                                           // No letter to test, but the last sub-pattern fits nowhere: every
                                           // placement of the first two is tried.
                                           CostCase{"LastFitsNowhere", ";(.*)(.*)(.;(..))", false},
                                           CostCase{"ThreeVariableInWordsOfThree", ";(a*)(b*)(c*)", true, 3},
                                           CostCase{"ThreeVariableInWordsOfEleven", ";(a*)(b*)(c*)", true, 11},
                                           CostCase{"ThreeVariableInWordsOfTwelve", ";(a*)(b*)(c*)", false, 12},
                                           CostCase{"ANestedPairOnEveryStretch", "*(;(a*)(b*))*", false},
                                           // A wildcard lets the one-letter sub-pattern leave its letter out, so
                                           // it fits every block (2 s); without one, only blocks of x or c.
                                           CostCase{"OptionalLetterPlacedOnEveryStretch", "(*(;*(.;.c)[]))", false},
                                           CostCase{"LettersPlacedOnEveryStretch", "(*(;*(.;xc)[]))", true}),
                         [](const ::testing::TestParamInfo<CostCase>& testCase) {
                           return std::string(testCase.param.name);
                         });

// The matcher's count of its steps on a word, through MatchWord.
long StepsOn(MatchEngine& engine, std::vector<LetterCode> word) {
  const int length = static_cast<int>(word.size());
  word.push_back(kCodeWordEnd);
  long steps = 0;
  engine.CountSteps(&steps);
  engine.SetLength(length);
  engine.MatchWord(word.data());
  engine.CountSteps(nullptr);
  return steps;
}

// Words that make the matcher work: the pattern's own letters over and over,
// all one letter, and random ones over a small alphabet.
std::vector<std::vector<LetterCode>> Words(const std::string& pattern, int length, std::mt19937& rng) {
  std::vector<LetterCode> own;
  for (char c : pattern) {
    if (c >= 'a' && c <= 'z') own.push_back(static_cast<LetterCode>(c - 'a'));
  }
  if (own.empty()) own.push_back(0);
  std::vector<std::vector<LetterCode>> words(4, std::vector<LetterCode>(static_cast<std::size_t>(length)));
  for (int i = 0; i < length; ++i) {
    words[0][i] = own[static_cast<std::size_t>(i) % own.size()];
    words[1][i] = own[0];
    words[2][i] = static_cast<LetterCode>(std::uniform_int_distribution<int>(0, 3)(rng));
    words[3][i] = own[std::uniform_int_distribution<std::size_t>(0, own.size() - 1)(rng)];
  }
  return words;
}

void ExpectStepsWithinTheBound(const std::string& pattern, std::mt19937& rng) {
  MatchEngine engine;
  engine.Compile(pattern, LowerCaseAlphabet());
  if (!engine.IsCompiled()) return;
  for (int length = engine.LowestLength(); length <= engine.HighestLength() && length <= kLongestWord; ++length) {
    const double bound = engine.Cost().WorstWordSteps(length);
    for (const std::vector<LetterCode>& word : Words(pattern, length, rng)) {
      ASSERT_LE(StepsOn(engine, word), bound) << pattern << " on " << length << " letters, " << DescribeCode(engine);
    }
  }
}

TEST(MatchCostBoundTest, BoundsTheStepsOfCostlyShapes) {
  std::mt19937 rng(31);
  const std::vector<std::string> patterns = {
      Repeat("*(", 6) + "*e;e" + Repeat(")*;e", 6),
      Repeat("(*", 6) + "*a;e" + Repeat(";e)", 6),
      Repeat("*(", 4) + "*a;b" + Repeat(")*;[ab]", 4),
      Repeat("*(", 3) + "*a;b" + Repeat(")*;(.)", 3),
      "*a*" + Repeat("(;(", 20) + "a" + Repeat("))", 20),
      ";(a*)(a*)(a*)",
      ";(.*)(.*)",
      ";" + Repeat("(*;.)", 8),
      "............;(a*)(b*)(c*)",
      ";(a*)(b*)",
      ";(ab*)(cd*)",
      ";[ab][bc][ca](a*)(b*)",
      "(;(.*)(.*)e)*",
      "*(.*;ab)",
      "(.*;ab)*",
      "(;a(b*c))",
      "(;(a*)b)*",
      ";(...)" + Repeat("(.;..)", 3) + std::string(24, '.') + "z",
      ";" + Repeat("(.)", 5) + std::string(25, '.') + "z",
      Repeat("(*;.)", 20) + "b",
      "(*(*(*(*(*(*z;.);.);.);.);.);.)",
      "a*(b*;b)c*(a*;ab)",
      "*[ab]*(a;b*)*(.;*a)*",
      // After a variable sub-pattern, the next is tried only where it fits.
      "(*;*c)(.*s;b)",
  };
  for (const std::string& pattern : patterns) {
    ExpectStepsWithinTheBound(pattern, rng);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// Random patterns of nested sub-patterns, stars, lists and anagram parts.
class RandomPatterns {
 public:
  explicit RandomPatterns(unsigned seed) : rng_(seed) {}
  std::mt19937& Rng() { return rng_; }

  std::string Pattern() { return Part(0) + (Below(2) == 0 ? ";" + Anagram(0) : ""); }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string Simple() {
    static const char* const kSimple[] = {"a", "b", "e", ".", "*", "[ab]", "[^a]", "*", "e"};
    return kSimple[Below(9)];
  }
  std::string Group(int depth) {
    std::string group = "(" + Part(depth + 1);
    if (Below(3) != 0) group += ";" + Anagram(depth + 1);
    return group + ")";
  }
  std::string Part(int depth) {
    std::string part;
    for (int n = Below(5); n > 0; --n) part += depth < 4 && Below(3) == 0 ? Group(depth) : Simple();
    return part;
  }
  std::string Anagram(int depth) {
    std::string part;
    for (int n = 1 + Below(4); n > 0; --n) part += depth < 4 && Below(4) == 0 ? Group(depth) : Simple();
    return part;
  }

  std::mt19937 rng_;
};

TEST(MatchCostBoundTest, BoundsTheStepsOfRandomPatterns) {
  RandomPatterns patterns(2024);
  for (int trial = 0; trial < 3000 && !::testing::Test::HasFatalFailure(); ++trial) {
    ExpectStepsWithinTheBound(patterns.Pattern(), patterns.Rng());
  }
}

}  // namespace
}  // namespace lom::test
