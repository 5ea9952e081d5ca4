// The routines that run pattern code against a code word.
//
// MatchGroupBody is the general entry; MatchRun, QuickLetters and
// QuickLetterCounts are the quick entries the compiler chooses when the whole
// pattern is a single run or a single letter test, and they give the same
// answers as MatchGroupBody on that code. Nothing is allocated per word: the
// routines work on the stack and in the engine's MatchMemo, and only read the
// code word.
#ifndef LOM_PATTERN_PATTERNMATCHER_H
#define LOM_PATTERN_PATTERNMATCHER_H

#include "dictionary/LetterCode.h"
#include "pattern/PatternCode.h"

namespace lom {

class MatchMemo;

using CodePosition = const PatternByte*;

// What every routine needs for the word in hand besides its own arguments.
struct MatchContext {
  int alphabetSize = 0;
  // Not owned. Started for this word; null when the pattern has no call that
  // could repeat, and then nothing is remembered.
  MatchMemo* memo = nullptr;
  // Not owned. One flag per byte of the code that starts at `code`: set at
  // each OP_VAR_GROUP after which its level holds no other `*` or variable
  // sub-pattern. Null: every variable sub-pattern tries each share.
  const PatternByte* code = nullptr;
  const bool* takesAllSlack = nullptr;
  // Not owned. One byte per byte of the code: at the opcode of each variable
  // sub-pattern, the most letters it may take beyond its fixed length, which
  // its own anagram parts may bound (kNoExtraLimit when nothing does). Unlike
  // the flags above this is part of what the code means: a sub-pattern never
  // takes more letters than it can match alone, wherever it stands. Null only
  // for code without bounded variable sub-patterns.
  const PatternByte* extraLimits = nullptr;

  bool TakesAllSlack(CodePosition opcode) const { return takesAllSlack && takesAllSlack[opcode - code]; }
  int ExtraLimit(CodePosition opcode) const { return extraLimits ? extraLimits[opcode - code] : kNoExtraLimit; }

  // More than any stretch holds.
  static constexpr int kNoExtraLimit = 255;
};

// A matcher entry: the code after the whole pattern's header, the code word,
// its length, the slack (length minus the pattern's fixed length) and the
// context. A position means a match; null means none.
using MatcherEntry = CodePosition (*)(CodePosition body, const LetterCode* word, int length, int slack,
                                      const MatchContext& context);

// A sub-pattern body on the stretch of `length` letters; the position after the
// sub-pattern's END, or null.
CodePosition MatchGroupBody(CodePosition body, const LetterCode* stretch, int length, int slack,
                            const MatchContext& context);

// The quick entries.
CodePosition MatchRunEntry(CodePosition body, const LetterCode* word, int length, int slack, const MatchContext& context);
CodePosition QuickLetters(CodePosition body, const LetterCode* word, int length, int slack, const MatchContext& context);
CodePosition QuickLetterCounts(CodePosition body, const LetterCode* word, int length, int slack,
                               const MatchContext& context);

}  // namespace lom

#endif
