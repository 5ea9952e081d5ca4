// PhraseWords: the words an answer of several words may be made of, for one
// search, in order of commonness (Commonness.h), commonest first; a word's
// place in that order is its index. What a phrase search tries is always a
// set of indices, so that each set of words is tried once, its rarest word
// the one of highest index.
//
// For an anagram (AnagramLetters) only the words whose letters fit the
// given ones are kept, wildcards spent on the letters beyond them; the
// words are also found by the sum of their letters' hashes, so that the
// last word of an answer, whose letters are then known, is looked up
// rather than sought. For any other pattern every word short enough is
// kept. Words holding a letter refused by --without are never kept, nor
// words of a length no run of the enumeration's counts adds up to.
//
// The words are cut into tiers by commonness, each twice the one before,
// never between two words of equal commonness: a search goes tier by tier,
// and the answers whose rarest word is in a tier all rank after those of
// the tiers before.
#ifndef LOM_SEARCH_PHRASEWORDS_H
#define LOM_SEARCH_PHRASEWORDS_H

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "search/AnagramLetters.h"
#include "search/Enumeration.h"
#include "search/WordStore.h"

namespace lom {

struct PhraseWord {
  WordId id = 0;
  std::uint32_t commonness = 0;
  std::uint32_t rank = 0;  // dictionary order
  std::uint32_t mask = 0;  // the letters it holds, as the store's masks
  int length = 0;
  const LetterCode* letters = nullptr;  // the store's row
  std::uint64_t hash = 0;               // LetterHash summed over its letters
};

// A number for each letter code whose sums tell multisets of letters apart.
std::uint64_t LetterHash(LetterCode code);

struct PhraseWordRules {
  const AnagramLetters* anagram = nullptr;  // null: every word up to `longest`
  int longest = qdx::kMaxWordLetters;       // letters of the whole answer
  std::uint32_t refusedMask = 0;            // --without's letters, as mask bits
  const bool* refused = nullptr;            // per letter code, when its bit is shared
  const Enumeration* enumeration = nullptr;
};

class PhraseWords {
 public:
  // The store must hold every length up to rules.longest.
  PhraseWords(const WordStore& store, const PhraseWordRules& rules);

  std::size_t Count() const { return words_.size(); }
  const PhraseWord& operator[](std::size_t index) const { return words_[index]; }
  // The indices, ascending, of the words whose letters hash to `hash`
  // (an anagram without `*` only).
  std::pair<const std::uint32_t*, const std::uint32_t*> WithHash(std::uint64_t hash) const;
  // The indices, ascending, of the words of `length` letters.
  const std::vector<std::uint32_t>& OfLength(int length) const { return byLength_[length]; }
  // The indices, ascending, of the words whose mask holds the bit (not for
  // an anagram without `*`).
  const std::vector<std::uint32_t>& Holding(int bit) const { return byBit_[bit]; }
  // The letter codes any of the words holds, ascending.
  const std::vector<LetterCode>& Letters() const { return letters_; }
  // Where each tier ends: tier k runs from TierEnds()[k - 1] (0 for the
  // first) to TierEnds()[k].
  const std::vector<std::size_t>& TierEnds() const { return tierEnds_; }

  static constexpr std::size_t kFirstTier = 256;

 private:
  std::vector<PhraseWord> words_;
  // The anagram's words by hash: their indices, ascending within one hash,
  // and an open-addressed table from each hash to its run of them.
  struct HashSlot {
    std::uint64_t hash = 0;
    std::uint32_t begin = 0;
    std::uint32_t end = 0;  // begin == end: an empty slot
  };
  std::vector<std::uint32_t> hashIndices_;
  std::vector<HashSlot> hashSlots_;
  std::vector<std::uint32_t> byLength_[qdx::kMaxSlots + 1];
  std::vector<LetterCode> letters_;
  std::vector<std::uint32_t> byBit_[32];
  std::vector<std::size_t> tierEnds_;
};

}  // namespace lom

#endif
