// What placing the sub-patterns of anagram parts will cost a search: the
// compiler's estimate, by which it refuses the patterns that would take too
// long.
//
// The matcher places an anagram part's sub-patterns one after another: each
// is tried on every free block of the stretch that its length allows, and
// each block it matches leads on to the next sub-pattern, and after the last
// to the letter test. The tries grow with the power of the number of
// sub-patterns and of the stretch length, so the estimate counts them for
// every word length the search reads, where the part's owner can stand in
// such a word, and how many words of that length a typical dictionary holds.
// Two figures come out: the tries for the worst word, where every block
// matches, and the tries for a whole search, where a sub-pattern that needs a
// letter matches only some of its blocks. The limits on both were set by
// timing searches of the default dictionary.
#ifndef LOM_PATTERN_PLACEMENTCOST_H
#define LOM_PATTERN_PLACEMENTCOST_H

#include <vector>

#include "dictionary/QdxFormat.h"

namespace lom {

// A sub-pattern of an anagram part, as far as its placements go.
struct PlacedGroup {
  int fixed = 0;
  int mostExtra = 0;              // the most letters beyond `fixed`; 0 when fixed
  bool needsALetter = false;      // its code holds a letter or a letter test
  bool sameAsPrevious = false;    // the one before it has the same code
};

// What an anagram part tests once its sub-patterns are placed.
struct PartTests {
  int choiceLists = 0;     // each makes a test cost more
  bool needsALetter = false;  // a letter test: a word without its letters is given up at once
};

// Which stretches of a word the matcher may try an anagram part on.
enum class PartStretches {
  kWholeWord,   // the part of the whole pattern
  kFixedStart,  // a sub-pattern that starts where the word starts: one start
  kAnywhere,    // any other: every start its length allows
};

// Words have at most this many letters.
inline constexpr int kLongestWord = qdx::kMaxWordLetters;

// The limits, in tries. A try costs two to three nanoseconds: the first
// bounds the worst word to some tens of milliseconds, the second a search of
// the default dictionary to about a second.
inline constexpr double kMaxPlacementTriesPerWord = 2e7;
inline constexpr double kMaxPlacementTriesPerSearch = 3e8;

class PlacementCost {
 public:
  // Adds an anagram part with nested sub-patterns: `elements` is its element
  // count, `ownerFixed` and `ownerExtra` the lengths of the sub-pattern it
  // belongs to.
  void AddAnagramPart(const std::vector<PlacedGroup>& groups, const PartTests& tests, int elements, int ownerFixed,
                      int ownerExtra, PartStretches stretches);

  // For a search of the word lengths `lowest` to `highest`.
  double WorstWordTries(int lowest, int highest) const;
  double SearchTries(int lowest, int highest) const;
  bool WithinLimits(int lowest, int highest) const {
    return WorstWordTries(lowest, highest) <= kMaxPlacementTriesPerWord &&
           SearchTries(lowest, highest) <= kMaxPlacementTriesPerSearch;
  }

 private:
  // Per word length: the tries for the worst word, and for a typical one.
  double worst_[kLongestWord + 1] = {};
  double typical_[kLongestWord + 1] = {};
};

}  // namespace lom

#endif
