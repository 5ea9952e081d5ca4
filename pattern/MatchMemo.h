// MatchMemo: what the matcher has already answered for the word in hand.
//
// A `*` or a variable sub-pattern tries each share of the slack, and the rest
// of its level is matched again for each share; with several of them in a row,
// the same rest on the same letters is reached by a number of paths that grows
// with the power of the number of stars. An anagram part likewise tries each
// placement of its sub-patterns, matching the same sub-pattern on the same
// block again and again. Those answers depend only on the code position and
// the letters of the stretch, never on how the matcher got there, so the memo
// keeps them for the length of one word and bounds the work to the number of
// distinct (position, stretch) pairs.
//
// The table is a fixed, lossy cache: a newer answer may evict an older one,
// which costs time but never a wrong answer, since each entry keeps its whole
// key. Entries carry the word's generation, so starting a word is one
// increment rather than a clear.
#ifndef LOM_PATTERN_MATCHMEMO_H
#define LOM_PATTERN_MATCHMEMO_H

#include <cstdint>
#include <memory>

#include "dictionary/LetterCode.h"
#include "pattern/PatternCode.h"

namespace lom {

class MatchMemo {
 public:
  // The two kinds of call worth keeping; a rest is keyed by its slack, a
  // sub-pattern body by its length.
  enum class Call : std::uint32_t { kRest = 0, kGroupBody = 1 };

  struct Recall {
    bool known = false;
    const PatternByte* answer = nullptr;  // null when the call did not match
  };

  MatchMemo();

  // Forgets every answer. `code` and `word` are the starts of the pattern code
  // and the code word: keys are offsets from them.
  void StartWord(const PatternByte* code, const LetterCode* word);

  Recall Find(Call call, const PatternByte* at, const LetterCode* stretch, int size) const;
  void Store(Call call, const PatternByte* at, const LetterCode* stretch, int size, const PatternByte* answer);

 private:
  static constexpr int kIndexBits = 15;
  static constexpr std::uint32_t kGenerationLimit = 1u << 20;

  std::uint32_t Key(Call call, const PatternByte* at, const LetterCode* stretch, int size) const;
  static std::uint32_t Slot(std::uint32_t key) { return (key * 2654435761u) >> (32 - kIndexBits); }

  // Each entry: generation (20 bits), key (28 bits), answer (16 bits: 0 for
  // no match, else the code offset plus one).
  std::unique_ptr<std::uint64_t[]> entries_;
  std::uint32_t generation_ = 0;
  const PatternByte* code_ = nullptr;
  const LetterCode* word_ = nullptr;
};

}  // namespace lom

#endif
