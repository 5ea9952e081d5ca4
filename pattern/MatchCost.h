// What matching a pattern will cost a search: the compiler's estimate, by
// which it refuses the patterns that would take too long.
//
// The estimate counts the matcher's steps (PatternMatcher.h) for every word
// length the search reads, from the compiled code, read as the matcher runs
// it. Most of them it bounds outright: each sub-pattern is worked out at most
// once per start in a word, and where it stands says how many starts it may
// have for each start of the sub-pattern it stands in (its owner). At the
// start of its owner's ordered part, or after fixed pieces alone, it has one;
// after its owner's last `*`, one for each end its owner's stretch may have;
// after a variable sub-pattern or in an anagram part, any in its owner's
// stretch; after another `*`, the matcher takes its ends from every start to
// the end of the word at once. Each start, the elements of its ordered part
// take a step or two, and those tried at each position of a set more; its
// anagram part takes a step for each stretch it is tested on.
//
// Only the placements of an anagram part's sub-patterns grow faster than
// that: each is tried on every free block of the stretch that its length
// allows, and each block it matches leads on to the next sub-pattern, and
// after the last to the letter test. For them there are two figures: the
// tries for the worst word, where every block matches, and the tries in a
// typical word, where a sub-pattern that needs a letter matches only some of
// its blocks. So there are two figures per length, the steps for the worst
// word and for a typical one; the limits on the first and on the second over
// the words of a dictionary like the default one were set by timing
// searches of it (bench/WorstCaseBenchmark.cpp). The pattern fuzzer holds
// the matcher to the first, and to the second on a sample of real words.
#ifndef LOM_PATTERN_MATCHCOST_H
#define LOM_PATTERN_MATCHCOST_H

#include <utility>
#include <vector>

#include "dictionary/QdxFormat.h"
#include "pattern/PatternCode.h"

namespace lom {

// A sub-pattern of an anagram part, as far as its placements go.
struct PlacedGroup {
  int fixed = 0;
  int mostExtra = 0;             // the most letters beyond `fixed`; 0 when fixed
  bool needsALetter = false;     // its code holds a letter or a letter test
  bool letterAtAPlace = false;   // one of them at a fixed place from the block's start or end
  bool matchesAnyBlock = false;  // its code tests no letter at all: every block of its sizes matches
  bool sameAsPrevious = false;   // the one before it has the same code
};

// What an anagram part tests once its sub-patterns are placed.
struct PartTests {
  int choiceLists = 0;  // each makes a test cost more
  int letters = 0;      // the letters of its letter test: a stretch without them is given up at once
};

// What an anagram part takes for each stretch it is tested on.
enum class AnagramWork {
  kNone,        // no anagram part, or one of wildcards alone: nothing
  kLetterTest,  // a letter test alone: one step
  kSolved,      // choice lists, perhaps with a letter test, and sub-patterns to place, if any
};

// Where a sub-pattern may start, for each start of the one it stands in.
enum class Starts {
  kWithOwner,        // at its owner's start, or a fixed length after: one
  kBeforeAnEnd,      // after its owner's last `*`, a fixed length before an end it may take
  kInOwnersStretch,  // after a variable sub-pattern, or in an anagram part: anywhere in its owner's stretch
  kAnywhere,         // after another `*`: every start from there to the end of the word, at once
};

// A sub-pattern, or the whole pattern, as the estimate sees it.
struct CostedGroup {
  int owner = -1;  // the sub-pattern it stands in; -1 for the whole pattern
  Starts starts = Starts::kWithOwner;
  int fixed = 0;
  int mostExtra = 0;    // the most letters beyond `fixed` (at most a stretch's); 0 when fixed
  int steps = 0;        // steps of its ordered part for each start
  int spreadSteps = 0;  // steps for each position of its stretch, for each start
  int endSteps = 0;     // steps for each end its stretch may have, for each start
  AnagramWork anagram = AnagramWork::kNone;
  int elements = 0;  // of its anagram part
  std::vector<PlacedGroup> placed;
  PartTests tests;
};

// Words have at most this many letters.
inline constexpr int kLongestWord = qdx::kMaxWordLetters;

// The limits, in steps. A step takes two to three nanoseconds on a core of
// today: the first bounds the worst word to about a tenth of a second, the
// second a search of the default dictionary to a second.
inline constexpr double kMaxStepsPerWord = 5e7;
inline constexpr double kMaxStepsPerSearch = 3e8;

class MatchCost {
 public:
  // Reads the whole pattern's code, from its header to its STOP, as the
  // matcher will run it. `variableGroups` holds each variable sub-pattern's
  // code position and extra length, as the compiler found them.
  static MatchCost OfCode(const PatternByte* code, const std::vector<std::pair<int, int>>& variableGroups);

  // For a word of `length` letters: the steps for the worst word, and for a
  // typical one.
  double WorstWordSteps(int length) const;
  double TypicalWordSteps(int length) const;

  // For a search of the word lengths `lowest` to `highest`.
  double WorstWordSteps(int lowest, int highest) const;
  double SearchSteps(int lowest, int highest) const;
  bool WithinLimits(int lowest, int highest) const {
    return WorstWordSteps(lowest, highest) <= kMaxStepsPerWord && SearchSteps(lowest, highest) <= kMaxStepsPerSearch;
  }

  // Words of each length in a dictionary like the default one.
  static double TypicalWords(int length);

 private:
  class CodeReader;
  void WordSteps(int length, double& worst, double& typical) const;

  // Owners before the sub-patterns inside them: the whole pattern first.
  std::vector<CostedGroup> groups_;
};

}  // namespace lom

#endif
