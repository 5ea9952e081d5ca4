// The compiler's estimate of what matching a pattern costs (see MatchCost.h).
#include "pattern/MatchCost.h"

#include <algorithm>
#include <cmath>

#include "pattern/PatternMatcher.h"

namespace lom {
namespace {

// Words of each length in the default dictionary, 286,159 in all: the shape
// of a typical word list, by which the steps at each length are weighed.
constexpr double kTypicalWords[kLongestWord + 1] = {
    0,    52,   690, 2460, 7221, 15288, 25891, 36597, 43051, 41352, 35189, 26997, 19228, 12866, 8190, 4967,
    2866, 1580, 850, 448,  204,  84,    39,    20,    14,    5,     1,     3,     2,     2,     1,    1};

// How often the commonest letters stand at a given place of a word (e, the
// commonest, at about one in nine): the estimate of a typical word takes
// every letter a pattern needs to be as common as that, so that a pattern of
// common letters is not estimated too low.
constexpr double kCommonLetter = 1.0 / 8;

// How often a stretch of `letters` letters holds a given common letter.
double HoldsALetter(int letters) { return 1 - std::pow(1 - kCommonLetter, letters); }

// A stretch has at most as many letters as a search asks for.
constexpr int kWidestStretch = qdx::kMaxSlots;

// Beyond this the search is out of all reach; keeping the figures finite
// keeps their sums and comparisons meaningful.
constexpr double kHuge = 1e30;

double Capped(double steps) { return std::min(steps, kHuge); }

// Positions of a set, over `starts` starts: at most `most` from each, and
// from the start k places from the word's end, at most k + 1.
double FromEachStart(double starts, int most, int positions) {
  double total = 0;
  for (int k = 0; k < starts && k < positions; ++k) total += std::min(most, positions - k);
  return total;
}

// Tries on one stretch of `length` letters: the blocks tried for each
// sub-pattern for every placement of the ones before it that matched, and the
// tests for every placement of all of them: a step, or with choice lists the
// solver's steps and one more for each list. In the worst word every block
// matches; in a typical one, a sub-pattern that needs a letter matches the
// blocks that hold it, and a stretch without the letter test's letters is
// given up before any placement.
void StretchTries(const CostedGroup& part, int length, double& worst, double& typical) {
  const int spare = length - part.elements;
  // Sub-patterns that match every block, and nothing to test after them: the
  // first placement that fits passes. Each takes the spare it may, rightmost,
  // and the next fits left of it, since the stretch holds them all.
  const bool firstFits = spare >= 0 && part.tests.choiceLists == 0 && part.tests.letters == 0 &&
                         std::all_of(part.placed.begin(), part.placed.end(),
                                     [](const PlacedGroup& group) { return group.matchesAnyBlock; });
  if (firstFits) {
    worst = typical = static_cast<double>(part.placed.size()) + 1;
    return;
  }
  double worstReaching = 1;  // placements that reach the sub-pattern in hand
  double typicalReaching =
      part.placed.empty() ? 1 : std::pow(HoldsALetter(length), std::min(part.tests.letters, length));
  worst = 0;
  typical = 0;
  int free = length;
  int identical = 0;
  for (const PlacedGroup& group : part.placed) {
    int mostExtra = std::min(group.mostExtra, length - group.fixed);
    // While every element must be used, a sub-pattern's extra letters come
    // out of the spare.
    if (spare >= 0) mostExtra = std::min(mostExtra, spare);
    identical = group.sameAsPrevious ? identical + 1 : 1;
    // Each start that fits, for each size; identical neighbours are placed
    // in one order only.
    double blocks = 0;
    double matches = 0;
    for (int size = group.fixed; size <= group.fixed + std::max(mostExtra, 0) && size <= free; ++size) {
      const double starts = free - size + 1;
      blocks += starts;
      matches += starts * (!group.needsALetter ? 1 : group.letterAtAPlace ? kCommonLetter : HoldsALetter(size));
    }
    blocks /= identical;
    matches /= identical;
    worst = Capped(worst + worstReaching * blocks);
    typical = Capped(typical + typicalReaching * blocks);
    worstReaching = Capped(worstReaching * blocks);
    typicalReaching = Capped(typicalReaching * matches);
    free = std::max(free - group.fixed, 0);
  }
  const double testCost = part.tests.choiceLists > 0 ? kChoiceListSteps + part.tests.choiceLists : 1;
  worst = Capped(worst + worstReaching * testCost);
  typical = Capped(typical + typicalReaching * testCost);
}

}  // namespace

// Reads the code as the matcher runs it (PatternMatcher.cpp), noting for
// each sub-pattern what each of its starts costs and where it may start.
class MatchCost::CodeReader {
 public:
  CodeReader(const PatternByte* code, const std::vector<std::pair<int, int>>& variableGroups,
             std::vector<CostedGroup>& groups)
      : code_(code), groups_(groups), extra_(variableGroups) {
    std::sort(extra_.begin(), extra_.end());
  }

  // The sub-pattern whose opcode is at `header`; returns the byte after it.
  const PatternByte* ReadGroup(const PatternByte* header, int owner, Starts starts) {
    const int self = static_cast<int>(groups_.size());
    CostedGroup group;
    group.owner = owner;
    group.starts = starts;
    group.fixed = header[1];
    group.mostExtra = *header == OP_GROUP ? 0 : std::min(ExtraOf(header), kWidestStretch);
    groups_.push_back(group);
    const PatternByte* at = header + 2;
    if (*at != OP_END && *at != OP_ANAGRAM) at = ReadOrdered(at, self);
    if (*at == OP_ANAGRAM) at = ReadAnagramPart(at, self);
    return at + 1;
  }

 private:
  int ExtraOf(const PatternByte* header) const {
    const std::pair<int, int> key(static_cast<int>(header - code_), 0);
    const auto found = std::lower_bound(extra_.begin(), extra_.end(), key);
    return found != extra_.end() && found->first == key.first ? found->second : kWidestStretch;
  }

  // An ordered part with its rests. The matcher's set of positions holds one
  // until something variable; after a `*` every one from its lowest on,
  // which a sub-pattern takes at once; after the last `*` only those a fixed
  // length before an end; after a variable sub-pattern any.
  const PatternByte* ReadOrdered(const PatternByte* at, int self) {
    bool spread = false;
    bool fromLowest = false;
    bool beforeAnEnd = false;
    int rests = 0;
    for (;;) {
      const PatternByte op = *at;
      if (op == OP_END) {
        ++at;
        if (rests-- == 0) return at;
        continue;
      }
      Group(self).steps += 2;  // the element, and one position it is tried at
      if (op == OP_RUN || op == OP_MIXED_RUN) {
        const PatternByte* end = SkipRunEntries(at);
        // Wildcards alone keep every position from the lowest on.
        fromLowest = fromLowest && end == at + 2;
        at = end;
      } else if (op == OP_STAR || op == OP_LAST_STAR) {
        spread = true;
        fromLowest = op == OP_STAR;
        beforeAnEnd = op == OP_LAST_STAR;
        at += 2;
        ++rests;
      } else {
        if (spread && !fromLowest) ++(beforeAnEnd ? Group(self).endSteps : Group(self).spreadSteps);
        const Starts starts = !spread       ? Starts::kWithOwner
                              : beforeAnEnd ? Starts::kBeforeAnEnd
                              : fromLowest  ? Starts::kAnywhere
                                            : Starts::kInOwnersStretch;
        at = ReadGroup(at, self, starts);
        fromLowest = false;
        if (op != OP_GROUP) {
          spread = true;
          beforeAnEnd = false;
          ++rests;
        }
      }
    }
  }

  // From an OP_ANAGRAM to the END that closes its owner.
  const PatternByte* ReadAnagramPart(const PatternByte* at, int self) {
    Group(self).elements = at[1];
    at += 2;
    const PatternByte* previous = nullptr;
    while (*at == OP_GROUP || *at == OP_VAR_GROUP || *at == OP_STAR_GROUP) {
      const PatternByte* next = ReadGroup(at, self, Starts::kInOwnersStretch);
      PlacedGroup placed;
      placed.fixed = at[1];
      placed.mostExtra = *at == OP_GROUP ? 0 : std::min(ExtraOf(at), kWidestStretch);
      // An anagram part with more elements than its stretch has letters uses
      // only some of them: with a wildcard among them, its letters may all
      // stay out (`(.;.c)` matches every block of one letter, `(.;xc)` only
      // x and c). Such a sub-pattern is taken to match every block, which may
      // count too many tries, never too few.
      placed.needsALetter = NeedsALetter(at, next) && !MayLeaveOutItsLetters(at, next, placed.fixed + placed.mostExtra);
      placed.letterAtAPlace = LetterAtAPlace(at);
      placed.matchesAnyBlock = TestsNoLetter(at, next);
      placed.sameAsPrevious = previous && std::equal(previous, at, at, next);
      Group(self).placed.push_back(placed);
      previous = at;
      at = next;
    }
    PartTests& tests = Group(self).tests;
    for (; *at == OP_CHOICE || *at == OP_NOT_CHOICE; at += 2 + at[1]) ++tests.choiceLists;
    if (*at == OP_LETTERS) {
      tests.letters = at[1];
      at += 2 + at[1];
    } else if (*at == OP_LETTER_COUNTS) {
      for (++at; !IsOpcode(*at); at += 2) tests.letters += at[0];
    }
    CostedGroup& group = Group(self);
    // The whole pattern's part counts the word's letters, whatever it holds.
    if (!group.placed.empty() || tests.choiceLists > 0 || group.owner < 0) {
      group.anagram = AnagramWork::kSolved;
    } else if (tests.letters > 0) {
      group.anagram = AnagramWork::kLetterTest;
    }
    return at;
  }

  // The byte after a run's entries; `at` is its opcode.
  static const PatternByte* SkipRunEntries(const PatternByte* at) {
    const bool mixed = *at == OP_MIXED_RUN;
    for (at += 2; !IsOpcode(*at);) at += mixed && (*at & kChoiceEntry) ? 2 + at[1] : 2;
    return at;
  }

  // Whether the code from `at` to `end` holds a letter of a run or a letter
  // test: a sub-pattern with one matches only the blocks that hold it.
  // Opcodes are the only bytes of 240 and above, so a plain scan finds them.
  static bool NeedsALetter(const PatternByte* at, const PatternByte* end) {
    for (; at < end; ++at) {
      if (*at == OP_LETTERS || *at == OP_LETTER_COUNTS) return true;
      if (*at == OP_RUN && !IsOpcode(at[2])) return true;
      if (*at != OP_MIXED_RUN) continue;
      // Letter entries are pairs; choice entries carry their letters.
      for (const PatternByte* entry = at + 2; !IsOpcode(*entry);) {
        if (!(*entry & kChoiceEntry)) return true;
        entry += 2 + entry[1];
      }
    }
    return false;
  }

  // Whether an anagram part in the code from `at` to `end` has more
  // elements than `longest`, the most letters the stretch may have, and
  // elements that are not letters: then none of its letters need be used.
  // A letter test that cannot be found counts as no letters.
  static bool MayLeaveOutItsLetters(const PatternByte* at, const PatternByte* end, int longest) {
    for (; at < end; ++at) {
      if (*at != OP_ANAGRAM || at[1] <= longest) continue;
      int letters = 0;
      for (const PatternByte* test = at + 2; test < end && *test != OP_END; ++test) {
        if (*test == OP_LETTERS) {
          letters = test[1];
          break;
        }
        if (*test == OP_LETTER_COUNTS) {
          for (const PatternByte* pair = test + 1; !IsOpcode(*pair); pair += 2) letters += pair[0];
          break;
        }
      }
      if (at[1] > letters) return true;
    }
    return false;
  }

  // Whether the ordered part of the sub-pattern at `header` holds a letter
  // at a fixed place from the start of its block, before anything variable,
  // or from its end, after its last `*`: only blocks with that letter there
  // match it.
  static bool LetterAtAPlace(const PatternByte* header) {
    const PatternByte* at = header + 2;
    bool fixedPlace = true;
    int rests = 0;
    while (*at != OP_ANAGRAM && !(*at == OP_END && rests == 0)) {
      switch (*at) {
        case OP_END:
          --rests;
          ++at;
          break;
        case OP_RUN:
        case OP_MIXED_RUN: {
          const PatternByte* end = SkipRunEntries(at);
          if (fixedPlace && NeedsALetter(at, end)) return true;
          at = end;
          break;
        }
        case OP_STAR:
        case OP_LAST_STAR:
          fixedPlace = *at == OP_LAST_STAR;
          ++rests;
          at += 2;
          break;
        default: {
          const bool variable = *at != OP_GROUP;
          at = SkipGroup(at);
          if (variable) {
            fixedPlace = false;
            ++rests;
          }
        }
      }
    }
    return false;
  }

  // Whether the code holds no letter, no choice list, no letter test and no
  // sub-pattern of its own (which may fit nowhere, as in `(.;(..))`):
  // wildcards and stars alone, which match any stretch of a length they
  // allow.
  static bool TestsNoLetter(const PatternByte* at, const PatternByte* end) {
    for (++at; at < end; ++at) {
      if (*at == OP_GROUP || *at == OP_VAR_GROUP || *at == OP_STAR_GROUP) return false;
      if (*at == OP_LETTERS || *at == OP_LETTER_COUNTS || *at == OP_CHOICE || *at == OP_NOT_CHOICE ||
          *at == OP_MIXED_RUN) {
        return false;
      }
      if (*at == OP_RUN && !IsOpcode(at[2])) return false;
    }
    return true;
  }

  CostedGroup& Group(int at) { return groups_[static_cast<std::size_t>(at)]; }

  const PatternByte* code_;
  std::vector<CostedGroup>& groups_;
  // Code positions ascending.
  std::vector<std::pair<int, int>> extra_;
};

MatchCost MatchCost::OfCode(const PatternByte* code, const std::vector<std::pair<int, int>>& variableGroups) {
  MatchCost cost;
  CodeReader(code, variableGroups, cost.groups_).ReadGroup(code, -1, Starts::kWithOwner);
  return cost;
}

double MatchCost::TypicalWords(int length) { return length >= 1 && length <= kLongestWord ? kTypicalWords[length] : 0; }

// Each sub-pattern's starts, times the steps of each: its ordered part, and
// its anagram part on each stretch from that start.
void MatchCost::WordSteps(int length, double& worst, double& typical) const {
  worst = 0;
  typical = 0;
  const int positions = length + 1;
  // Per sub-pattern: its starts, the ends its stretch may have, and its
  // longest stretch.
  std::vector<double> starts(groups_.size(), 0);
  std::vector<int> ends(groups_.size(), 0);
  std::vector<int> longests(groups_.size(), 0);
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    const CostedGroup& group = groups_[g];
    const bool whole = group.owner < 0;
    const auto owner = static_cast<std::size_t>(whole ? 0 : group.owner);
    // The whole pattern takes the word; the others a stretch from their start.
    const int longest = whole ? length : std::min(group.fixed + group.mostExtra, length);
    ends[g] = whole ? 1 : std::max(longest - group.fixed + 1, 1);
    longests[g] = longest;
    switch (whole ? Starts::kWithOwner : group.starts) {
      case Starts::kWithOwner: starts[g] = whole ? 1 : starts[owner]; break;
      case Starts::kBeforeAnEnd: starts[g] = std::min<double>(positions, starts[owner] * ends[owner]); break;
      case Starts::kInOwnersStretch:
        starts[g] = std::min<double>(positions, starts[owner] * std::max(longests[owner] - group.fixed + 1, 1));
        break;
      case Starts::kAnywhere: starts[g] = positions; break;
    }
    double worstSteps = starts[g] * (whole ? 0 : kStepsToWorkOutAStart);
    double typicalSteps = worstSteps;
    if (whole || group.fixed <= length) {
      // The positions of a set lie between the start and the longest
      // stretch's end, and before the end of the word; after the last `*`,
      // a fixed length before an end.
      double setSteps = starts[g] * (group.steps + static_cast<double>(group.endSteps) * ends[g]);
      if (group.spreadSteps > 0) {
        setSteps += group.spreadSteps * (whole ? positions : FromEachStart(starts[g], longest + 1, positions));
      }
      if (group.anagram == AnagramWork::kSolved) setSteps += starts[g] * kStepsToCountLetters;
      worstSteps += setSteps;
      typicalSteps += setSteps;
      // The anagram part on each stretch: one of `stretch` letters has
      // fewer places to start than the sub-pattern has starts.
      const int shortest = whole ? length : group.fixed;
      for (int stretch = shortest; stretch <= longest && group.anagram != AnagramWork::kNone; ++stretch) {
        double worstTries = 0;
        double typicalTries = 0;
        if (group.anagram == AnagramWork::kSolved) StretchTries(group, stretch, worstTries, typicalTries);
        const double stretches = std::min(starts[g], static_cast<double>(length - stretch + 1));
        worstSteps = Capped(worstSteps + stretches * (1 + worstTries));
        typicalSteps = Capped(typicalSteps + stretches * (1 + typicalTries));
      }
    }
    worst = Capped(worst + worstSteps);
    typical = Capped(typical + typicalSteps);
  }
}

double MatchCost::WorstWordSteps(int length) const {
  double worst = 0;
  double typical = 0;
  WordSteps(length, worst, typical);
  return worst;
}

double MatchCost::TypicalWordSteps(int length) const {
  double worst = 0;
  double typical = 0;
  WordSteps(length, worst, typical);
  return typical;
}

double MatchCost::WorstWordSteps(int lowest, int highest) const {
  double most = 0;
  for (int length = std::max(lowest, 1); length <= std::min(highest, kLongestWord); ++length) {
    most = std::max(most, WorstWordSteps(length));
  }
  return most;
}

double MatchCost::SearchSteps(int lowest, int highest) const {
  double total = 0;
  for (int length = std::max(lowest, 1); length <= std::min(highest, kLongestWord); ++length) {
    total = Capped(total + kTypicalWords[length] * TypicalWordSteps(length));
  }
  return total;
}

}  // namespace lom
