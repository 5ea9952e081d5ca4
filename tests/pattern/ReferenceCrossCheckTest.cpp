// The engine against the reference matcher, which works from what the pattern
// language means rather than from the pattern code: every short pattern over a
// tiny alphabet, and many longer random ones, on every short word. The same
// check holds the simplifier to the meaning of the text as written.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pattern/MatchEngine.h"
#include "pattern/PatternSimplifier.h"
#include "tests/pattern/PatternTestSupport.h"
#include "tests/pattern/ReferenceMatcher.h"

namespace lom::test {
namespace {

constexpr int kLetters = 3;  // a, b, c; A, B, C share their codes

const std::vector<std::string> kTokens = {"a", "b", "B", ".", "?", "*", "[ab]", "[^a]", "[]", "[^]",
                                          "(", ")", ";", "\\a"};

ReferenceAlphabet ToReference(const Alphabet& alphabet) {
  ReferenceAlphabet reference;
  for (int c = 0; c < 256; ++c) reference.letterCode[c] = alphabet.letterCodes[c];
  reference.alphabetSize = alphabet.alphabetSize;
  return reference;
}

std::vector<std::vector<LetterCode>> AllWords(int letters, int longest) {
  std::vector<std::vector<LetterCode>> words, shorter = {{}};
  for (int length = 1; length <= longest; ++length) {
    std::vector<std::vector<LetterCode>> longer;
    for (const auto& stem : shorter) {
      for (int letter = 0; letter < letters; ++letter) {
        longer.push_back(stem);
        longer.back().push_back(static_cast<LetterCode>(letter));
      }
    }
    words.insert(words.end(), longer.begin(), longer.end());
    shorter = longer;
  }
  return words;
}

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

void EnumeratePatterns(std::string prefix, int tokensLeft, CrossCheck& check) {
  check.Check(prefix);
  if (::testing::Test::HasFatalFailure() || tokensLeft == 0) return;
  for (const std::string& token : kTokens) {
    EnumeratePatterns(prefix + token, tokensLeft - 1, check);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST(ReferenceCrossCheckTest, EveryPatternOfUpToFourTokens) {
  CrossCheck check;
  EnumeratePatterns("", 4, check);
  std::printf("checked %d\n", check.checked());
  EXPECT_GT(check.checked(), 5000);
}

TEST(ReferenceCrossCheckTest, RandomPatternsOfFiveToNineTokens) {
  CrossCheck check;
  std::mt19937 rng(20261216);
  for (int trial = 0; trial < 40000 && !::testing::Test::HasFatalFailure(); ++trial) {
    const int tokens = std::uniform_int_distribution<int>(5, 9)(rng);
    std::string pattern;
    for (int i = 0; i < tokens; ++i) {
      pattern += kTokens[std::uniform_int_distribution<std::size_t>(0, kTokens.size() - 1)(rng)];
    }
    check.Check(pattern);
  }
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

// Anagram parts dense in what the matcher solves rather than searches: choice
// lists (a matching of lists to letters), nested sub-patterns with identical
// neighbours (placed in one order only), and variable ones.
TEST(ReferenceCrossCheckTest, RandomAnagramParts) {
  const std::vector<std::string> elements = {"a",    "b",    ".",     "[ab]", "[bc]", "[^a]", "[^bc]",
                                             "(a)",  "(ab)", "(.)",   "(a*)", "(.*)", "*",    "(;ab)"};
  CrossCheck check;
  std::mt19937 rng(1612);
  for (int trial = 0; trial < 20000 && !::testing::Test::HasFatalFailure(); ++trial) {
    std::string pattern = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? "a" : "";
    pattern += ";";
    const int count = std::uniform_int_distribution<int>(1, 6)(rng);
    for (int i = 0; i < count; ++i) {
      const std::string& element = elements[std::uniform_int_distribution<std::size_t>(0, elements.size() - 1)(rng)];
      // Repeat some elements so identical neighbours are common.
      const int copies = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? 2 : 1;
      for (int c = 0; c < copies; ++c) pattern += element;
    }
    check.Check(pattern);
  }
  std::printf("checked %d\n", check.checked());
  EXPECT_GT(check.checked(), 10000);
}

// Random patterns built from nested sub-patterns, most with an anagram part of
// their own, so that the shapes single tokens rarely build are common: a
// sub-pattern whose anagram part bounds its length, nested beside or inside
// stars, other sub-patterns and anagram parts.
class NestedPatterns {
 public:
  explicit NestedPatterns(unsigned seed) : rng_(seed) {}

  std::string Pattern() { return Part(0) + (Below(3) == 0 ? ";" + Anagram(0) : ""); }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string Element(int depth) {
    static const char* const kSimple[] = {"a", "b", ".", "*", "[ab]", "[^a]", "()"};
    if (depth < 3 && Below(3) == 0) {
      std::string group = "(" + Part(depth + 1);
      if (Below(3) != 0) group += ";" + Anagram(depth + 1);
      return group + ")";
    }
    return kSimple[Below(7)];
  }
  std::string Part(int depth) {
    std::string part;
    for (int n = Below(4); n > 0; --n) part += Element(depth);
    return part;
  }
  std::string Anagram(int depth) {
    static const char* const kElements[] = {"a", "b", "c", ".", "[bc]", "*"};
    std::string part;
    for (int n = Below(4); n > 0; --n) part += depth < 3 && Below(5) == 0 ? Element(depth) : kElements[Below(6)];
    return part;
  }

  std::mt19937 rng_;
};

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
  const char* const patterns[] = {"(;a(b*c))", "f(;a(b*))", "(;(a*)b)*", ";(a*)(b*)",   ";(ab*)(cd*)",
                                  ";(a*)(bc)(de)", ";(a*)(b*)f", "(.*;ab)*", "*(.*;ab)", "f(.*;bc)*"};
  CrossCheck check(6, 5);
  for (const char* pattern : patterns) {
    check.Check(pattern);
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_EQ(check.checked(), 10) << "a pattern did not compile";
}

}  // namespace
}  // namespace lom::test
