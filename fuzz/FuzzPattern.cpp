// Fuzz target for the pattern compiler and the matchers. The input is a pattern
// text, then (after its first NUL, where the compiler stops reading anyway)
// bytes from which code words are made. A pattern that compiles is run on a
// few words of every length it can match: the matcher the compiler chose must
// answer as the general matcher on the same code, MatchWord through the engine
// must give that answer too, the memo and the shortcuts (a variable
// sub-pattern that takes all the slack, placements given up early) must not
// change an answer, nor may compiling the pattern as written rather than
// simplified, and no call may leave the code word changed. On short words, the answer must
// also be the reference matcher's (tests/pattern/ReferenceMatcher.h), which
// works from what the language means rather than from the pattern code: the
// chosen matcher of most patterns is the general one, so only the reference
// can tell a wrong answer they share. A search skips words on what the
// pattern requires (RequiredLetters.h), so every match must hold each letter
// required at its length, and a pattern said to test no letter must give the
// same answer for every word of a length. Any disagreement traps, so the fuzzer keeps it as a crash.
//
// A pattern the compiler takes must also be one it was right to take, by the
// matcher's own count of its steps (PatternMatcher.h): no word may take more
// steps than the compiler's bound for the worst word of its length, and a
// search must stay within the steps of a second of a core in the normal
// build, as a sample of real words (fuzz/words.txt) shows it. Either failure
// traps as well: a pattern that would search for longer than a second.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/LetterCode.h"
#include "pattern/MatchCost.h"
#include "pattern/MatchEngine.h"
#include "pattern/PatternMatcher.h"
#include "pattern/PatternSimplifier.h"
#include "pattern/RequiredLetters.h"
#include "tests/pattern/ReferenceMatcher.h"

namespace lom::fuzz {
namespace {

constexpr int kLetters = 26;
// Code words per length taken from the input's bytes; one more is spelt from
// the pattern's own letters, which random bytes would rarely match.
constexpr int kWordsFromBytes = 4;

// a..z as 0..25 with A..Z sharing them, and a few Windows-1252 letters sharing
// the codes of their base letters, so that the compiler's byte-to-code mapping
// is exercised beyond ASCII.
Alphabet MakeAlphabet() {
  Alphabet alphabet;
  std::memset(alphabet.letterCodes, kNotALetter, sizeof alphabet.letterCodes);
  for (int i = 0; i < kLetters; ++i) {
    alphabet.letterCodes['a' + i] = static_cast<LetterCode>(i);
    alphabet.letterCodes['A' + i] = static_cast<LetterCode>(i);
  }
  alphabet.letterCodes[0xE9] = alphabet.letterCodes[0xC9] = 'e' - 'a';  // é É
  alphabet.letterCodes[0xFC] = alphabet.letterCodes[0xDC] = 'u' - 'a';  // ü Ü
  alphabet.letterCodes[0xDF] = 's' - 'a';                               // ß
  alphabet.alphabetSize = kLetters;
  alphabet.anagramBound = kLetters;
  return alphabet;
}

const Alphabet& TheAlphabet() {
  static const Alphabet alphabet = MakeAlphabet();
  return alphabet;
}

const test::ReferenceAlphabet& TheReferenceAlphabet() {
  static const test::ReferenceAlphabet reference = [] {
    test::ReferenceAlphabet r;
    for (int c = 0; c < 256; ++c) r.letterCode[c] = TheAlphabet().letterCodes[c];
    r.alphabetSize = TheAlphabet().alphabetSize;
    return r;
  }();
  return reference;
}

// The reference tries every way of cutting a word: only short words, and
// patterns with few variable parts, keep it within milliseconds.
constexpr int kReferenceLetters = 6;
constexpr int kReferenceVariableElements = 4;
constexpr std::size_t kReferencePatternBytes = 48;

// Every eighth word of fuzz/words.txt, as code words by length, one after
// another with their end marks: words as a search meets them, for the steps
// a whole search would take. The list has few words of twenty letters and
// more: for each length with fewer than kFewestSampled, words cut from its
// letters one after another stand in.
constexpr int kSampleEvery = 8;
constexpr std::size_t kFewestSampled = 8;

const std::vector<LetterCode>* SampleWords() {
  static const auto* const words = [] {
    auto* byLength = new std::vector<LetterCode>[kLongestWord + 1];
    std::vector<LetterCode> letters;
    std::ifstream list(LOM_FUZZ_BASE_WORDS, std::ios::binary);
    std::string line;
    for (int n = 0; std::getline(list, line); ++n) {
      if (n % kSampleEvery != 0) continue;
      std::vector<LetterCode> word;
      // Characters that are not letters are not counted, as in a dictionary.
      for (unsigned char c : line) {
        if (TheAlphabet().letterCodes[c] != kNotALetter) word.push_back(TheAlphabet().letterCodes[c]);
      }
      const auto length = word.size();
      if (length == 0 || length > static_cast<std::size_t>(kLongestWord)) continue;
      letters.insert(letters.end(), word.begin(), word.end());
      word.push_back(kCodeWordEnd);
      byLength[length].insert(byLength[length].end(), word.begin(), word.end());
    }
    for (std::size_t length = 1; length <= static_cast<std::size_t>(kLongestWord); ++length) {
      std::vector<LetterCode>& sampled = byLength[length];
      for (std::size_t from = 0; sampled.size() < kFewestSampled * (length + 1) && from + length <= letters.size();
           from += length) {
        sampled.insert(sampled.end(), letters.begin() + static_cast<std::ptrdiff_t>(from),
                       letters.begin() + static_cast<std::ptrdiff_t>(from + length));
        sampled.push_back(kCodeWordEnd);
      }
    }
    return byLength;
  }();
  return words;
}

// The steps a search of a dictionary like the default one would take: per
// length, the mean over the sample's words of that length.
double SearchSteps(MatchEngine& engine) {
  long steps = 0;
  engine.CountSteps(&steps);
  double total = 0;
  const int highest = std::min(engine.HighestLength(), kLongestWord);
  for (int length = engine.LowestLength(); length <= highest; ++length) {
    const std::vector<LetterCode>& words = SampleWords()[length];
    const std::size_t count = words.size() / static_cast<std::size_t>(length + 1);
    if (count == 0) continue;
    engine.SetLength(length);
    steps = 0;
    for (std::size_t w = 0; w < count; ++w) engine.MatchWord(words.data() + w * static_cast<std::size_t>(length + 1));
    total += MatchCost::TypicalWords(length) * static_cast<double>(steps) / static_cast<double>(count);
  }
  engine.CountSteps(nullptr);
  return total;
}

// Runs every matcher on one word of `length` letters and traps on any
// disagreement. The word sits in a buffer of exactly length + 1 bytes, so a
// read past its end mark is a sanitizer report. The general matcher runs with
// the engine's memo and shortcuts, as MatchWord runs it; where trying every
// path is cheap it also runs with neither, which must not change the answer,
// and so does `asWritten`, the pattern compiled without simplifying it, when
// given.
void CheckWord(MatchEngine& engine, MatchEngine* asWritten, std::string_view pattern,
               const std::vector<LetterCode>& letters, int length, double mostSteps, bool cheap, bool referenced) {
  std::unique_ptr<LetterCode[]> word(new LetterCode[length + 1]);
  std::memcpy(word.get(), letters.data(), static_cast<std::size_t>(length));
  word[length] = kCodeWordEnd;
  const std::vector<LetterCode> before(word.get(), word.get() + length + 1);
  auto unchanged = [&] { return std::memcmp(word.get(), before.data(), before.size()) == 0; };

  const PatternByte* body = engine.PatternCode() + 2;
  const int slack = length - engine.PatternMinimum();
  const MatchContext& context = engine.Context();
  auto startWord = [&] {
    if (context.memo) context.memo->StartWord(word.get(), length);
  };
  startWord();
  const bool chosen = engine.Matcher()(body, word.get(), length, slack, context) != nullptr;
  if (!unchanged()) __builtin_trap();
  startWord();
  const bool general = MatchGroupBody(body, word.get(), length, slack, context) != nullptr;
  if (!unchanged()) __builtin_trap();
  if (chosen != general) __builtin_trap();
  long steps = 0;
  engine.CountSteps(&steps);
  const bool viaEngine = engine.MatchWord(word.get());
  engine.CountSteps(nullptr);
  if (!unchanged()) __builtin_trap();
  if (viaEngine != chosen) __builtin_trap();
  const RequiredLetters& required = engine.Required();
  if (required.TestsNoLetter()) {
    // The length alone decides: a word of other letters gets the same answer.
    std::unique_ptr<LetterCode[]> other(new LetterCode[length + 1]);
    for (int i = 0; i < length; ++i) other[i] = static_cast<LetterCode>((word[i] + 1) % kLetters);
    other[length] = kCodeWordEnd;
    if (engine.MatchWord(other.get()) != viaEngine) __builtin_trap();
  }
  if (viaEngine) {
    LetterSet held;
    for (int i = 0; i < length; ++i) held.Add(word[i]);
    const LetterSet need = required.ForLength(length);
    if ((need.bits[0] & ~held.bits[0]) != 0 || (need.bits[1] & ~held.bits[1]) != 0) __builtin_trap();
  }
  // The compiler's bound for the worst word holds for this one.
  if (static_cast<double>(steps) > mostSteps) __builtin_trap();
  if (cheap) {
    // Without the memo and shortcuts, but with the notes' limits, which are
    // part of what the code means.
    MatchContext everyPathContext = context;
    everyPathContext.memo = nullptr;
    everyPathContext.shortcuts = false;
    const bool everyPath = MatchGroupBody(body, word.get(), length, slack, everyPathContext) != nullptr;
    if (!unchanged()) __builtin_trap();
    if (everyPath != general) __builtin_trap();
  }
  if (asWritten) {
    const bool written = asWritten->MatchWord(word.get());
    if (!unchanged()) __builtin_trap();
    if (written != chosen) __builtin_trap();
  }
  if (referenced) {
    const std::vector<unsigned char> codes(word.get(), word.get() + length);
    const test::ReferenceResult meant =
        test::ReferenceMatch(pattern, TheReferenceAlphabet(), codes, engine.MinimumLetters(), engine.MaximumLetters());
    // A pattern the compiler takes is one the language allows.
    if (meant == test::ReferenceResult::Unsupported) __builtin_trap();
    if (viaEngine != (meant == test::ReferenceResult::Match)) __builtin_trap();
  }
}

}  // namespace
}  // namespace lom::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lom;
  using namespace lom::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string_view pattern = input.substr(0, nul);
  const std::string_view wordBytes = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

  // The engine holds 32000 bytes of code: one for the process.
  static MatchEngine* const engine = new MatchEngine;
  engine->Compile(pattern, TheAlphabet());
  if (!engine->IsCompiled()) return 0;
  // The pattern as written, where simplifying changed it and it compiles.
  static MatchEngine* const written = new MatchEngine;
  MatchEngine* asWritten = nullptr;
  if (SimplifyPattern(pattern, TheAlphabet()) != pattern) {
    written->CompileAsWritten(pattern, TheAlphabet());
    if (written->IsCompiled()) asWritten = written;
  }

  std::vector<LetterCode> patternLetters;
  int variableElements = 0;
  for (unsigned char c : pattern) {
    if (TheAlphabet().letterCodes[c] != kNotALetter) patternLetters.push_back(TheAlphabet().letterCodes[c]);
    variableElements += c == '*' || c == '(';
  }

  const bool referenced = pattern.size() <= kReferencePatternBytes && variableElements <= kReferenceVariableElements;

  // Accepted, the pattern must search within a second of a core.
  if (SearchSteps(*engine) > kMaxStepsPerSearch) __builtin_trap();

  // Words have at most 31 letters: the dictionary's slots end there.
  const int highest = engine->HighestLength() < 31 ? engine->HighestLength() : 31;
  std::vector<LetterCode> letters(31);
  for (int length = engine->LowestLength(); length <= highest; ++length) {
    engine->SetLength(length);
    const double mostSteps = engine->Cost().WorstWordSteps(length);
    // Without the memo the matcher works out a sub-pattern again at every
    // position that reaches it: cheap enough only for short words and few
    // variable elements. So is the code as written, where stars have not been
    // merged.
    const bool cheap = length <= 12 && variableElements <= 5;
    MatchEngine* const compared = cheap ? asWritten : nullptr;
    if (compared) compared->SetLength(length);
    if (!wordBytes.empty()) {
      for (int w = 0; w < kWordsFromBytes; ++w) {
        for (int i = 0; i < length; ++i) {
          const std::size_t at = (static_cast<std::size_t>(w) * length + i) % wordBytes.size();
          letters[i] = static_cast<LetterCode>(static_cast<unsigned char>(wordBytes[at]) % kLetters);
        }
        CheckWord(*engine, compared, pattern, letters, length, mostSteps, cheap,
                  referenced && length <= kReferenceLetters);
      }
    }
    for (int i = 0; i < length; ++i) {
      letters[i] = patternLetters.empty() ? 0 : patternLetters[i % patternLetters.size()];
    }
    CheckWord(*engine, compared, pattern, letters, length, mostSteps, cheap, referenced && length <= kReferenceLetters);
  }
  return 0;
}
