// MatchEngine: compiling, the length range, and the choice of matcher entry.
#include "pattern/MatchEngine.h"

#include <algorithm>
#include <cstring>

#include "pattern/PatternCompiler.h"
#include "pattern/PatternErrors.h"

namespace lom {
namespace {

// Whether the whole pattern is an anagram part with one letter test and
// nothing else, whatever its header says of its length (`;est*` is one).
bool OnlyALetterTest(const PatternByte* code, PatternByte& test) {
  const PatternByte* at = code + 2;
  if (*at != OP_ANAGRAM) return false;
  at += 2;
  test = *at;
  if (test == OP_LETTERS) {
    at += 2 + at[1];
  } else if (test == OP_LETTER_COUNTS) {
    for (++at; !IsOpcode(*at); at += 2) {
    }
  } else {
    return false;
  }
  return at[0] == OP_END && at[1] == OP_STOP;
}

}  // namespace

MatchEngine::MatchEngine() : errorText_(errors::kNoError), matcher_(MatchGroupBody) {
  code_[0] = OP_GROUP;
  code_[1] = 0;
  code_[2] = OP_END;
  code_[3] = OP_STOP;
  context_.code = code_;
  context_.notes = notes_;
}

void MatchEngine::Compile(std::string_view text, const Alphabet& alphabet) {
  Install(CompilePatternCode(text, alphabet, code_, kCodeSize), alphabet);
}

void MatchEngine::CompileAsWritten(std::string_view text, const Alphabet& alphabet) {
  Install(CompilePatternCode(text, alphabet, code_, kCodeSize, Simplification::kAsWritten), alphabet);
}

// Takes what the compiler wrote into code_.
void MatchEngine::Install(const CompiledPattern& result, const Alphabet& alphabet) {
  compiled_ = false;
  required_ = RequiredLetters();
  errorText_ = errors::kNoError;
  if (result.error) {
    errorText_ = result.error;
    return;
  }
  patternMinimum_ = result.fixedLength;
  const long longest = static_cast<long>(result.fixedLength) + result.extraLength;
  patternMaximum_ = longest > kMaxLength ? kMaxLength : static_cast<int>(longest);
  context_.alphabetSize = alphabet.alphabetSize;
  std::memset(notes_, 0, sizeof notes_);
  // A stretch holds at most kMaxLength letters: any larger limit binds nothing.
  for (const auto& [at, extra] : result.variableGroups) notes_[at] = static_cast<CodeNote>(std::min(extra, kMaxLength));
  for (int at : result.lastVariableGroups) notes_[at] |= kTakesAllSlack;
  for (const auto& [at, tests] : result.anagramTests) notes_[at] = static_cast<CodeNote>(tests - at);
  compiled_ = true;
  ChooseMatcher(result);
  required_.Read(code_, kCodeSize);
}

void MatchEngine::ChooseMatcher(const CompiledPattern& result) {
  // A pattern that is a single run or a single letter test skips the interpreter.
  // Nothing of an earlier compile may survive into it: SetLength would start
  // the memo for every word.
  matcher_ = MatchGroupBody;
  context_.memo = nullptr;
  sharers_ = 0;
  placesGroups_ = false;
  useSegments_ = false;
  if (result.opcodeCount == 2 && result.lastOpcode == OP_RUN) {
    matcher_ = MatchRunEntry;
    return;
  }
  PatternByte test;
  if (OnlyALetterTest(code_, test)) {
    matcher_ = test == OP_LETTERS ? QuickLetters : QuickLetterCounts;
    return;
  }
  // Calls repeat only below a `*` or variable sub-pattern that tries each
  // share, or among the placements of an anagram part's sub-patterns. Opcodes
  // are the only bytes of 240 and above, so a plain scan finds them.
  int groups = 0;
  bool anagram = false;
  for (const PatternByte* at = code_; *at != OP_STOP; ++at) {
    if (*at == OP_STAR || (*at == OP_VAR_GROUP && !(notes_[at - code_] & kTakesAllSlack))) ++sharers_;
    if (*at == OP_GROUP || *at == OP_VAR_GROUP || *at == OP_STAR_GROUP) ++groups;
    if (*at == OP_ANAGRAM) anagram = true;
  }
  // The whole pattern is a group of its own.
  placesGroups_ = anagram && groups >= 2;
  if ((sharers_ >= 2 || placesGroups_) && !memo_) memo_ = std::make_unique<MatchMemo>();
  // Fixed pieces between stars are placed in one pass. The general matcher
  // keeps its memo all the same: Matcher() with Context() must still answer
  // in reasonable time, as the fuzzer and the tests run it beside MatchWord.
  useSegments_ = segments_.Read(code_);
}

void MatchEngine::SetLength(int length) {
  length_ = length;
  slack_ = length - patternMinimum_;
  // Without the memo, the sharers try at most every way to split the slack
  // among them: (slack + sharers) choose sharers. While that is small,
  // remembering costs more than it saves.
  constexpr long kWaysWorthRemembering = 2000;
  long ways = 1;
  for (int k = 1; k <= sharers_ && ways <= kWaysWorthRemembering; ++k) ways = ways * (slack_ + k) / k;
  const bool remember = placesGroups_ || (sharers_ >= 2 && ways > kWaysWorthRemembering);
  context_.memo = remember ? memo_.get() : nullptr;
}

}  // namespace lom
