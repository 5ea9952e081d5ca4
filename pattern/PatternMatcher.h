// The routines that run pattern code against a code word.
//
// MatchGroupBody is the general entry; MatchRun, QuickLetters and
// QuickLetterCounts are the quick entries the compiler chooses when the whole
// pattern is a single run or a single letter test, and they give the same
// answers as MatchGroupBody on that code. Nothing is allocated per word: the
// routines work on the stack and in the engine's MatchMemo, and only read the
// code word.
//
// The general matcher never tries the shares of a `*`'s slack one by one.
// It follows an ordered part with the set of positions of the word where
// the part so far can end, one bit each (words have at most 32 letters): a
// run keeps the positions it fits after and moves them on, a `*` adds every
// later position, a sub-pattern replaces each position by the ends of its
// own matches from there. A sub-pattern's ends from one start are worked out
// once per word and kept in the memo, so the work for a word grows with the
// size of the pattern and the word length, never with the ways to share it
// out. Only an anagram part's sub-patterns are placed by trial, on free
// blocks of its stretch; MatchCost.h estimates those tries, and every step.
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
//  - At a sub-pattern's opcode (OP_GROUP, OP_VAR_GROUP, OP_STAR_GROUP): its
//    number among the pattern's sub-patterns (kGroupNumberShift), by which
//    the memo keeps its answers; the distance from the opcode to the byte
//    after the sub-pattern's END (kGroupSizeMask); and, for a variable one,
//    the most letters it may take beyond its fixed length (kExtraLimitShift:
//    its anagram part may bound it).
//  - At an OP_ANAGRAM whose part places sub-patterns: the distance from it
//    to the opcode after them, where the part's choice lists and letter test
//    start.
// Everywhere else 0.
using CodeNote = std::uint64_t;
inline constexpr CodeNote kGroupSizeMask = 0xFFFF;
inline constexpr int kExtraLimitShift = 16;
inline constexpr CodeNote kExtraLimitMask = 0xFF;
inline constexpr int kGroupNumberShift = 32;

// The most letters a variable sub-pattern may take beyond its fixed length,
// as far as a stretch of the word can tell.
inline constexpr int kNoExtraLimit = static_cast<int>(kExtraLimitMask);

// What every routine needs for the word in hand besides its own arguments.
struct MatchContext {
  int alphabetSize = 0;
  // Not owned. Started for this word; null when the pattern has no
  // sub-pattern that could be asked about twice, and then nothing is
  // remembered.
  MatchMemo* memo = nullptr;
  // Not owned. One note per byte of the code that starts at `code`. The
  // extra limits are part of what the code means (a sub-pattern never takes
  // more letters than it can match alone, wherever it stands); null notes
  // only for code without nested sub-patterns.
  const PatternByte* code = nullptr;
  const CodeNote* notes = nullptr;
  // False: take none of the shortcuts that only save time (placements given
  // up as soon as the letters left cannot pass the letter test, ends of a
  // sub-pattern from many starts taken at once), so that a check can compare
  // the answers with and without them.
  bool shortcuts = true;
  // Not owned; null, or a count the matcher adds its steps to (WorkCounter
  // below), for the checks that hold the cost estimate to what it bounds.
  long* work = nullptr;

  CodeNote Note(CodePosition at) const { return notes ? notes[at - code] : 0; }
  int ExtraLimit(CodePosition opcode) const {
    return notes ? static_cast<int>((Note(opcode) >> kExtraLimitShift) & kExtraLimitMask) : kNoExtraLimit;
  }
};

// The steps the matcher counts in MatchContext::work, each about as long as
// the others (two to three nanoseconds on a core of today): one for each of
//  - an element of an ordered part applied to a set of positions, and each
//    position a sub-pattern or run is tried at one by one;
//  - a stretch an anagram part is tested on;
//  - a block tried for one of its sub-patterns;
// and several for the costlier work:
//  - working out a sub-pattern's ends from one start (what the memo keeps):
//    the answer is looked for and kept, and the stretch set up;
//  - counting the letters of the stretches from a start, for an anagram
//    part with sub-patterns or choice lists, or the whole pattern's;
//  - matching an anagram part's choice lists to the letters left
//    (ChoiceListSolver.h).
// MatchCost.h bounds their number for each word length.
inline constexpr int kStepsToWorkOutAStart = 4;
inline constexpr int kStepsToCountLetters = 4;
inline constexpr int kChoiceListSteps = 8;

// A matcher entry: the code after the whole pattern's header, the code word,
// its length, the slack (length minus the pattern's fixed length) and the
// context. A position means a match; null means none.
using MatcherEntry = CodePosition (*)(CodePosition body, const LetterCode* word, int length, int slack,
                                      const MatchContext& context);

// The whole pattern's body on the word of `length` letters; the position
// after the pattern's END, or null.
CodePosition MatchGroupBody(CodePosition body, const LetterCode* word, int length, int slack,
                            const MatchContext& context);

// The quick entries.
CodePosition MatchRunEntry(CodePosition body, const LetterCode* word, int length, int slack,
                           const MatchContext& context);
CodePosition QuickLetters(CodePosition body, const LetterCode* word, int length, int slack,
                          const MatchContext& context);
CodePosition QuickLetterCounts(CodePosition body, const LetterCode* word, int length, int slack,
                               const MatchContext& context);

// The byte after the END of the sub-pattern whose opcode is at `header`,
// found by reading its code.
CodePosition SkipGroup(CodePosition header);

}  // namespace lom

#endif
