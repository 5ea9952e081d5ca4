// MatchMemo: what the matcher has already worked out for the word in hand.
//
// A sub-pattern is asked where its matches from a given start end by every
// position of the word that reaches it: by each position a `*` before it
// leaves open, by each start of the sub-pattern around it, by each placement
// of the anagram part it belongs to. The answer depends only on the
// sub-pattern and the start, never on who asks, so the memo keeps it for the
// length of one word: each sub-pattern is worked out at most once per start,
// and the work for a word is bounded by the number of sub-patterns times the
// word length. It keeps two more things per word: the union of a
// sub-pattern's ends over every start from a position on (what it can reach
// after a `*`), and, per letter, the positions where the word holds it, so
// that runs and letter tests look at all positions at once.
//
// Every answer is kept, none evicted. Each sub-pattern's answers carry the
// word's generation, so starting a word is one increment rather than a clear.
#ifndef LOM_PATTERN_MATCHMEMO_H
#define LOM_PATTERN_MATCHMEMO_H

#include <cstdint>
#include <vector>

#include "dictionary/LetterCode.h"
#include "pattern/PatternCode.h"

namespace lom {

// Positions of a word, bit i for position i: a word of up to 32 letters has
// positions 0 to 32.
using Positions = std::uint64_t;
inline constexpr int kMostPositions = 33;

class MatchMemo {
 public:
  // Room for the answers of `groups` sub-patterns.
  void Reserve(int groups);

  // Forgets every answer: `word` has `length` letters.
  void StartWord(const LetterCode* word, int length);

  const LetterCode* Word() const { return word_; }
  // The positions where the word holds `letter`.
  Positions LetterAt(int letter) const { return letterAt_[letter]; }

  // What is known of sub-pattern `group` for this word: the ends of its
  // matches from each start, and their union over every start from each on.
  // The reference stays good until the next StartWord.
  struct Answers {
    std::uint32_t generation = 0;
    Positions known = 0;
    Positions laterKnown = 0;
    Positions ends[kMostPositions];
    Positions laterEnds[kMostPositions];

    bool Knows(int start) const { return known >> start & 1; }
    bool KnowsLater(int start) const { return laterKnown >> start & 1; }
    void Keep(int start, Positions found) {
      known |= Positions{1} << start;
      ends[start] = found;
    }
    void KeepLater(int start, Positions found) {
      laterKnown |= Positions{1} << start;
      laterEnds[start] = found;
    }
  };
  Answers& Of(int group) {
    Answers& answers = answers_[static_cast<std::size_t>(group)];
    if (answers.generation != generation_) {
      answers.generation = generation_;
      answers.known = answers.laterKnown = 0;
    }
    return answers;
  }

 private:
  std::vector<Answers> answers_;
  std::uint32_t generation_ = 0;
  const LetterCode* word_ = nullptr;
  int length_ = 0;
  LetterCode letters_[kMostPositions] = {};
  // Indexed by letter code; the letter tests may name codes up to 255.
  Positions letterAt_[256] = {};
};

}  // namespace lom

#endif
