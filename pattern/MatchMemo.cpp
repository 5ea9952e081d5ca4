// MatchMemo: the generation stamps and the letter positions (see MatchMemo.h).
#include "pattern/MatchMemo.h"

namespace lom {

void MatchMemo::Reserve(int groups) {
  if (static_cast<int>(answers_.size()) < groups) answers_.resize(static_cast<std::size_t>(groups));
}

void MatchMemo::StartWord(const LetterCode* word, int length) {
  // Only the letters of the word before have positions to forget; its
  // buffer may hold the next word by now, so they were kept.
  for (int i = 0; i < length_; ++i) letterAt_[letters_[i]] = 0;
  word_ = word;
  length_ = length < kMostPositions ? length : kMostPositions - 1;
  for (int i = 0; i < length_; ++i) {
    letters_[i] = word[i];
    letterAt_[word[i]] |= Positions{1} << i;
  }
  if (++generation_ == 0) {
    // After 2^32 words every stamp could look fresh: start the count again.
    for (Answers& answers : answers_) answers.generation = 0;
    generation_ = 1;
  }
}

}  // namespace lom
