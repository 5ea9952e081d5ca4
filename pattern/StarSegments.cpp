// StarSegments: reading the shape off the code, and placing the segments
// between the first and the last (see StarSegments.h).
#include "pattern/StarSegments.h"

namespace lom {

bool StarSegments::AddCheck(int offset, LetterCode letter, std::uint8_t set) {
  if (checkCount_ == kMostChecks || offset >= kLongestSegment) return false;
  checks_[checkCount_++] = {static_cast<std::uint8_t>(offset), letter, set};
  ++segments_[segmentCount_ - 1].checkCount;
  return true;
}

// `at` is after OP_RUN: R, then (position, letter) pairs.
bool StarSegments::ReadRun(const PatternByte*& at, int& offset) {
  const int runLength = *at++;
  for (; !IsOpcode(*at); at += 2) {
    if (!AddCheck(offset + at[0], at[1], kNoSet)) return false;
  }
  offset += runLength;
  return offset < kLongestSegment;
}

// `at` is after OP_MIXED_RUN: R, then letter entries and choice entries.
bool StarSegments::ReadMixedRun(const PatternByte*& at, int& offset) {
  const int runLength = *at++;
  while (!IsOpcode(*at)) {
    const PatternByte entry = *at++;
    if (!(entry & kChoiceEntry)) {
      if (!AddCheck(offset + entry, *at++, kNoSet)) return false;
      continue;
    }
    if (setCount_ == kMostSets) return false;
    LetterSet& set = sets_[setCount_];
    set.bits[0] = set.bits[1] = 0;
    const int listed = *at++;
    for (int i = 0; i < listed; ++i, ++at) {
      if (*at >= 128) return false;
      set.bits[*at >> 6] |= std::uint64_t{1} << (*at & 63);
    }
    // Letter codes from the alphabet's size up never stand in a word, so
    // the complement may hold them.
    if (entry & kNegatedChoice) {
      set.bits[0] = ~set.bits[0];
      set.bits[1] = ~set.bits[1];
    }
    if (!AddCheck(offset + (entry & kChoicePositionMask), 0, static_cast<std::uint8_t>(setCount_++))) return false;
  }
  offset += runLength;
  return offset < kLongestSegment;
}

bool StarSegments::Read(const PatternByte* code) {
  segmentCount_ = 1;
  checkCount_ = setCount_ = 0;
  segments_[0] = {};
  // The whole pattern's header, then runs and `*`s; each `*` nests the rest
  // of the level, so the ENDs all come at the end.
  const PatternByte header = code[0];
  if (header != OP_GROUP && header != OP_VAR_GROUP && header != OP_STAR_GROUP) return false;
  const PatternByte* at = code + 2;
  int offset = 0;
  for (;;) {
    const PatternByte op = *at++;
    if (op == OP_RUN) {
      if (!ReadRun(at, offset)) return false;
    } else if (op == OP_MIXED_RUN) {
      if (!ReadMixedRun(at, offset)) return false;
    } else if (op == OP_STAR || op == OP_LAST_STAR) {
      ++at;  // the rest's fixed length
      segments_[segmentCount_ - 1].length = offset;
      if (segmentCount_ == kMostSegments) return false;
      segments_[segmentCount_++] = {0, checkCount_, 0};
      offset = 0;
    } else if (op == OP_END) {
      break;
    } else {
      return false;
    }
  }
  segments_[segmentCount_ - 1].length = offset;
  while (*at == OP_END) ++at;
  return *at == OP_STOP;
}

bool StarSegments::MiddlesFit(const LetterCode* word, int from, int to) const {
  for (int segment = 1; segment < segmentCount_ - 1; ++segment) {
    const Segment& s = segments_[segment];
    const int size = s.length;
    int start = from;
    // A segment of one letter, as in `*a*e*i*`, is the next of that letter:
    // a plain look along the word.
    if (size == 1 && s.checkCount == 1 && checks_[s.firstCheck].set == kNoSet) {
      const LetterCode letter = checks_[s.firstCheck].letter;
      while (start < to && word[start] != letter) ++start;
      if (start >= to) return false;
      from = start + 1;
      continue;
    }
    while (start + size <= to && !Fits(segment, word + start)) ++start;
    if (start + size > to) return false;
    from = start + size;
  }
  return true;
}

}  // namespace lom
