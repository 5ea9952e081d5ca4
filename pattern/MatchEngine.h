// MatchEngine: compiles the pattern the user typed into pattern code, works out
// the range of word lengths that can match, and answers for every dictionary
// word of the length being searched whether it matches.
//
// The view calls Compile on every change of the pattern text; the search driver
// asks for LowestLength and HighestLength and calls SetLength for each length;
// the reader calls MatchWord for each word it decodes. A pattern is compiled
// against one dictionary's alphabet and must be compiled again after another
// dictionary is loaded.
#ifndef LOM_PATTERN_MATCHENGINE_H
#define LOM_PATTERN_MATCHENGINE_H

#include <memory>
#include <string_view>
#include <vector>

#include "dictionary/LetterCode.h"
#include "pattern/MatchCost.h"
#include "pattern/MatchMemo.h"
#include "pattern/PatternCode.h"
#include "pattern/PatternCompiler.h"
#include "pattern/PatternMatcher.h"
#include "pattern/RequiredLetters.h"
#include "pattern/StarSegments.h"

namespace lom {

struct CompiledPattern;

class MatchEngine {
 public:
  static constexpr int kCodeSize = kPatternCodeSize;
  // The longest word length a length setting or a pattern can ask for.
  static constexpr int kMaxLength = kLongestStretch;

  MatchEngine();
  // The context points into the engine itself.
  MatchEngine(const MatchEngine&) = delete;
  MatchEngine& operator=(const MatchEngine&) = delete;

  void SetMinimumLetters(int n) { minimumLetters_ = ClampLength(n); }
  void SetMaximumLetters(int n) { maximumLetters_ = ClampLength(n); }
  int MinimumLetters() const { return minimumLetters_; }
  int MaximumLetters() const { return maximumLetters_; }

  // Compiles against the given alphabet, whose letter codes are below 128:
  // the caller passes the dictionary it will search. The text ends at its
  // first NUL. Whether the pattern is cheap enough to search depends on the
  // word lengths searched: set the minimum and maximum letters first.
  void Compile(std::string_view text, const Alphabet& alphabet);
  // Compiles the text without simplifying it first: for tests and fuzzers
  // that check the simplifier.
  void CompileAsWritten(std::string_view text, const Alphabet& alphabet);
  bool IsCompiled() const { return compiled_; }
  const char* ErrorText() const { return errorText_; }

  int LowestLength() const { return patternMinimum_ > minimumLetters_ ? patternMinimum_ : minimumLetters_; }
  int HighestLength() const { return patternMaximum_ < maximumLetters_ ? patternMaximum_ : maximumLetters_; }

  void SetLength(int length);

  // Whether the code word, which has exactly the current length, matches.
  // Call only after a successful Compile and a SetLength within
  // LowestLength..HighestLength.
  bool MatchWord(const LetterCode* codeWord) {
    if (useSegments_) return segments_.Matches(codeWord, length_);
    if (context_.memo) context_.memo->StartWord(codeWord, length_);
    return matcher_(code_ + 2, codeWord, length_, slack_, context_) != nullptr;
  }

  // The letters every match of each length holds, and whether the pattern
  // tests letters at all: a search skips on them without calling MatchWord.
  const RequiredLetters& Required() const { return required_; }

  // What the last successful Compile produced, for tests and tools.
  const PatternByte* PatternCode() const { return code_; }
  int PatternMinimum() const { return patternMinimum_; }
  int PatternMaximum() const { return patternMaximum_; }
  MatcherEntry Matcher() const { return matcher_; }
  // Whether MatchWord answers through StarSegments rather than Matcher().
  bool MatchesBySegments() const { return useSegments_; }
  // The context MatchWord passes; its memo, if any, must be started for each word.
  const MatchContext& Context() const { return context_; }
  // What the compiler estimated a search of this pattern costs (MatchCost.h).
  const MatchCost& Cost() const { return cost_; }
  // Counts the matcher's steps into `work` (null: counts none): for the
  // checks that hold the estimate to what it bounds.
  void CountSteps(long* work) { context_.work = work; }

 private:
  static int ClampLength(int n) { return n <= 1 ? 1 : n >= kMaxLength ? kMaxLength : n; }
  void Install(const CompiledPattern& result, const Alphabet& alphabet);
  void ChooseMatcher(const CompiledPattern& result);

  PatternByte code_[kCodeSize];
  // Beside each byte of the code, what the code does not say (CodeNote).
  std::vector<CodeNote> notes_;
  int patternMinimum_ = 0;
  int patternMaximum_ = 0;
  bool compiled_ = false;
  const char* errorText_;
  int minimumLetters_ = 1;
  int maximumLetters_ = kMaxLength;
  int length_ = 0;
  int slack_ = 0;
  MatchContext context_;
  MatcherEntry matcher_;
  // Fixed pieces and `*`s alone: placed in one pass (StarSegments.h).
  StarSegments segments_;
  bool useSegments_ = false;
  RequiredLetters required_;
  // The sub-patterns of the code, the whole pattern's among them.
  int groups_ = 0;
  // Made for the first pattern that asks a sub-pattern about a start more
  // than once, or follows many positions at once; then kept.
  std::unique_ptr<MatchMemo> memo_;
  MatchCost cost_;
};

}  // namespace lom

#endif
