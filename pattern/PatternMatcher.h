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

#include <cstdint>

#include "dictionary/LetterCode.h"
#include "pattern/PatternCode.h"

namespace lom {

class MatchMemo;

using CodePosition = const PatternByte*;

// What the compiler knows about a byte of the code that the byte format does
// not say; MatchEngine keeps one note beside each byte of its code.
//  - At a variable sub-pattern's opcode: the most letters it may take beyond
//    its fixed length (kExtraLimitMask; its anagram parts may bound it), and
//    kTakesAllSlack when nothing variable follows it in its level, so that
//    only the share of all the slack that is left can match.
//  - At an OP_ANAGRAM whose part places sub-patterns: the distance from it to
//    the opcode after them, where the part's choice lists and letter test
//    start.
// Everywhere else 0.
using CodeNote = std::uint16_t;
inline constexpr CodeNote kExtraLimitMask = 0xFF;
inline constexpr CodeNote kTakesAllSlack = 0x100;

// What every routine needs for the word in hand besides its own arguments.
struct MatchContext {
  int alphabetSize = 0;
  // Not owned. Started for this word; null when the pattern has no call that
  // could repeat, and then nothing is remembered.
  MatchMemo* memo = nullptr;
  // Not owned. One note per byte of the code that starts at `code`. The
  // extra limits are part of what the code means (a sub-pattern never takes
  // more letters than it can match alone, wherever it stands); null notes
  // only for code without bounded variable sub-patterns.
  const PatternByte* code = nullptr;
  const CodeNote* notes = nullptr;
  // False: take none of the shortcuts that only save time (a variable
  // sub-pattern taking all the slack at once, placements given up as soon as
  // the letters left cannot pass the letter test), so that a check can
  // compare the answers with and without them.
  bool shortcuts = true;

  CodeNote Note(CodePosition at) const { return notes ? notes[at - code] : 0; }
  bool TakesAllSlack(CodePosition opcode) const { return shortcuts && (Note(opcode) & kTakesAllSlack); }
  int ExtraLimit(CodePosition opcode) const { return notes ? Note(opcode) & kExtraLimitMask : kExtraLimitMask; }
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
