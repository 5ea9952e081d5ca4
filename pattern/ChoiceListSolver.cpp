// Choice lists as a bipartite matching: lists on one side, the stretch's
// letters (each as many times as it occurs) on the other. Augmenting paths,
// with the letters a failed search visited kept as dead until the matching
// next grows, so the work is bounded by (letters + 1) searches over the
// lists' letters present in the stretch: a few thousand steps at most.
#include "pattern/ChoiceListSolver.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dictionary/QdxFormat.h"
#include "pattern/PatternCompiler.h"

namespace lom {
namespace {

// Letter codes lie below the largest alphabet's size, so a set of them is two
// words; a code at or above it is never present and never joins a set. Not
// cleared when made: the solver holds one per list and is made for every
// stretch tested, so each set is cleared as it is filled.
struct LetterSet {
  std::uint64_t bits[2];

  static LetterSet None() { return LetterSet{{0, 0}}; }

  void Add(int letter) {
    if (letter < qdx::kMaxAlphabetSize) bits[letter >> 6] |= std::uint64_t{1} << (letter & 63);
  }
  bool Has(int letter) const { return letter < qdx::kMaxAlphabetSize && ((bits[letter >> 6] >> (letter & 63)) & 1); }
};

class ListMatching {
 public:
  // Letters from the alphabet's size on are never in a stretch: only the
  // lists that leave letters out read it.
  ListMatching(const LetterCounts& counts, int alphabetSize)
      : alphabetSize_(std::min(alphabetSize, qdx::kMaxAlphabetSize)) {
    std::memcpy(left_, counts, sizeof left_);
  }

  // Reads the lists from `at` (an opcode); returns the position of the first
  // opcode after them.
  const PatternByte* ReadLists(const PatternByte* at) {
    for (; *at == OP_CHOICE || *at == OP_NOT_CHOICE; at += 2 + at[1]) {
      LetterSet listed = LetterSet::None();
      for (int i = 0; i < at[1]; ++i) listed.Add(at[2 + i]);
      LetterSet& set = sets_[listCount_++];
      if (*at == OP_CHOICE) {
        set = listed;
      } else {
        // The alphabet's letters that are not listed.
        for (int word = 0; word < 2; ++word) {
          const int below = std::clamp(alphabetSize_ - 64 * word, 0, 64);
          const std::uint64_t alphabet = below == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << below) - 1;
          set.bits[word] = alphabet & ~listed.bits[word];
        }
      }
    }
    return at;
  }

  // Takes the letter test's letters; returns how many it could not have and
  // the position of the anagram part's END.
  const PatternByte* TakeTestLetters(const PatternByte* at, int& missing) {
    missing = 0;
    if (*at == OP_LETTERS) {
      const int letters = at[1];
      for (int i = 0; i < letters; ++i) Take(at[2 + i], 1, missing);
      return at + 2 + letters;
    }
    if (*at == OP_LETTER_COUNTS) {
      for (++at; !IsOpcode(*at); at += 2) Take(at[1], at[0], missing);
    }
    return at;
  }

  // Matches lists to the letters left while no more than `allowed` lists
  // stay unmatched; whether that held.
  bool MatchLists(int allowed) {
    FindPresent();
    // Only letters present are ever used.
    for (int word = 0; word < 2; ++word) {
      for (std::uint64_t bits = present_.bits[word]; bits; bits &= bits - 1)
        used_[word * 64 + __builtin_ctzll(bits)] = 0;
    }
    std::fill(assigned_, assigned_ + listCount_, kNone);
    int unmatched = 0;
    for (int list = 0; list < listCount_; ++list) {
      if (Augment(list)) {
        dead_ = LetterSet::None();
      } else if (++unmatched > allowed) {
        return false;
      }
    }
    return true;
  }

 private:
  static constexpr std::uint8_t kNone = 0xFF;

  // The letters with some left, sixteen counts at a time where the
  // processor can: the solver runs for every stretch an anagram part with
  // lists is tested on.
  void FindPresent() {
#if defined(__SSE2__)
    static_assert(qdx::kMaxAlphabetSize == 128, "eight vectors of counts");
    const __m128i zero = _mm_setzero_si128();
    for (int chunk = 0; chunk < 8; ++chunk) {
      const __m128i counts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left_ + 16 * chunk));
      const auto empty = static_cast<std::uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(counts, zero)));
      present_.bits[chunk / 4] |= (~empty & 0xFFFF) << (16 * (chunk % 4));
    }
#else
    for (int letter = 0; letter < qdx::kMaxAlphabetSize; ++letter) {
      if (left_[letter] > 0) present_.Add(letter);
    }
#endif
  }

  void Take(int letter, int need, int& missing) {
    if (letter >= qdx::kMaxAlphabetSize) {
      missing += need;
      return;
    }
    const int taken = std::min(need, static_cast<int>(left_[letter]));
    left_[letter] = static_cast<std::uint8_t>(left_[letter] - taken);
    missing += need - taken;
  }

  void Move(int list, int letter) {
    if (assigned_[list] == kNone) {
      matched_[matchedCount_++] = static_cast<std::uint8_t>(list);
    } else {
      --used_[assigned_[list]];
    }
    assigned_[list] = static_cast<std::uint8_t>(letter);
    ++used_[letter];
  }

  // Finds a letter for `list`, moving other lists along a path if need be.
  // Depth is bounded by the distinct letters present: each is visited once.
  bool Augment(int list) {
    const LetterSet& set = sets_[list];
    for (int word = 0; word < 2; ++word) {
      for (;;) {
        const std::uint64_t open = set.bits[word] & present_.bits[word] & ~dead_.bits[word];
        if (!open) break;
        const int letter = word * 64 + __builtin_ctzll(open);
        dead_.Add(letter);
        if (used_[letter] < left_[letter]) {
          Move(list, letter);
          return true;
        }
        for (int i = 0; i < matchedCount_; ++i) {
          const int other = matched_[i];
          if (assigned_[other] == letter && Augment(other)) {
            Move(list, letter);
            return true;
          }
        }
      }
    }
    return false;
  }

  int alphabetSize_;
  std::uint8_t left_[qdx::kMaxAlphabetSize];  // letters the test left for the lists
  std::uint8_t used_[qdx::kMaxAlphabetSize];  // lists matched to each letter
  LetterSet present_ = LetterSet::None();
  LetterSet dead_ = LetterSet::None();
  LetterSet sets_[kMaxAnagramElements];
  std::uint8_t assigned_[kMaxAnagramElements];
  std::uint8_t matched_[kMaxAnagramElements];  // the lists that hold a letter
  int listCount_ = 0;
  int matchedCount_ = 0;
};

}  // namespace

const PatternByte* SolveChoiceLists(const PatternByte* firstList, const LetterCounts& counts, int spare,
                                    int alphabetSize) {
  ListMatching matching(counts, alphabetSize);
  const PatternByte* test = matching.ReadLists(firstList);
  int missing = 0;
  const PatternByte* end = matching.TakeTestLetters(test, missing);
  const int allowed = spare < 0 ? -spare : 0;
  if (missing > allowed || !matching.MatchLists(allowed - missing)) return nullptr;
  return end;
}

}  // namespace lom
