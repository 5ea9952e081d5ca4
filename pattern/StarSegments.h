// StarSegments: the quick matcher for patterns made of fixed pieces and `*`s
// alone, such as `c*t`, `*ing`, `qu*ck` or `*[aeiou]n*g`.
//
// Such a pattern is a row of segments of fixed length (letters, wildcards and
// choice lists) with a `*` between each two. The first segment must stand at
// the start of the word and the last at its end; each one between goes at the
// leftmost place it fits after the one before it, since a place further
// right would only leave the segments after it less room. So a word is
// answered in one pass, without the sets of positions the general matcher
// follows, and with the cheapest tests first: the first and last letters
// settle most words.
//
// MatchEngine reads the shape off the compiled code and uses this matcher
// instead of the interpreter; it answers exactly as the interpreter would.
#ifndef LOM_PATTERN_STARSEGMENTS_H
#define LOM_PATTERN_STARSEGMENTS_H

#include <cstdint>

#include "dictionary/LetterCode.h"
#include "pattern/PatternCode.h"

namespace lom {

class StarSegments {
 public:
  // Reads the whole pattern's code (from its header to its STOP); false when
  // it is not of this shape, or too large for the matcher's tables.
  bool Read(const PatternByte* code);

  // Whether the code word of `length` letters (at least the pattern's fixed
  // length) matches.
  bool Matches(const LetterCode* word, int length) const {
    if (!Fits(0, word)) return false;
    if (segmentCount_ == 1) return true;
    const int last = segmentCount_ - 1;
    const int end = length - segments_[last].length;
    if (!Fits(last, word + end)) return false;
    return segmentCount_ == 2 || MiddlesFit(word, segments_[0].length, end);
  }

 private:
  static constexpr int kMostSegments = 16;
  static constexpr int kMostChecks = 64;
  static constexpr int kMostSets = 16;
  static constexpr int kLongestSegment = 64;

  // One position of a segment: a letter, or (set < kMostSets) a set of letters.
  struct Check {
    std::uint8_t offset;
    std::uint8_t letter;
    std::uint8_t set;
  };
  struct Segment {
    int length = 0;
    int firstCheck = 0;
    int checkCount = 0;
  };
  // Letter codes lie below 128: one bit each.
  struct LetterSet {
    std::uint64_t bits[2];
    bool Has(LetterCode c) const { return (bits[c >> 6] >> (c & 63)) & 1; }
  };

  bool Fits(int segment, const LetterCode* at) const {
    const Segment& s = segments_[segment];
    for (int i = s.firstCheck; i < s.firstCheck + s.checkCount; ++i) {
      const Check& c = checks_[i];
      const LetterCode letter = at[c.offset];
      if (c.set == kNoSet ? letter != c.letter : !sets_[c.set].Has(letter)) return false;
    }
    return true;
  }
  // The segments between the first and the last, leftmost first, within
  // the letters from `from` to `to`.
  bool MiddlesFit(const LetterCode* word, int from, int to) const;

  bool ReadRun(const PatternByte*& at, int& offset);
  bool ReadMixedRun(const PatternByte*& at, int& offset);
  bool AddCheck(int offset, LetterCode letter, std::uint8_t set);

  static constexpr std::uint8_t kNoSet = 0xFF;
  Segment segments_[kMostSegments];
  Check checks_[kMostChecks];
  LetterSet sets_[kMostSets];
  int segmentCount_ = 0;
  int checkCount_ = 0;
  int setCount_ = 0;
};

}  // namespace lom

#endif
