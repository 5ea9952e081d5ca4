// Runs pattern code (PatternCode.h) against a code word.
//
// An ordered part is followed left to right with the set of positions where
// it can have got to (PatternMatcher.h); its nested rests after a `*` or a
// variable sub-pattern need no calls of their own, since the set already
// holds every share of the slack. A sub-pattern is asked for the ends of its
// matches from a start, which the memo keeps (MatchMemo.h). An anagram part
// is tested on each stretch its owner may take: it places its nested
// sub-patterns on free blocks of the stretch (rightmost first), taking their
// letters out of the letter counts, then runs its letter tests on the counts
// of the letters left through the LetterTests table.
#include "pattern/PatternMatcher.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dictionary/QdxFormat.h"
#include "pattern/ChoiceListSolver.h"
#include "pattern/MatchMemo.h"
#include "pattern/PatternCompiler.h"

namespace lom {
namespace {

// Letter codes lie below the largest alphabet's size; a constant size clears
// in a few stores.
constexpr std::size_t kLetterCodeCount = qdx::kMaxAlphabetSize;

// Clears the counts of every letter code. The compiler turns a memset of
// this size into `rep stos`, slow to start for so few bytes, and it is done
// for every stretch an anagram part is tried on: eight vector stores instead.
inline void ClearLetterCounts(LetterCounts& counts) {
#if defined(__SSE2__)
  // Written out: a loop of them is turned back into the memset.
  static_assert(kLetterCodeCount == 8 * sizeof(__m128i), "eight vectors");
  const __m128i zero = _mm_setzero_si128();
  auto* vectors = reinterpret_cast<__m128i*>(counts);
  _mm_storeu_si128(vectors + 0, zero);
  _mm_storeu_si128(vectors + 1, zero);
  _mm_storeu_si128(vectors + 2, zero);
  _mm_storeu_si128(vectors + 3, zero);
  _mm_storeu_si128(vectors + 4, zero);
  _mm_storeu_si128(vectors + 5, zero);
  _mm_storeu_si128(vectors + 6, zero);
  _mm_storeu_si128(vectors + 7, zero);
#else
  std::memset(counts, 0, kLetterCodeCount);
#endif
}
using LetterTest = CodePosition (*)(CodePosition at, LetterCounts& counts, int spare, int alphabetSize);

CodePosition EndTests(CodePosition at, LetterCounts&, int, int) { return at - 1; }
CodePosition TestLetters(CodePosition at, LetterCounts& counts, int spare, int alphabetSize);
CodePosition TestLetterCounts(CodePosition at, LetterCounts& counts, int spare, int alphabetSize);
CodePosition TakeChoices(CodePosition at, LetterCounts& counts, int spare, int alphabetSize);

constexpr std::array<LetterTest, 256> MakeLetterTests() {
  std::array<LetterTest, 256> tests{};
  for (auto& test : tests) test = EndTests;
  tests[OP_LETTERS] = TestLetters;
  tests[OP_LETTER_COUNTS] = TestLetterCounts;
  tests[OP_CHOICE] = TakeChoices;
  tests[OP_NOT_CHOICE] = TakeChoices;
  return tests;
}

// Indexed by opcode; `at` is the position after the opcode. Each test returns
// the position of the END that closes the anagram part, or null.
constexpr std::array<LetterTest, 256> LetterTests = MakeLetterTests();
static_assert(LetterTests.size() == 256, "one letter test per byte value");

CodePosition RunLetterTest(CodePosition opcode, LetterCounts& counts, int spare, int alphabetSize) {
  return LetterTests[*opcode](opcode + 1, counts, spare, alphabetSize);
}

// The letter tests, over any count of the letters of a stretch. While spare
// is below 0, up to -spare elements may stay unused.
template <class Count>
CodePosition TestLettersBy(CodePosition at, const Count& count, int spare) {
  const int letters = *at++;
  for (int i = 0; i < letters; ++i) {
    if (count(at[i]) > 0) continue;
    if (spare >= 0) return nullptr;
    ++spare;
  }
  return at + letters;
}

template <class Count>
CodePosition TestLetterCountsBy(CodePosition at, const Count& count, int spare) {
  for (; !IsOpcode(*at); at += 2) {
    const int need = at[0];
    const int have = count(at[1]);
    if (need > have) {
      spare += need - have;
      if (spare > 0) return nullptr;
    }
  }
  return at;
}

CodePosition TestLetters(CodePosition at, LetterCounts& counts, int spare, int) {
  return TestLettersBy(
      at, [&](PatternByte letter) { return static_cast<int>(counts[letter]); }, spare);
}

CodePosition TestLetterCounts(CodePosition at, LetterCounts& counts, int spare, int) {
  return TestLetterCountsBy(
      at, [&](PatternByte letter) { return static_cast<int>(counts[letter]); }, spare);
}

// The first choice list answers for all the lists after it and the letter
// test that ends them: trying each list's letters in turn would cost the
// product of the lists' sizes.
CodePosition TakeChoices(CodePosition at, LetterCounts& counts, int spare, int alphabetSize) {
  return SolveChoiceLists(at - 1, counts, spare, alphabetSize);
}

// `at` is the position of an OP_RUN; returns the position of the byte that ends
// its pairs.
CodePosition MatchRun(CodePosition at, const LetterCode* stretch) {
  for (at += 2; !IsOpcode(*at); at += 2) {
    if (stretch[at[0]] != at[1]) return nullptr;
  }
  return at;
}

// `at` is after the run length; returns the position of the byte that ends the entries.
CodePosition MatchMixedRun(CodePosition at, const LetterCode* stretch) {
  while (!IsOpcode(*at)) {
    const PatternByte entry = *at++;
    if (!(entry & kChoiceEntry)) {
      if (stretch[entry] != *at++) return nullptr;
      continue;
    }
    const int listed = *at++;
    const bool found = std::memchr(at, stretch[entry & kChoicePositionMask], listed) != nullptr;
    at += listed;
    if (found == static_cast<bool>(entry & kNegatedChoice)) return nullptr;
  }
  return at;
}

// The byte after a run's entries; `at` is its opcode.
CodePosition SkipRun(CodePosition at) {
  const bool mixed = *at == OP_MIXED_RUN;
  for (at += 2; !IsOpcode(*at);) {
    if (mixed && (*at & kChoiceEntry)) {
      at += 2 + at[1];
    } else {
      at += 2;
    }
  }
  return at;
}

CodePosition SkipSequence(CodePosition at);

// An anagram part from its OP_ANAGRAM to the END that closes its owner.
CodePosition SkipAnagramPart(CodePosition at) {
  at += 2;
  while (*at == OP_GROUP || *at == OP_VAR_GROUP || *at == OP_STAR_GROUP) at = SkipGroup(at);
  while (*at == OP_CHOICE || *at == OP_NOT_CHOICE) at += 2 + at[1];
  if (*at == OP_LETTERS) {
    at += 2 + at[1];
  } else if (*at == OP_LETTER_COUNTS) {
    for (++at; !IsOpcode(*at); at += 2) {
    }
  }
  return at;
}

// An ordered part with its rests; returns the byte after its END.
CodePosition SkipSequence(CodePosition at) {
  int ends = 1;
  for (;;) {
    switch (*at) {
      case OP_END:
        ++at;
        if (--ends == 0) return at;
        break;
      case OP_RUN:
      case OP_MIXED_RUN: at = SkipRun(at); break;
      case OP_STAR:
      case OP_LAST_STAR:
        at += 2;
        ++ends;
        break;
      case OP_GROUP: at = SkipGroup(at); break;
      case OP_VAR_GROUP:
      case OP_STAR_GROUP:
        at = SkipGroup(at);
        ++ends;
        break;
      default: assert(false && "not an opcode of an ordered part"); return at + 1;
    }
  }
}

Positions Bit(int position) { return Positions{1} << position; }
// Positions `from` to `to`, both included; none when `from` is above `to`.
Positions Span(int from, int to) { return from > to ? 0 : (Bit(to) << 1) - Bit(from); }
int Lowest(Positions positions) { return __builtin_ctzll(positions); }

// An anagram part being laid out on a stretch: which of its letters its
// sub-patterns have taken so far, and the counts of the letters left for its
// letter tests. Stretches are at most 32 letters, so one bit each.
struct Layout {
  const LetterCode* stretch;
  int length = 0;
  std::uint64_t taken = 0;
  LetterCounts counts;
  // The part's letter test, when placements are given up as soon as the
  // letters left could not pass it; else null.
  CodePosition letterTest = nullptr;

  explicit Layout(const LetterCode* s) : stretch(s) { ClearLetterCounts(counts); }
  // The stretch grows by its letters up to `n`.
  void GrowTo(int n) {
    for (; length < n; ++length) ++counts[stretch[length]];
  }
  void Take(int start, int size, std::uint64_t bits) {
    taken |= bits;
    for (int i = start; i < start + size; ++i) --counts[stretch[i]];
  }
  void GiveBack(int start, int size, std::uint64_t bits) {
    taken &= ~bits;
    for (int i = start; i < start + size; ++i) ++counts[stretch[i]];
  }
};

// The letter test of the anagram part at `anagram` (its OP_ANAGRAM), if it
// places sub-patterns: after them come its choice lists, then at most one
// letter test. Null without one, or without shortcuts.
CodePosition FindLetterTest(CodePosition anagram, const MatchContext& context) {
  const CodeNote distance = context.Note(anagram);
  if (!context.shortcuts || distance == 0) return nullptr;
  CodePosition at = anagram + distance;
  while (*at == OP_CHOICE || *at == OP_NOT_CHOICE) at += 2 + at[1];
  return *at == OP_LETTERS || *at == OP_LETTER_COUNTS ? at : nullptr;
}

// Whether the letters that no sub-pattern has taken could still pass the
// letter test once the rest are placed. Placing them only takes letters away,
// which never helps, and lowers the spare by the extra letters they take,
// which may let elements stay unused: so the test runs on the letters left
// with the lowest spare the placements could leave. A spare of 0 or more
// stays so, and then every element is needed whatever its value. Skipping the
// choice lists only makes the test easier to pass.
bool LettersMayPass(Layout& layout, int spare, const MatchContext& context) {
  const int lowest = spare >= 0 ? 0 : spare - layout.length;
  return RunLetterTest(layout.letterTest, layout.counts, lowest, context.alphabetSize) != nullptr;
}

// Whether the sub-pattern whose code runs from `at` to `next` is followed by
// one with the same code. Stops at the first difference, so it never reads
// past the code: the sub-pattern holds no STOP.
bool SameCodeFollows(CodePosition at, CodePosition next) {
  for (CodePosition a = at, b = next; a != next; ++a, ++b) {
    if (*a != *b) return false;
  }
  return true;
}

bool IsGroup(PatternByte op) { return op == OP_GROUP || op == OP_VAR_GROUP || op == OP_STAR_GROUP; }

// The matcher for one word: positions are counted from its first letter.
class WordMatcher {
 public:
  WordMatcher(const LetterCode* word, int length, const MatchContext& context)
      : word_(word), length_(length), context_(context) {
    // Answers kept for another word would be wrong for this one.
    if (context.memo && context.notes && context.memo->Word() == word) memo_ = context.memo;
    bitwise_ = memo_ && context.shortcuts;
  }

  CodePosition Ordered(CodePosition at, Positions from, int lowestEnd, int highest, Positions& ends, bool& variable);
  CodePosition AnagramMatches(CodePosition anagram, int start, int end);

 private:
  void Step(int steps = 1) const {
    if (context_.work) *context_.work += steps;
  }
  int GroupNumber(CodePosition header) const {
    return context_.notes ? static_cast<int>(context_.Note(header) >> kGroupNumberShift) : -1;
  }
  CodePosition GroupEnd(CodePosition header) const {
    const CodeNote size = context_.Note(header) & kGroupSizeMask;
    return size ? header + size : SkipGroup(header);
  }

  Positions Ends(CodePosition header, int start);
  Positions WorkOutEnds(CodePosition header, int start);
  Positions LaterEnds(CodePosition header, int start);
  Positions EndsFrom(CodePosition header, Positions starts, bool fromLowest, int highest);
  Positions FixedEndsFrom(CodePosition header, Positions starts, bool fromLowest, int highest);
  Positions RunStarts(CodePosition run, Positions starts) const;
  Positions AnagramEnds(CodePosition anagram, int start, Positions candidates);
  bool PlainTestPasses(CodePosition test, int start, int end, int spare) const;
  CodePosition PlaceElements(CodePosition at, Layout& layout, int spare, int limit);
  CodePosition PlaceNestedGroup(CodePosition at, Layout& layout, int spare, int limit);

  const LetterCode* word_;
  int length_;
  const MatchContext& context_;
  MatchMemo* memo_ = nullptr;
  // Runs and letter tests read all positions at once from the memo's
  // letter positions.
  bool bitwise_ = false;
};

// `at` is the first opcode of an ordered part; `from`, the positions it may
// start at. Returns the byte after the part's END, or null once no position
// is left. `ends` gets the positions it can end at, none beyond `highest`,
// and, if it has something variable, none that could not lead to an end from
// `lowestEnd` on; `variable`, whether it has a `*` or a variable sub-pattern
// at its own level: one that has not takes its fixed length, whatever
// stretch it is in.
CodePosition WordMatcher::Ordered(CodePosition at, Positions from, int lowestEnd, int highest, Positions& ends,
                                  bool& variable) {
  Positions positions = from & Span(0, highest);
  int rests = 0;
  variable = false;
  // Whether `positions` holds every position from its lowest on but those
  // too close to `highest` for the rest of the level, as a `*` leaves it.
  bool fromLowest = false;
  if (!positions) return nullptr;
  for (;;) {
    const CodePosition op = at;
    switch (*at) {
      case OP_END:
        ++at;
        if (rests == 0) {
          ends = positions;
          return at;
        }
        --rests;
        continue;
      case OP_RUN:
      case OP_MIXED_RUN: {
        const int runLength = at[1];
        positions &= Span(0, highest - runLength);
        if (positions) positions = RunStarts(op, positions) << runLength;
        at = SkipRun(op);
        // Wildcards alone test nothing.
        fromLowest = fromLowest && at == op + 2;
        break;
      }
      case OP_STAR:
      case OP_LAST_STAR: {
        // The rest of the level takes at least its fixed length; after the
        // last `*` it takes exactly that, so only the positions that far
        // before an end can lead to one.
        const int rest = at[1];
        const int lowest = *op == OP_LAST_STAR ? std::max(Lowest(positions), lowestEnd - rest) : Lowest(positions);
        positions = Span(lowest, highest - rest);
        // After the last `*` they are few: each is tried on its own.
        fromLowest = *op == OP_STAR;
        at += 2;
        ++rests;
        variable = true;
        break;
      }
      case OP_GROUP:
        positions = FixedEndsFrom(op, positions, fromLowest, highest);
        fromLowest = false;
        at = GroupEnd(op);
        break;
      case OP_VAR_GROUP:
      case OP_STAR_GROUP:
        positions = EndsFrom(op, positions, fromLowest, highest);
        fromLowest = false;
        at = GroupEnd(op);
        ++rests;
        variable = true;
        break;
      default: assert(false && "not an opcode of an ordered part"); return nullptr;
    }
    Step();
    if (!positions) return nullptr;
  }
}

// The starts among `starts` where the run at `run` fits; every start leaves
// room for the whole run.
Positions WordMatcher::RunStarts(CodePosition run, Positions starts) const {
  if (!bitwise_) {
    Positions fit = 0;
    for (Positions left = starts; left; left &= left - 1) {
      const int start = Lowest(left);
      Step();
      const LetterCode* stretch = word_ + start;
      if (*run == OP_RUN ? MatchRun(run, stretch) != nullptr : MatchMixedRun(run + 2, stretch) != nullptr) {
        fit |= Bit(start);
      }
    }
    return fit;
  }
  // The letter at offset k of the run stands at start + k: shifting the
  // letter's positions down by k gives the starts it allows.
  CodePosition at = run + 2;
  if (*run == OP_RUN) {
    for (; starts && !IsOpcode(*at); at += 2) starts &= memo_->LetterAt(at[1]) >> at[0];
    return starts;
  }
  while (starts && !IsOpcode(*at)) {
    const PatternByte entry = *at++;
    if (!(entry & kChoiceEntry)) {
      starts &= memo_->LetterAt(*at++) >> entry;
      continue;
    }
    const int listed = *at++;
    Positions listedAt = 0;
    for (int i = 0; i < listed; ++i) listedAt |= memo_->LetterAt(at[i]);
    at += listed;
    // The word's other positions hold the letters not listed.
    if (entry & kNegatedChoice) listedAt = ~listedAt;
    starts &= listedAt >> (entry & kChoicePositionMask);
  }
  return starts;
}

// The ends of a fixed sub-pattern's matches from each of `starts`.
Positions WordMatcher::FixedEndsFrom(CodePosition header, Positions starts, bool fromLowest, int highest) {
  const int fixed = header[1];
  // Its ends from each start lie `fixed` after it: the union over every
  // start from the lowest on holds the ends of those in `starts`, and those
  // of the starts left out for lack of room cannot lead to an end of the
  // level.
  if (bitwise_ && fromLowest) {
    Step();
    return LaterEnds(header, Lowest(starts)) & Span(0, highest);
  }
  Positions ends = 0;
  for (Positions left = starts & Span(0, highest - fixed); left; left &= left - 1) {
    const int start = Lowest(left);
    Step();
    ends |= Ends(header, start) & Bit(start + fixed);
  }
  return ends;
}

// The ends of a variable sub-pattern's matches from any of `starts`.
Positions WordMatcher::EndsFrom(CodePosition header, Positions starts, bool fromLowest, int highest) {
  const Positions reach = Span(0, highest);
  // Every start from the lowest on, as a `*` before it leaves them: the
  // union the memo keeps for every start from there.
  if (bitwise_ && fromLowest) {
    Step();
    return LaterEnds(header, Lowest(starts)) & reach;
  }
  // Starts too close to `highest` for its fixed length lead nowhere.
  Positions ends = 0;
  for (Positions left = starts & Span(0, highest - header[1]); left; left &= left - 1) {
    Step();
    ends |= Ends(header, Lowest(left));
  }
  return ends & reach;
}

Positions WordMatcher::Ends(CodePosition header, int start) {
  if (!memo_) return WorkOutEnds(header, start);
  MatchMemo::Answers& answers = memo_->Of(GroupNumber(header));
  if (answers.Knows(start)) return answers.ends[start];
  const Positions ends = WorkOutEnds(header, start);
  answers.Keep(start, ends);
  return ends;
}

// The union of the ends from every start from `start` to the end of the word.
Positions WordMatcher::LaterEnds(CodePosition header, int start) {
  MatchMemo::Answers& answers = memo_->Of(GroupNumber(header));
  // From the first start whose union is known, or the end of the word, down.
  int from = start;
  while (from <= length_ && !answers.KnowsLater(from)) ++from;
  Positions ends = from <= length_ ? answers.laterEnds[from] : 0;
  while (from > start) {
    --from;
    if (answers.Knows(from)) {
      ends |= answers.ends[from];
    } else {
      const Positions found = WorkOutEnds(header, from);
      answers.Keep(from, found);
      ends |= found;
    }
    answers.KeepLater(from, ends);
  }
  return ends;
}

// A sub-pattern takes a stretch from `start`: its fixed length, and up to its
// extra limit more; its ordered part must take the whole stretch (or, when it
// has nothing variable, its own fixed length) and its anagram part must pass
// on it.
Positions WordMatcher::WorkOutEnds(CodePosition header, int start) {
  Step(kStepsToWorkOutAStart);
  const int fixed = header[1];
  const int lowest = start + fixed;
  if (lowest > length_) return 0;
  const int limit = *header == OP_GROUP ? 0 : context_.ExtraLimit(header);
  const int highest = std::min(lowest + limit, length_);
  Positions candidates = Span(lowest, highest);
  CodePosition at = header + 2;
  if (*at != OP_END && *at != OP_ANAGRAM) {
    Positions ends = 0;
    bool variable = false;
    at = Ordered(at, Bit(start), lowest, highest, ends, variable);
    if (!at) return 0;
    if (variable) candidates &= ends;
  }
  if (*at == OP_ANAGRAM && candidates) candidates = AnagramEnds(at, start, candidates);
  return candidates;
}

// Of the stretches from `start` to each of `candidates`, those the anagram
// part at `anagram` passes on.
Positions WordMatcher::AnagramEnds(CodePosition anagram, int start, Positions candidates) {
  const int elements = anagram[1];
  CodePosition first = anagram + 2;
  // Without sub-patterns or choice lists, a letter test alone, or nothing:
  // only wildcards, which any stretch passes.
  if (*first == OP_END) return candidates;
  if (*first == OP_LETTERS || *first == OP_LETTER_COUNTS) {
    Positions passed = 0;
    for (Positions left = candidates; left; left &= left - 1) {
      const int end = Lowest(left);
      Step();
      if (PlainTestPasses(first, start, end, end - start - elements)) passed |= Bit(end);
    }
    return passed;
  }
  Step(kStepsToCountLetters);
  Layout layout(word_ + start);
  layout.letterTest = FindLetterTest(anagram, context_);
  Positions passed = 0;
  for (Positions left = candidates; left; left &= left - 1) {
    const int end = Lowest(left);
    Step();
    layout.GrowTo(end - start);
    if (PlaceElements(first, layout, end - start - elements, end - start)) passed |= Bit(end);
  }
  return passed;
}

// The letter test at `test` on the letters from `start` to `end`.
bool WordMatcher::PlainTestPasses(CodePosition test, int start, int end, int spare) const {
  if (bitwise_) {
    const Positions stretch = Span(start, end - 1);
    auto count = [&](PatternByte letter) { return __builtin_popcountll(memo_->LetterAt(letter) & stretch); };
    return (*test == OP_LETTERS ? TestLettersBy(test + 1, count, spare) : TestLetterCountsBy(test + 1, count, spare)) !=
           nullptr;
  }
  auto count = [&](PatternByte letter) {
    int n = 0;
    for (int i = start; i < end; ++i) n += word_[i] == letter;
    return n;
  };
  return (*test == OP_LETTERS ? TestLettersBy(test + 1, count, spare) : TestLetterCountsBy(test + 1, count, spare)) !=
         nullptr;
}

// The whole word as an anagram part's stretch; the END that closes the part,
// or null.
CodePosition WordMatcher::AnagramMatches(CodePosition anagram, int start, int end) {
  Step(1 + kStepsToCountLetters);
  Layout layout(word_ + start);
  layout.GrowTo(end - start);
  layout.letterTest = FindLetterTest(anagram, context_);
  return PlaceElements(anagram + 2, layout, end - start - anagram[1], end - start);
}

// Places the nested sub-pattern at `at`, if any, then the rest of the part.
// Blocks end at or before `limit`. Returns the END that closes the part, or
// null.
CodePosition WordMatcher::PlaceElements(CodePosition at, Layout& layout, int spare, int limit) {
  switch (*at) {
    case OP_END: return at;
    case OP_GROUP:
    case OP_VAR_GROUP:
    case OP_STAR_GROUP: return PlaceNestedGroup(at, layout, spare, limit);
    case OP_CHOICE:
    case OP_NOT_CHOICE: Step(kChoiceListSteps); return RunLetterTest(at, layout.counts, spare, context_.alphabetSize);
    default: return RunLetterTest(at, layout.counts, spare, context_.alphabetSize);
  }
}

CodePosition WordMatcher::PlaceNestedGroup(CodePosition at, Layout& layout, int spare, int limit) {
  // Without it, a word that lacks a letter the test needs would try every
  // placement before failing.
  if (layout.letterTest && !LettersMayPass(layout, spare, context_)) return nullptr;
  const int fixed = at[1];
  const int base = static_cast<int>(layout.stretch - word_);
  const CodePosition after = GroupEnd(at);
  // Letters a variable sub-pattern takes beyond its fixed length come out of
  // the spare; while every element must be used it may not take more. Nor
  // may it take more than it can match on its own.
  int mostExtra = *at == OP_GROUP ? 0 : std::min(layout.length - fixed, context_.ExtraLimit(at));
  if (spare >= 0 && mostExtra > spare) mostExtra = spare;
  // Identical neighbours would try every order of the same blocks: the next
  // one is placed only left of this one.
  const bool sameFollows = IsGroup(*after) && SameCodeFollows(at, after);
  for (int extra = mostExtra; extra >= 0; --extra) {
    const int size = fixed + extra;
    // No block fits; the mask below would also be too wide to build.
    if (size > limit) continue;
    const std::uint64_t sizeBits = (std::uint64_t{1} << size) - 1;
    // An empty block takes no letters and reads none: every start gives the
    // same answer, and the rightmost leaves an identical neighbour most room.
    const int lowestStart = size == 0 ? limit : 0;
    for (int start = limit - size; start >= lowestStart; --start) {
      const std::uint64_t bits = sizeBits << start;
      if (layout.taken & bits) continue;
      Step();
      if (!(Ends(at, base + start) >> (base + start + size) & 1)) continue;
      layout.Take(start, size, bits);
      CodePosition end = PlaceElements(after, layout, spare - extra, sameFollows ? start : layout.length);
      layout.GiveBack(start, size, bits);
      if (end) return end;
    }
  }
  return nullptr;
}

}  // namespace

CodePosition SkipGroup(CodePosition header) {
  CodePosition at = header + 2;
  if (*at != OP_END && *at != OP_ANAGRAM) at = SkipSequence(at);
  if (*at == OP_ANAGRAM) at = SkipAnagramPart(at);
  return at + 1;
}

CodePosition MatchGroupBody(CodePosition body, const LetterCode* word, int length, int, const MatchContext& context) {
  assert(length <= kLongestStretch);
  WordMatcher matcher(word, length, context);
  CodePosition at = body;
  if (*at != OP_END && *at != OP_ANAGRAM) {
    Positions ends = 0;
    bool variable = false;
    at = matcher.Ordered(at, Bit(0), length, length, ends, variable);
    if (!at || (variable && !(ends >> length & 1))) return nullptr;
  }
  if (*at == OP_ANAGRAM) {
    at = matcher.AnagramMatches(at, 0, length);
    if (!at) return nullptr;
  }
  return at + 1;
}

CodePosition MatchRunEntry(CodePosition body, const LetterCode* word, int, int, const MatchContext&) {
  return MatchRun(body, word);
}

namespace {

// The letter counts of a whole word that no sub-pattern has marked.
void CountLetters(const LetterCode* word, LetterCounts& counts) {
  ClearLetterCounts(counts);
  for (; *word != kCodeWordEnd; ++word) ++counts[*word];
}

}  // namespace

// `body` is the OP_ANAGRAM of a pattern that is nothing but an anagram part
// with one letter test.
CodePosition QuickLetters(CodePosition body, const LetterCode* word, int length, int, const MatchContext& context) {
  LetterCounts counts;
  CountLetters(word, counts);
  return TestLetters(body + 3, counts, length - body[1], context.alphabetSize);
}

CodePosition QuickLetterCounts(CodePosition body, const LetterCode* word, int length, int,
                               const MatchContext& context) {
  LetterCounts counts;
  CountLetters(word, counts);
  return TestLetterCounts(body + 3, counts, length - body[1], context.alphabetSize);
}

}  // namespace lom
