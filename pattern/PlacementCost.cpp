// The compiler's estimate of what placing anagram parts' sub-patterns costs
// (see PlacementCost.h).
#include "pattern/PlacementCost.h"

#include <algorithm>

namespace lom {
namespace {

// Words of each length in the default dictionary, 286,159 in all: the shape
// of a typical word list, by which the tries at each length are weighed.
constexpr double kTypicalWords[kLongestWord + 1] = {
    0,     52,    690,   2460,  7221, 15288, 25891, 36597, 43051, 41352, 35189, 26997, 19228, 12866, 8190, 4967,
    2866,  1580,  850,   448,   204,  84,    39,    20,    14,    5,     1,     3,     2,     2,     1,    1};

// A sub-pattern that needs a letter matches about one block in this many in
// the words of a dictionary (measured on the default dictionary: a letter
// stands at a given place in about one word in ten or twenty, and the
// blocks a sub-pattern can take overlap).
constexpr double kBlocksPerMatch = 8;

// Beyond this the search is out of all reach; keeping the figures finite
// keeps their sums and comparisons meaningful.
constexpr double kHuge = 1e30;

// Blocks of sizes fixed .. fixed + mostExtra within `free` letters: the
// matcher tries each start that fits.
double Blocks(int free, int fixed, int mostExtra) {
  const int first = free - fixed + 1;  // starts for the shortest size
  if (first <= 0) return 0;
  const int sizes = std::min(mostExtra, first - 1) + 1;
  return sizes * (2.0 * first - (sizes - 1)) / 2;
}

// Tries on one stretch of `length` letters: the blocks tried for each
// sub-pattern for every placement of the ones before it that matched, and the
// tests for every placement of all of them, which cost a try and one more for
// each choice list.
void StretchTries(const std::vector<PlacedGroup>& groups, const PartTests& tests, int elements, int length,
                  double& worst, double& typical) {
  const int spare = length - elements;
  double worstReaching = 1;  // placements that reach the sub-pattern in hand
  // A typical word that lacks the letter test's letters is given up before
  // any placement.
  double typicalReaching = tests.needsALetter ? 1 / kBlocksPerMatch : 1;
  worst = 0;
  typical = 0;
  int free = length;
  int identical = 0;
  for (const PlacedGroup& group : groups) {
    int mostExtra = std::min(group.mostExtra, length - group.fixed);
    // While every element must be used, a sub-pattern's extra letters come
    // out of the spare.
    if (spare >= 0) mostExtra = std::min(mostExtra, spare);
    identical = group.sameAsPrevious ? identical + 1 : 1;
    // Identical neighbours are placed in one order only.
    const double blocks = Blocks(free, group.fixed, std::max(mostExtra, 0)) / identical;
    worst = std::min(worst + worstReaching * blocks, kHuge);
    typical = std::min(typical + typicalReaching * blocks, kHuge);
    worstReaching = std::min(worstReaching * blocks, kHuge);
    typicalReaching = std::min(typicalReaching * blocks / (group.needsALetter ? kBlocksPerMatch : 1), kHuge);
    free = std::max(free - group.fixed, 0);
  }
  const double testCost = 1 + tests.choiceLists;
  worst = std::min(worst + worstReaching * testCost, kHuge);
  typical = std::min(typical + typicalReaching * testCost, kHuge);
}

}  // namespace

void PlacementCost::AddAnagramPart(const std::vector<PlacedGroup>& groups, const PartTests& tests, int elements,
                                   int ownerFixed, int ownerExtra, PartStretches stretches) {
  for (int word = 1; word <= kLongestWord; ++word) {
    int shortest = ownerFixed;
    int longest = ownerExtra >= word ? word : std::min(ownerFixed + ownerExtra, word);
    if (stretches == PartStretches::kWholeWord) shortest = longest = word;
    for (int length = shortest; length <= longest; ++length) {
      const double starts = stretches == PartStretches::kAnywhere ? word - length + 1 : 1;
      double worst = 0;
      double typical = 0;
      StretchTries(groups, tests, elements, length, worst, typical);
      worst_[word] = std::min(worst_[word] + starts * worst, kHuge);
      typical_[word] = std::min(typical_[word] + starts * typical, kHuge);
    }
  }
}

double PlacementCost::WorstWordTries(int lowest, int highest) const {
  double most = 0;
  for (int word = std::max(lowest, 1); word <= std::min(highest, kLongestWord); ++word) {
    most = std::max(most, worst_[word]);
  }
  return most;
}

double PlacementCost::SearchTries(int lowest, int highest) const {
  double total = 0;
  for (int word = std::max(lowest, 1); word <= std::min(highest, kLongestWord); ++word) {
    total += kTypicalWords[word] * typical_[word];
  }
  return total;
}

}  // namespace lom
