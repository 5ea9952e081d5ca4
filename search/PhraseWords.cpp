// The words of a phrase search (see PhraseWords.h).
#include "search/PhraseWords.h"

#include <algorithm>
#include <numeric>

#include "search/Commonness.h"

namespace lom {
namespace {

// Whether the word's letters fit the anagram's, those beyond them taken by
// its wildcards, or by its `*`.
bool FitsAnagram(const LetterCode* letters, int length, const AnagramLetters& anagram) {
  // With a `*` any letters beyond the anagram's are free, so only the longest word the store
  // allows limits a word.
  if (anagram.extra) return length <= qdx::kMaxWordLetters;
  // A word longer than the letters and wildcards together can never fit, so it is refused before
  // any counting.
  if (length > anagram.letters + anagram.blanks) return false;
  // Counts how many of each code the word has spent so far. Codes of 128 or more have no count and
  // always go to a wildcard.
  std::uint8_t used[128] = {};
  int beyond = 0;
  for (int i = 0; i < length; ++i) {
    const LetterCode c = letters[i];
    // Example: the anagram holds one 'a' and one wildcard, and the word is "aa". The first 'a'
    // takes the count, and the second spends the wildcard. A third 'a' would fail.
    if (c < 128 && used[c] < anagram.counts[c]) {
      ++used[c];
    } else if (++beyond > anagram.blanks) {
      return false;
    }
  }
  return true;
}

// Refuses the word if any of its letters is flagged; `refused` is indexed by letter code.
bool Refused(const LetterCode* letters, int length, const bool* refused) {
  for (int i = 0; i < length; ++i) {
    if (refused[letters[i]]) return true;
  }
  return false;
}

// The lengths a word may have within an answer of this shape: those of a
// run of its counts, since a dictionary entry may itself hold several words.
std::vector<bool> EnumeratedLengths(const Enumeration& enumeration) {
  // An empty enumeration allows every length. Otherwise only sums of consecutive counts are
  // allowed: counts 3,4 allow 3, 4 and 7.
  std::vector<bool> allowed(qdx::kMaxSlots + 1, enumeration.Empty());
  for (std::size_t first = 0; first < enumeration.letters.size(); ++first) {
    int sum = 0;
    for (std::size_t last = first; last < enumeration.letters.size(); ++last) {
      sum += enumeration.letters[last];
      if (sum <= qdx::kMaxSlots) allowed[sum] = true;
    }
  }
  return allowed;
}

}  // namespace

// The `+ 1` keeps code 0 from hashing to 0, which would leave it unseen in a word's sum.
std::uint64_t LetterHash(LetterCode code) {
  // splitmix64: any fixed, well-mixed value per code will do.
  std::uint64_t z = (code + 1) * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

PhraseWords::PhraseWords(const WordStore& store, const PhraseWordRules& rules) {
  const std::vector<bool> lengths =
      rules.enumeration ? EnumeratedLengths(*rules.enumeration) : std::vector<bool>(qdx::kMaxSlots + 1, true);
  const int longest = std::min(rules.longest, qdx::kMaxWordLetters);
  for (int length = 1; length <= longest; ++length) {
    // Lengths the enumeration rules out, and lengths without rows, are passed over whole.
    if (!lengths[length] || store.Rows(length) == 0) continue;
    const LengthBlock& block = store.Block(length);
    const WordId first = store.FirstId(length);
    for (std::uint32_t row = 0; row < block.Rows(); ++row) {
      const LetterCode* letters = block.Row(row);
      const std::uint32_t mask = block.Masks()[row];
      if (letters[0] == kReadFailedMark) continue;
      // The mask test settles most refusals at once. The per-letter test is for a mask bit that
      // refused letters share with others.
      if ((mask & rules.refusedMask) != 0) continue;
      if (rules.refused && Refused(letters, length, rules.refused)) continue;
      if (rules.anagram && !FitsAnagram(letters, length, *rules.anagram)) continue;
      PhraseWord word;
      word.id = first + row;
      word.rank = block.Ranks()[row];
      word.mask = mask;
      word.length = length;
      word.letters = letters;
      // The sum ignores letter order and wraps modulo 2^64, so anagrams of each other get the same
      // hash.
      for (int i = 0; i < length; ++i) word.hash += LetterHash(letters[i]);
      words_.push_back(word);
    }
  }
  for (PhraseWord& word : words_) word.commonness = CommonnessKey(store, word.id);
  std::sort(words_.begin(), words_.end(), [](const PhraseWord& a, const PhraseWord& b) {
    // Ties in commonness fall back to the id, so the order, and so every index, is the same from
    // run to run.
    return a.commonness != b.commonness ? a.commonness < b.commonness : a.id < b.id;
  });

  if (rules.anagram && !rules.anagram->extra) {
    std::vector<std::uint32_t> order(words_.size());
    std::iota(order.begin(), order.end(), 0u);
    // A stable sort keeps indices ascending within one hash, as WithHash promises.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return words_[a].hash < words_[b].hash; });
    hashIndices_ = std::move(order);
    std::size_t slots = 16;
    while (slots < 2 * hashIndices_.size()) slots *= 2;
    hashSlots_.resize(slots);
    for (std::size_t begin = 0; begin < hashIndices_.size();) {
      const std::uint64_t hash = words_[hashIndices_[begin]].hash;
      std::size_t end = begin + 1;
      while (end < hashIndices_.size() && words_[hashIndices_[end]].hash == hash) ++end;
      // Each distinct hash gets one slot, filled by linear probing. Its run always has begin <
      // end, so a filled slot never reads as empty.
      std::size_t slot = hash & (slots - 1);
      while (hashSlots_[slot].begin != hashSlots_[slot].end) slot = (slot + 1) & (slots - 1);
      hashSlots_[slot] = {hash, static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)};
      begin = end;
    }
  }
  bool held[128] = {};
  // The bit lists are built only when there is no hash table.
  const bool byBits = !rules.anagram || rules.anagram->extra;
  for (std::size_t index = 0; index < words_.size(); ++index) {
    const PhraseWord& word = words_[index];
    byLength_[word.length].push_back(static_cast<std::uint32_t>(index));
    for (int bit = 0; bit < 32 && byBits; ++bit) {
      if (word.mask >> bit & 1) byBit_[bit].push_back(static_cast<std::uint32_t>(index));
    }
    for (int i = 0; i < word.length; ++i) {
      if (word.letters[i] < 128) held[word.letters[i]] = true;
    }
  }
  for (int code = 0; code < 128; ++code) {
    if (held[code]) letters_.push_back(static_cast<LetterCode>(code));
  }

  std::size_t end = 0;
  // Tiers grow 256, 512, 1024 and so on. With 300 words the first ends at 256, or later if ties
  // run on, and the next ends at 300.
  for (std::size_t size = kFirstTier; end < words_.size(); size *= 2) {
    end = std::min(end + size, words_.size());
    while (end < words_.size() && words_[end].commonness == words_[end - 1].commonness) ++end;
    tierEnds_.push_back(end);
  }
}

std::pair<const std::uint32_t*, const std::uint32_t*> PhraseWords::WithHash(std::uint64_t hash) const {
  const std::uint32_t* base = hashIndices_.data();
  if (hashSlots_.empty()) return {base, base};
  const std::size_t mask = hashSlots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const HashSlot& s = hashSlots_[slot];
    // An empty slot ends the probe: the hash is held by no word.
    if (s.begin == s.end) return {base, base};
    if (s.hash == hash) return {base + s.begin, base + s.end};
  }
}

}  // namespace lom
