// Runs pattern code (PatternCode.h) against a code word.
//
// The ordered part of a level is matched left to right; a `*` or a variable
// sub-pattern that is not the last variable element of its level tries each
// share of the slack, shortest first, and hands the rest of the level to a
// nested call, whose answer the memo keeps (MatchMemo.h). An anagram part first
// places its nested sub-patterns on free blocks of the stretch (rightmost
// first), taking their letters out of the letter counts, then runs its letter
// tests on the counts of the letters left through the LetterTests table.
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

// While spare is below 0, up to -spare elements may stay unused.
CodePosition TestLetters(CodePosition at, LetterCounts& counts, int spare, int) {
  const int letters = *at++;
  for (int i = 0; i < letters; ++i) {
    if (counts[at[i]] > 0) continue;
    if (spare >= 0) return nullptr;
    ++spare;
  }
  return at + letters;
}

CodePosition TestLetterCounts(CodePosition at, LetterCounts& counts, int spare, int) {
  for (; !IsOpcode(*at); at += 2) {
    const int need = at[0];
    const int have = counts[at[1]];
    if (need > have) {
      spare += need - have;
      if (spare > 0) return nullptr;
    }
  }
  return at;
}

// The first choice list answers for all the lists after it and the letter
// test that ends them: trying each list's letters in turn would cost the
// product of the lists' sizes.
CodePosition TakeChoices(CodePosition at, LetterCounts& counts, int spare, int alphabetSize) {
  return SolveChoiceLists(at - 1, counts, spare, alphabetSize);
}

CodePosition MatchSequence(CodePosition at, const LetterCode* stretch, int slack, bool isRest, const MatchContext& context);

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

// Calls the memo may already have answered for this stretch: with the code
// position, the rest's slack or the body's length fixes the answer. Kept out
// of line, so that patterns without a memo pay one test and no more.
__attribute__((noinline)) CodePosition RememberedRest(CodePosition at, const LetterCode* stretch, int slack,
                                                      const MatchContext& context) {
  const MatchMemo::Recall recall = context.memo->Find(MatchMemo::Call::kRest, at, stretch, slack);
  if (recall.known) return recall.answer;
  const CodePosition answer = MatchSequence(at, stretch, slack, true, context);
  context.memo->Store(MatchMemo::Call::kRest, at, stretch, slack, answer);
  return answer;
}

__attribute__((noinline)) CodePosition RememberedBlock(CodePosition body, const LetterCode* block, int length,
                                                       int extra, const MatchContext& context) {
  const MatchMemo::Recall recall = context.memo->Find(MatchMemo::Call::kGroupBody, body, block, length);
  if (recall.known) return recall.answer;
  const CodePosition answer = MatchGroupBody(body, block, length, extra, context);
  context.memo->Store(MatchMemo::Call::kGroupBody, body, block, length, answer);
  return answer;
}

// The rest of a level after a `*` or a variable sub-pattern that tries each share.
inline CodePosition MatchRest(CodePosition at, const LetterCode* stretch, int slack, const MatchContext& context) {
  if (context.memo) return RememberedRest(at, stretch, slack, context);
  return MatchSequence(at, stretch, slack, true, context);
}

// A sub-pattern body that many placements or shares may try on the same block.
inline CodePosition MatchBlock(CodePosition body, const LetterCode* block, int length, int extra,
                               const MatchContext& context) {
  if (context.memo) return RememberedBlock(body, block, length, extra, context);
  return MatchGroupBody(body, block, length, extra, context);
}

// An anagram part being laid out: which letters of its stretch its
// sub-patterns have taken so far, and the counts of the letters left for its
// letter tests. Stretches are at most 32 letters, so one bit each.
struct Layout {
  const LetterCode* stretch;
  int length;
  std::uint64_t taken = 0;
  LetterCounts counts;
  // The part's letter test, when placements are given up as soon as the
  // letters left could not pass it; else null.
  CodePosition letterTest = nullptr;

  Layout(const LetterCode* s, int n) : stretch(s), length(n) {
    ClearLetterCounts(counts);
    for (int i = 0; i < n; ++i) ++counts[s[i]];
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

// Places one nested sub-pattern of an anagram part, then the rest of the part.
// Blocks end at or before `limit`.
CodePosition MatchAnagramPart(CodePosition at, Layout& layout, int spare, int limit, const MatchContext& context);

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

CodePosition PlaceNestedGroup(CodePosition at, Layout& layout, int spare, int limit, const MatchContext& context) {
  // Without it, a word that lacks a letter the test needs would try every
  // placement before failing.
  if (layout.letterTest && !LettersMayPass(layout, spare, context)) return nullptr;
  const int fixed = at[1];
  CodePosition body = at + 2;
  // Letters a variable sub-pattern takes beyond its fixed length come out of
  // the spare; while every element must be used it may not take more. Nor
  // may it take more than it can match on its own.
  int mostExtra = *at == OP_GROUP ? 0 : std::min(layout.length - fixed, context.ExtraLimit(at));
  if (spare >= 0 && mostExtra > spare) mostExtra = spare;
  // Identical neighbours would try every order of the same blocks: the next
  // one is placed only left of this one.
  int sameFollows = -1;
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
      CodePosition after = MatchBlock(body, layout.stretch + start, size, extra, context);
      if (!after) continue;
      if (sameFollows < 0) sameFollows = SameCodeFollows(at, after);
      layout.Take(start, size, bits);
      CodePosition end = MatchAnagramPart(after, layout, spare - extra, sameFollows ? start : layout.length, context);
      layout.GiveBack(start, size, bits);
      if (end) return end;
    }
  }
  return nullptr;
}

CodePosition MatchAnagramPart(CodePosition at, Layout& layout, int spare, int limit, const MatchContext& context) {
  switch (*at) {
    case OP_END:
      return at;
    case OP_GROUP:
    case OP_VAR_GROUP:
    case OP_STAR_GROUP:
      return PlaceNestedGroup(at, layout, spare, limit, context);
    default:
      return RunLetterTest(at, layout.counts, spare, context.alphabetSize);
  }
}

// A variable sub-pattern: each share of the slack in turn, and the rest of the
// level takes what is left. When nothing variable follows it in its level, the
// rest takes exactly its own letters, so only the share of all the slack can
// match: trying the others too would, for sub-patterns nested deep inside one
// another, try every share at every depth.
CodePosition MatchVariableGroup(CodePosition at, const LetterCode* stretch, int slack, const MatchContext& context) {
  const bool takesAll = context.TakesAllSlack(at - 1);
  const int mostExtra = context.ExtraLimit(at - 1);
  const int fixed = *at++;
  if (takesAll) {
    if (slack > mostExtra) return nullptr;
    at = MatchGroupBody(at, stretch, fixed + slack, slack, context);
    return at ? MatchSequence(at, stretch + fixed + slack, 0, true, context) : nullptr;
  }
  for (int extra = 0; extra <= slack && extra <= mostExtra; ++extra) {
    CodePosition after = MatchBlock(at, stretch, fixed + extra, extra, context);
    if (!after) continue;
    if (CodePosition end = MatchRest(after, stretch + fixed + extra, slack - extra, context)) {
      return end;
    }
  }
  return nullptr;
}

// `isRest`: this is the rest of a level after a `*` or a variable sub-pattern,
// which must take exactly the letters left to it. An ordered part as a whole
// does not test its leftover slack: a group whose ordered part holds only empty
// sub-patterns takes its length from its anagram part.
CodePosition MatchSequence(CodePosition at, const LetterCode* stretch, int slack, bool isRest, const MatchContext& context) {
  int w = 0;
  for (;;) {
    switch (*at++) {
      case OP_END:
        return isRest && slack != 0 ? nullptr : at;
      case OP_RUN: {
        const int runLength = *at;
        at = MatchRun(at - 1, stretch + w);
        if (!at) return nullptr;
        w += runLength;
        break;
      }
      case OP_MIXED_RUN: {
        const int runLength = *at++;
        at = MatchMixedRun(at, stretch + w);
        if (!at) return nullptr;
        w += runLength;
        break;
      }
      case OP_LAST_STAR:
        at = MatchSequence(at + 1, stretch + w + slack, 0, true, context);
        if (!at) return nullptr;
        slack = 0;
        break;
      case OP_STAR: {
        ++at;
        CodePosition end = nullptr;
        for (int share = 0; share <= slack && !end; ++share) {
          end = MatchRest(at, stretch + w + share, slack - share, context);
        }
        if (!end) return nullptr;
        at = end;
        slack = 0;
        break;
      }
      case OP_GROUP: {
        const int fixed = *at++;
        at = MatchGroupBody(at, stretch + w, fixed, 0, context);
        if (!at) return nullptr;
        w += fixed;
        break;
      }
      case OP_STAR_GROUP: {
        if (slack > context.ExtraLimit(at - 1)) return nullptr;
        const int taken = *at++ + slack;
        at = MatchGroupBody(at, stretch + w, taken, slack, context);
        if (!at) return nullptr;
        at = MatchSequence(at, stretch + w + taken, 0, true, context);
        if (!at) return nullptr;
        slack = 0;
        break;
      }
      case OP_VAR_GROUP:
        at = MatchVariableGroup(at, stretch + w, slack, context);
        if (!at) return nullptr;
        slack = 0;
        break;
      default:
        break;
    }
  }
}

}  // namespace

CodePosition MatchGroupBody(CodePosition at, const LetterCode* stretch, int length, int slack, const MatchContext& context) {
  for (;;) {
    switch (*at) {
      case OP_END:
        return at + 1;
      case OP_ANAGRAM: {
        assert(length <= kLongestStretch);
        Layout layout(stretch, length);
        layout.letterTest = FindLetterTest(at, context);
        CodePosition end = MatchAnagramPart(at + 2, layout, length - at[1], length, context);
        return end ? end + 1 : nullptr;
      }
      default:
        at = MatchSequence(at, stretch, slack, false, context);
        if (!at) return nullptr;
    }
  }
}

CodePosition MatchRunEntry(CodePosition body, const LetterCode* word, int, int, const MatchContext&) { return MatchRun(body, word); }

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

CodePosition QuickLetterCounts(CodePosition body, const LetterCode* word, int length, int, const MatchContext& context) {
  LetterCounts counts;
  CountLetters(word, counts);
  return TestLetterCounts(body + 3, counts, length - body[1], context.alphabetSize);
}

}  // namespace lom
