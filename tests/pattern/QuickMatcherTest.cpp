// The quick matchers answer exactly as the general matcher on the same code,
// and no matcher leaves a code word changed, over many random patterns and words.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pattern/MatchEngine.h"
#include "tests/pattern/PatternTestSupport.h"

namespace lom::test {
namespace {

constexpr int kLetters = 6;  // a..f: small enough that random words often match

class RandomSource {
 public:
  explicit RandomSource(unsigned seed) : rng_(seed) {}
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  char Letter() { return static_cast<char>('a' + Below(kLetters)); }

  // A word of `length` letters: random, or made to match when `hint` holds the
  // letters it needs (then shuffled or kept in place).
  std::vector<LetterCode> Word(int length, const std::string& hint, bool shuffle) {
    std::vector<LetterCode> word(length);
    for (int i = 0; i < length; ++i) {
      const char c = i < static_cast<int>(hint.size()) && hint[i] >= 'a' ? hint[i] : Letter();
      word[i] = static_cast<LetterCode>(c - 'a');
    }
    if (shuffle) std::shuffle(word.begin(), word.end(), rng_);
    if (Below(3) == 0) word[Below(length)] = static_cast<LetterCode>(Below(kLetters));
    return word;
  }

 private:
  std::mt19937 rng_;
};

// Runs the engine's chosen matcher and the general matcher on one word.
void ExpectSameAnswer(const MatchEngine& engine, std::vector<LetterCode> word, const std::string& pattern) {
  const int length = static_cast<int>(word.size());
  const int slack = length - engine.PatternMinimum();
  word.push_back(kCodeWordEnd);
  const std::vector<LetterCode> before = word;
  const PatternByte* body = engine.PatternCode() + 2;
  const MatchContext context{kLetters, nullptr};
  const bool quick = engine.Matcher()(body, word.data(), length, slack, context) != nullptr;
  ASSERT_EQ(word, before) << pattern;
  const bool general = MatchGroupBody(body, word.data(), length, slack, context) != nullptr;
  ASSERT_EQ(word, before) << pattern;
  ASSERT_EQ(quick, general) << "pattern " << pattern << ", " << DescribeCode(engine);
}

TEST(QuickMatcherTest, RunsAnswerAsTheGeneralMatcher) {
  const Alphabet alphabet = SmallAlphabet(kLetters);
  RandomSource random(1234);
  for (int trial = 0; trial < 3000; ++trial) {
    const int length = 1 + random.Below(31);
    std::string pattern;
    for (int i = 0; i < length; ++i) pattern += random.Below(3) ? random.Letter() : ".?"[random.Below(2)];
    MatchEngine engine;
    engine.Compile(pattern, alphabet);
    ASSERT_EQ(engine.Matcher(), MatchRunEntry) << pattern;
    for (int w = 0; w < 20; ++w) ExpectSameAnswer(engine, random.Word(length, pattern, false), pattern);
  }
}

TEST(QuickMatcherTest, AnagramsAnswerAsTheGeneralMatcher) {
  const Alphabet alphabet = SmallAlphabet(kLetters);
  RandomSource random(5678);
  for (int trial = 0; trial < 3000; ++trial) {
    std::string elements;
    const int count = 1 + random.Below(12);
    for (int i = 0; i < count; ++i) elements += random.Below(4) ? random.Letter() : '.';
    if (elements.find_first_not_of('.') == std::string::npos) elements[0] = random.Letter();
    // A `*` leaves the letters beyond the elements free: still one letter test.
    const std::string pattern = ";" + elements + (random.Below(4) == 0 ? "*" : "");
    MatchEngine engine;
    engine.Compile(pattern, alphabet);
    ASSERT_TRUE(engine.Matcher() == QuickLetters || engine.Matcher() == QuickLetterCounts) << pattern;
    for (int length = engine.LowestLength(); length <= engine.HighestLength() && length <= 31; ++length) {
      for (int w = 0; w < 8; ++w) ExpectSameAnswer(engine, random.Word(length, elements, true), pattern);
    }
  }
}

// Fixed pieces and `*`s: the one-pass placement answers as the general
// matcher, which follows the positions each `*` leaves open.
TEST(QuickMatcherTest, StarSegmentsAnswerAsTheGeneralMatcher) {
  const Alphabet alphabet = SmallAlphabet(kLetters);
  RandomSource random(9012);
  const char* const lists[] = {"[ab]", "[^ab]", "[cde]", "[^f]"};
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<std::string> pieces(1 + random.Below(10));
    for (std::string& piece : pieces) {
      const int kind = random.Below(6);
      piece = kind == 0 ? "*" : kind == 1 ? "." : kind == 2 ? lists[random.Below(4)] : std::string(1, random.Letter());
    }
    pieces[random.Below(static_cast<int>(pieces.size()))] = "*";
    std::string pattern;
    for (const std::string& piece : pieces) pattern += piece;
    MatchEngine engine;
    engine.Compile(pattern, alphabet);
    ASSERT_TRUE(engine.MatchesBySegments()) << pattern << ", " << DescribeCode(engine);
    for (int w = 0; w < 20; ++w) {
      // Built along the pieces, so that many words match, then perhaps changed.
      std::vector<LetterCode> word;
      for (const std::string& piece : pieces) {
        const int letters = piece == "*" ? random.Below(4) : 1;
        for (int i = 0; i < letters; ++i) {
          const char c = piece.size() == 1 && piece[0] >= 'a' ? piece[0] : random.Letter();
          word.push_back(static_cast<LetterCode>(c - 'a'));
        }
      }
      const int length = static_cast<int>(word.size());
      if (length < engine.LowestLength() || length > engine.HighestLength() || length > 31) continue;
      if (random.Below(3) == 0) word[random.Below(length)] = static_cast<LetterCode>(random.Below(kLetters));
      word.push_back(kCodeWordEnd);
      engine.SetLength(length);
      if (engine.Context().memo) engine.Context().memo->StartWord(word.data(), length);
      const bool general = MatchGroupBody(engine.PatternCode() + 2, word.data(), length,
                                          length - engine.PatternMinimum(), engine.Context()) != nullptr;
      ASSERT_EQ(engine.MatchWord(word.data()), general) << "pattern " << pattern << ", " << DescribeCode(engine);
    }
  }
}

// Matched by segments, a pattern of many stars needs no memo: the general
// matcher follows the positions each star leaves open, so its steps grow with
// the number of stars and the word length, never with the ways to share the
// slack among them (15 stars on 31 letters are billions).
TEST(QuickMatcherTest, StarSegmentsLeaveTheGeneralMatcherLinearWork) {
  std::string pattern = "a";
  for (int i = 0; i < 15; ++i) pattern += "*a";
  MatchEngine engine;
  engine.Compile(pattern, SmallAlphabet(kLetters));
  ASSERT_TRUE(engine.MatchesBySegments());
  EXPECT_EQ(engine.Context().memo, nullptr);
  // Every star leaves every later position open, and only the last letter fails.
  std::vector<LetterCode> word(30, 0);
  word.push_back(1);
  word.push_back(kCodeWordEnd);
  long steps = 0;
  MatchContext context = engine.Context();
  context.work = &steps;
  EXPECT_EQ(MatchGroupBody(engine.PatternCode() + 2, word.data(), 31, 31 - engine.PatternMinimum(), context), nullptr);
  // Each of the 31 runs and stars, and each of the 32 positions a run is tried at.
  EXPECT_LE(steps, 31 * (1 + 32));
}

}  // namespace
}  // namespace lom::test
