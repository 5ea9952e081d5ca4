// MatchEngine: compiling, the length range, and the choice of matcher entry.
#include "pattern/MatchEngine.h"

#include "dictionary/CurrentDictionary.h"
#include "pattern/PatternCompiler.h"
#include "pattern/PatternErrors.h"

namespace lom {

MatchEngine::MatchEngine() : errorText_(errors::kNoError), matcher_(MatchGroupBody) {
  code_[0] = OP_GROUP;
  code_[1] = 0;
  code_[2] = OP_END;
  code_[3] = OP_STOP;
}

void MatchEngine::Compile(std::string_view text) { Compile(text, CurrentDictionary().alphabet); }

void MatchEngine::Compile(std::string_view text, const Alphabet& alphabet) {
  compiled_ = false;
  errorText_ = errors::kNoError;
  const CompiledPattern result = CompilePatternCode(text, alphabet, code_, kCodeSize);
  if (result.error) {
    errorText_ = result.error;
    return;
  }
  patternMinimum_ = result.fixedLength;
  const long longest = static_cast<long>(result.fixedLength) + result.extraLength;
  patternMaximum_ = longest > kMaxLength ? kMaxLength : static_cast<int>(longest);
  alphabetSize_ = alphabet.alphabetSize;
  compiled_ = true;

  // A pattern that is a single run or a single letter test skips the interpreter.
  matcher_ = MatchGroupBody;
  if (result.opcodeCount == 2) {
    if (result.lastOpcode == OP_RUN) matcher_ = MatchRunEntry;
    if (result.lastOpcode == OP_LETTERS) matcher_ = QuickLetters;
    if (result.lastOpcode == OP_LETTER_COUNTS) matcher_ = QuickLetterCounts;
  }
}

}  // namespace lom
