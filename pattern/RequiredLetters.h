// RequiredLetters: what every word a compiled pattern accepts must hold, read
// off its code, so that a search can pass over most words without running the
// matcher at all: `*zq`, `;aeinrst` or `*a*e*i*` need letters that few words
// have, and a summary of each word's letters settles it.
//
// A letter is required where the pattern can never leave it out: the letters
// of runs and plain one-letter choices in an ordered part, at any depth, for
// ordered parts and sub-patterns are always used whole; and the letter tests
// and one-letter choices of an anagram part whose stretch is at least as long
// as its element count, since only a shorter stretch may leave elements
// unused. The stretch of the whole pattern is the word, so its anagram part's
// letters are required from that many letters on; a sub-pattern's stretch is
// at least its fixed length. Anything the reading does not follow gives
// fewer required letters, never more: the summary only ever skips words the
// matcher would refuse.
//
// It also tells a pattern that tests no letter at all (`*`, `.......`,
// `(..)*`): whether a word matches it then depends on the word's length
// alone, so one word of a length answers for all the others. Not every
// length the pattern allows need match: `..(*;.);....` allows 2 to 4
// letters, but its sub-pattern takes at most one letter, so its ordered part
// at most three. An anagram part that places a sub-pattern is no such
// pattern even without letters: whether the sub-pattern fits depends on
// where the letters it takes stand.
#ifndef LOM_PATTERN_REQUIREDLETTERS_H
#define LOM_PATTERN_REQUIREDLETTERS_H

#include <cstdint>

#include "dictionary/LetterCode.h"
#include "pattern/PatternCode.h"

namespace lom {

// A set of letter codes (all below 128).
struct LetterSet {
  std::uint64_t bits[2] = {0, 0};

  void Add(LetterCode c) {
    if (c < 128) bits[c >> 6] |= std::uint64_t{1} << (c & 63);
  }
  bool Has(LetterCode c) const { return c < 128 && ((bits[c >> 6] >> (c & 63)) & 1); }
  bool Empty() const { return (bits[0] | bits[1]) == 0; }
  LetterSet operator|(const LetterSet& other) const {
    LetterSet both;
    both.bits[0] = bits[0] | other.bits[0];
    both.bits[1] = bits[1] | other.bits[1];
    return both;
  }
};

class RequiredLetters {
 public:
  // Reads the whole pattern's code, from its header to its STOP, within
  // `codeSize` bytes. Code it cannot follow requires nothing.
  void Read(const PatternByte* code, int codeSize);

  // The letters every match of `length` letters holds.
  LetterSet ForLength(int length) const { return length >= wholeFrom_ ? always_ | whole_ : always_; }
  // Whether the pattern tests no letter: the words of one length all match
  // or all fail.
  bool TestsNoLetter() const { return testsNoLetter_; }

 private:
  LetterSet always_;
  LetterSet whole_;  // the whole pattern's anagram part, when it must use every element
  int wholeFrom_ = 1 << 20;
  bool testsNoLetter_ = false;
};

}  // namespace lom

#endif
