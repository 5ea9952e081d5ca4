// Pattern code: the compiled form of a search pattern, written by the pattern
// compiler into MatchEngine's buffer and run by the matcher once per word.
//
// Bytes 0 to 239 are data (positions, letter codes, counts, lengths); bytes 240
// to 253 are opcodes, so the next byte of 240 or above ends a list of entries.
// Lengths and counts are stored in one byte; the compiler refuses a pattern
// with one above 239. "Slack" is the number of letters of the stretch beyond
// the fixed length, which the level's variable elements share out; "spare" is
// the stretch length minus an anagram part's element count.
//
// A sub-pattern is laid out as: header (GROUP, VAR_GROUP or STAR_GROUP, F);
// the code of its ordered part, ended by END (absent when the ordered part is
// empty); then, with an anagram part, ANAGRAM N, its nested sub-patterns, its
// choice lists and at most one letter test; then its own END. After a `*` or a
// variable sub-pattern the rest of the level is a nested sequence with its own
// END. The whole pattern is one sub-pattern, followed by STOP; the matcher
// starts after its two header bytes.
#ifndef LOM_PATTERN_PATTERNCODE_H
#define LOM_PATTERN_PATTERNCODE_H

#include <cstdint>

namespace lom {

using PatternByte = std::uint8_t;

enum Opcode : PatternByte {
  // R, then (position, letter) pairs, positions ascending from the start of the
  // run: each letter must stand at its position. R counts every position.
  OP_RUN = 240,
  // R, then entries: a letter entry (position < 48, letter); or a choice entry
  // (position | 0x40, | 0x80 when negated; count k; k letters): the letter at
  // that position must be among the k letters (not among them when negated).
  // A longer stretch of fixed positions goes on in the next run.
  OP_MIXED_RUN = 241,
  // T, the fixed length of the rest of the level; then the rest. Opens every
  // later position that leaves the rest room for T letters.
  OP_STAR = 242,
  // As OP_STAR, for a `*` that is the last variable element of its level: only
  // fixed elements follow, so only the positions T before an end are open.
  OP_LAST_STAR = 243,
  // N, the anagram part's element count; then its nested sub-patterns, choice
  // lists and letter test, then the sub-pattern's END.
  OP_ANAGRAM = 244,
  // D, then D letters ascending: each needed once among the stretch's letters.
  OP_LETTERS = 245,
  // (count, letter) pairs ascending by letter: each letter needed count times.
  OP_LETTER_COUNTS = 246,
  // k, then k letters: takes one of them from the stretch's letters.
  OP_CHOICE = 247,
  // k, then k letters: takes one letter that is none of them.
  OP_NOT_CHOICE = 248,
  // F, the body, END: a sub-pattern of fixed length F.
  OP_GROUP = 249,
  // As OP_GROUP, variable length: from each position it can start at, it
  // leads to every position where a match of it can end, and the rest of
  // the level goes on from those.
  OP_VAR_GROUP = 250,
  // As OP_VAR_GROUP, for a sub-pattern with a `*` of its own that is the last
  // variable element of its level.
  OP_STAR_GROUP = 251,
  // Ends an ordered part, the rest after a `*` or variable sub-pattern, or a
  // whole sub-pattern.
  OP_END = 252,
  // Written once, after the last byte of the whole pattern.
  OP_STOP = 253,
};

inline constexpr PatternByte kFirstOpcode = OP_RUN;
inline constexpr PatternByte kLargestData = kFirstOpcode - 1;

// Choice entries of a mixed run keep their position in the low 6 bits.
inline constexpr PatternByte kChoiceEntry = 0x40;
inline constexpr PatternByte kNegatedChoice = 0x80;
inline constexpr PatternByte kChoicePositionMask = 0x3F;

inline bool IsOpcode(PatternByte b) { return b >= kFirstOpcode; }

}  // namespace lom

#endif
