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

#include <string_view>

#include "dictionary/LetterCode.h"
#include "pattern/PatternCode.h"
#include "pattern/PatternMatcher.h"

namespace lom {

class MatchEngine {
 public:
  static constexpr int kCodeSize = 32000;
  // The longest word length a length setting or a pattern can ask for.
  static constexpr int kMaxLength = 32;

  MatchEngine();

  void SetMinimumLetters(int n) { minimumLetters_ = ClampLength(n); }
  void SetMaximumLetters(int n) { maximumLetters_ = ClampLength(n); }
  int MinimumLetters() const { return minimumLetters_; }
  int MaximumLetters() const { return maximumLetters_; }

  // Compiles against the current dictionary's alphabet. The text ends at its
  // first NUL.
  void Compile(std::string_view text);
  // Compiles against the given alphabet, whose letter codes are below 128.
  void Compile(std::string_view text, const Alphabet& alphabet);
  bool IsCompiled() const { return compiled_; }
  const char* ErrorText() const { return errorText_; }

  int LowestLength() const { return patternMinimum_ > minimumLetters_ ? patternMinimum_ : minimumLetters_; }
  int HighestLength() const { return patternMaximum_ < maximumLetters_ ? patternMaximum_ : maximumLetters_; }

  void SetLength(int length) {
    length_ = length;
    slack_ = length - patternMinimum_;
  }

  // Whether the code word, which has exactly the current length, matches.
  // Call only after a successful Compile and a SetLength within
  // LowestLength..HighestLength. The word's bytes are as before on return.
  bool MatchWord(LetterCode* codeWord) const {
    return matcher_(code_ + 2, codeWord, length_, slack_, alphabetSize_) != nullptr;
  }

  // What the last successful Compile produced, for tests and tools.
  const PatternByte* PatternCode() const { return code_; }
  int PatternMinimum() const { return patternMinimum_; }
  int PatternMaximum() const { return patternMaximum_; }
  MatcherEntry Matcher() const { return matcher_; }

 private:
  static int ClampLength(int n) { return n <= 1 ? 1 : n >= kMaxLength ? kMaxLength : n; }

  PatternByte code_[kCodeSize];
  int patternMinimum_ = 0;
  int patternMaximum_ = 0;
  bool compiled_ = false;
  const char* errorText_;
  int minimumLetters_ = 1;
  int maximumLetters_ = kMaxLength;
  int length_ = 0;
  int slack_ = 0;
  int alphabetSize_ = 0;
  MatcherEntry matcher_;
};

}  // namespace lom

#endif
