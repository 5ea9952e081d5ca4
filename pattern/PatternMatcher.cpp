// Runs pattern code (PatternCode.h) against a code word.
//
// The ordered part of a level is matched left to right; a `*` or a variable
// sub-pattern that is not the last variable element of its level tries each
// share of the slack, shortest first, and hands the rest of the level to a
// nested call. An anagram part first places its nested sub-patterns on unmarked
// blocks of the stretch (rightmost first), marking their letters, then runs its
// letter tests on the letter counts of the stretch; choice lists backtrack in
// continuation style through the LetterTests table.
#include "pattern/PatternMatcher.h"

#include <array>
#include <cstring>

namespace lom {
namespace {

using Counts = std::uint8_t[256];
// Letter codes lie below the taken mark; a constant size clears in a few stores.
constexpr std::size_t kLetterCodeCount = kTakenMark;
using LetterTest = CodePosition (*)(CodePosition at, Counts& counts, int spare, int alphabetSize);

CodePosition EndTests(CodePosition at, Counts&, int, int) { return at - 1; }
CodePosition TestLetters(CodePosition at, Counts& counts, int spare, int alphabetSize);
CodePosition TestLetterCounts(CodePosition at, Counts& counts, int spare, int alphabetSize);
CodePosition TakeChoice(CodePosition at, Counts& counts, int spare, int alphabetSize);
CodePosition TakeNotChoice(CodePosition at, Counts& counts, int spare, int alphabetSize);

constexpr std::array<LetterTest, 256> MakeLetterTests() {
  std::array<LetterTest, 256> tests{};
  for (auto& test : tests) test = EndTests;
  tests[OP_LETTERS] = TestLetters;
  tests[OP_LETTER_COUNTS] = TestLetterCounts;
  tests[OP_CHOICE] = TakeChoice;
  tests[OP_NOT_CHOICE] = TakeNotChoice;
  return tests;
}

// Indexed by opcode; `at` is the position after the opcode. Each test returns
// the position of the END that closes the anagram part, or null.
constexpr std::array<LetterTest, 256> LetterTests = MakeLetterTests();
static_assert(LetterTests.size() == 256, "one letter test per byte value");

CodePosition RunLetterTest(CodePosition opcode, Counts& counts, int spare, int alphabetSize) {
  return LetterTests[*opcode](opcode + 1, counts, spare, alphabetSize);
}

// While spare is below 0, up to -spare elements may stay unused.
CodePosition TestLetters(CodePosition at, Counts& counts, int spare, int) {
  const int letters = *at++;
  for (int i = 0; i < letters; ++i) {
    if (counts[at[i]] > 0) continue;
    if (spare >= 0) return nullptr;
    ++spare;
  }
  return at + letters;
}

CodePosition TestLetterCounts(CodePosition at, Counts& counts, int spare, int) {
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

CodePosition TakeChoice(CodePosition at, Counts& counts, int spare, int alphabetSize) {
  const int listed = *at;
  const PatternByte* letters = at + 1;
  CodePosition next = letters + listed;
  if (spare < 0) {
    if (CodePosition end = RunLetterTest(next, counts, spare + 1, alphabetSize)) return end;
  }
  for (int i = 0; i < listed; ++i) {
    std::uint8_t& count = counts[letters[i]];
    if (count == 0) continue;
    --count;
    CodePosition end = RunLetterTest(next, counts, spare, alphabetSize);
    ++count;
    if (end) return end;
  }
  return nullptr;
}

CodePosition TakeNotChoice(CodePosition at, Counts& counts, int spare, int alphabetSize) {
  const int listed = *at;
  const PatternByte* letters = at + 1;
  CodePosition next = letters + listed;
  if (spare < 0) {
    if (CodePosition end = RunLetterTest(next, counts, spare + 1, alphabetSize)) return end;
  }
  for (int letter = alphabetSize - 1; letter >= 0; --letter) {
    if (counts[letter] == 0 || std::memchr(letters, letter, listed)) continue;
    --counts[letter];
    CodePosition end = RunLetterTest(next, counts, spare, alphabetSize);
    ++counts[letter];
    if (end) return end;
  }
  return nullptr;
}

bool AnyTaken(const LetterCode* letters, int count) {
  for (int i = 0; i < count; ++i) {
    if (letters[i] & kTakenMark) return true;
  }
  return false;
}

void FlipTaken(LetterCode* letters, int count) {
  for (int i = 0; i < count; ++i) letters[i] ^= kTakenMark;
}

CodePosition MatchSequence(CodePosition at, LetterCode* stretch, int slack, bool isRest, int alphabetSize);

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

// Places one nested sub-pattern of an anagram part, then the rest of the part.
CodePosition MatchAnagramPart(CodePosition at, LetterCode* stretch, int length, int spare, int alphabetSize);

CodePosition PlaceNestedGroup(CodePosition at, LetterCode* stretch, int length, int spare, int alphabetSize) {
  const int fixed = at[1];
  CodePosition body = at + 2;
  // Letters a variable sub-pattern takes beyond its fixed length come out of
  // the spare; while every element must be used it may not take more.
  int mostExtra = *at == OP_GROUP ? 0 : length - fixed;
  if (spare >= 0 && mostExtra > spare) mostExtra = spare;
  for (int extra = mostExtra; extra >= 0; --extra) {
    const int taken = fixed + extra;
    for (int start = length - taken; start >= 0; --start) {
      LetterCode* block = stretch + start;
      if (AnyTaken(block, taken)) continue;
      CodePosition after = MatchGroupBody(body, block, taken, extra, alphabetSize);
      if (!after) continue;
      FlipTaken(block, taken);
      CodePosition end = MatchAnagramPart(after, stretch, length, spare - extra, alphabetSize);
      FlipTaken(block, taken);
      if (end) return end;
    }
  }
  return nullptr;
}

CodePosition MatchAnagramPart(CodePosition at, LetterCode* stretch, int length, int spare, int alphabetSize) {
  switch (*at) {
    case OP_END:
      return at;
    case OP_GROUP:
    case OP_VAR_GROUP:
    case OP_STAR_GROUP:
      return PlaceNestedGroup(at, stretch, length, spare, alphabetSize);
    default: {
      // Taken letters carry the top bit and so count out of the tests' way:
      // the tests read only the counts of letter codes, all below 128.
      Counts counts;
      std::memset(counts, 0, kLetterCodeCount);
      for (int i = 0; i < length; ++i) ++counts[stretch[i]];
      return RunLetterTest(at, counts, spare, alphabetSize);
    }
  }
}

// A variable sub-pattern that is not the last variable element of its level:
// each share of the slack in turn, and the rest of the level takes what is left.
CodePosition MatchVariableGroup(CodePosition at, LetterCode* stretch, int slack, int alphabetSize) {
  const int fixed = *at++;
  for (int extra = 0; extra <= slack; ++extra) {
    CodePosition after = MatchGroupBody(at, stretch, fixed + extra, extra, alphabetSize);
    if (!after) continue;
    if (CodePosition end = MatchSequence(after, stretch + fixed + extra, slack - extra, true, alphabetSize)) {
      return end;
    }
  }
  return nullptr;
}

// `isRest`: this is the rest of a level after a `*` or a variable sub-pattern,
// which must take exactly the letters left to it. An ordered part as a whole
// does not test its leftover slack: a group whose ordered part holds only empty
// sub-patterns takes its length from its anagram part.
CodePosition MatchSequence(CodePosition at, LetterCode* stretch, int slack, bool isRest, int alphabetSize) {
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
        at = MatchSequence(at + 1, stretch + w + slack, 0, true, alphabetSize);
        if (!at) return nullptr;
        slack = 0;
        break;
      case OP_STAR: {
        ++at;
        CodePosition end = nullptr;
        for (int share = 0; share <= slack && !end; ++share) {
          end = MatchSequence(at, stretch + w + share, slack - share, true, alphabetSize);
        }
        if (!end) return nullptr;
        at = end;
        slack = 0;
        break;
      }
      case OP_GROUP: {
        const int fixed = *at++;
        at = MatchGroupBody(at, stretch + w, fixed, 0, alphabetSize);
        if (!at) return nullptr;
        w += fixed;
        break;
      }
      case OP_STAR_GROUP: {
        const int taken = *at++ + slack;
        at = MatchGroupBody(at, stretch + w, taken, slack, alphabetSize);
        if (!at) return nullptr;
        at = MatchSequence(at, stretch + w + taken, 0, true, alphabetSize);
        if (!at) return nullptr;
        slack = 0;
        break;
      }
      case OP_VAR_GROUP:
        at = MatchVariableGroup(at, stretch + w, slack, alphabetSize);
        if (!at) return nullptr;
        slack = 0;
        break;
      default:
        break;
    }
  }
}

}  // namespace

CodePosition MatchGroupBody(CodePosition at, LetterCode* stretch, int length, int slack, int alphabetSize) {
  for (;;) {
    switch (*at) {
      case OP_END:
        return at + 1;
      case OP_ANAGRAM: {
        CodePosition end = MatchAnagramPart(at + 2, stretch, length, length - at[1], alphabetSize);
        return end ? end + 1 : nullptr;
      }
      default:
        at = MatchSequence(at, stretch, slack, false, alphabetSize);
        if (!at) return nullptr;
    }
  }
}

CodePosition MatchRunEntry(CodePosition body, LetterCode* word, int, int, int) { return MatchRun(body, word); }

namespace {

// The letter counts of a whole word that no sub-pattern has marked.
void CountLetters(const LetterCode* word, Counts& counts) {
  std::memset(counts, 0, kLetterCodeCount);
  for (; *word != kCodeWordEnd; ++word) ++counts[*word];
}

}  // namespace

// `body` is the OP_ANAGRAM of a pattern that is nothing but an anagram part
// with one letter test.
CodePosition QuickLetters(CodePosition body, LetterCode* word, int length, int, int alphabetSize) {
  Counts counts;
  CountLetters(word, counts);
  return TestLetters(body + 3, counts, length - body[1], alphabetSize);
}

CodePosition QuickLetterCounts(CodePosition body, LetterCode* word, int length, int, int alphabetSize) {
  Counts counts;
  CountLetters(word, counts);
  return TestLetterCounts(body + 3, counts, length - body[1], alphabetSize);
}

}  // namespace lom
