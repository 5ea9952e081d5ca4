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

MatchEngine::MatchEngine() : notes_(4), errorText_(errors::kNoError), matcher_(MatchGroupBody) {
  code_[0] = OP_GROUP;
  code_[1] = 0;
  code_[2] = OP_END;
  code_[3] = OP_STOP;
  context_.code = code_;
  context_.notes = notes_.data();
}

void MatchEngine::Compile(std::string_view text, const Alphabet& alphabet) {
  Install(CompilePatternCode(text, alphabet, code_, kCodeSize, Simplification::kSimplify,
                             {minimumLetters_, maximumLetters_}),
          alphabet);
}

void MatchEngine::CompileAsWritten(std::string_view text, const Alphabet& alphabet) {
  Install(CompilePatternCode(text, alphabet, code_, kCodeSize, Simplification::kAsWritten,
                             {minimumLetters_, maximumLetters_}),
          alphabet);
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
  cost_ = result.cost;
  // Notes as many as the code's bytes: a search keeps an engine per thread,
  // and most codes are a few dozen bytes of the room there is for them.
  std::size_t codeBytes = 1;
  while (code_[codeBytes - 1] != OP_STOP) ++codeBytes;
  std::vector<CodeNote>(codeBytes, CodeNote{0}).swap(notes_);
  context_.notes = notes_.data();
  // Each sub-pattern: its number and the size of its code. Opcodes are the
  // only bytes of 240 and above, so a plain scan finds them.
  groups_ = 0;
  for (int at = 0; code_[at] != OP_STOP; ++at) {
    const PatternByte op = code_[at];
    if (op != OP_GROUP && op != OP_VAR_GROUP && op != OP_STAR_GROUP) continue;
    const auto size = static_cast<CodeNote>(SkipGroup(code_ + at) - (code_ + at));
    notes_[at] = static_cast<CodeNote>(groups_++) << kGroupNumberShift | size;
  }
  // A stretch holds at most kMaxLength letters: any larger limit binds nothing.
  for (const auto& [at, extra] : result.variableGroups) {
    notes_[at] |= static_cast<CodeNote>(std::min(extra, kMaxLength)) << kExtraLimitShift;
  }
  for (const auto& [at, tests] : result.anagramTests) notes_[at] = static_cast<CodeNote>(tests - at);
  compiled_ = true;
  ChooseMatcher(result);
  required_.Read(code_, kCodeSize);
}

void MatchEngine::ChooseMatcher(const CompiledPattern& result) {
  // A pattern that is a single run or a single letter test skips the interpreter.
  // Nothing of an earlier compile may survive into it: MatchWord would start
  // the memo for every word.
  matcher_ = MatchGroupBody;
  context_.memo = nullptr;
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
  // Fixed pieces between stars are placed in one pass.
  useSegments_ = segments_.Read(code_);
  // A sub-pattern inside the whole pattern's may be asked about the same
  // start again and again, and after a `*` the matcher follows many
  // positions at once: both go faster with the memo. Patterns the segments
  // answer need none; the general matcher answers them without it all the
  // same, in time that grows with the word length alone.
  bool star = false;
  for (const PatternByte* at = code_; *at != OP_STOP; ++at) star = star || *at == OP_STAR || *at == OP_LAST_STAR;
  if (useSegments_ || (groups_ < 2 && !star)) return;
  if (!memo_) memo_ = std::make_unique<MatchMemo>();
  memo_->Reserve(groups_);
  context_.memo = memo_.get();
}

void MatchEngine::SetLength(int length) {
  length_ = length;
  slack_ = length - patternMinimum_;
}

}  // namespace lom
