// Commonness: how common a word is, as one number that orders the words of
// every length together, lower for commoner words. Answers of several words
// are ranked by their rarest word's.
//
// A word's grade (WordStore::Grade: the level of the graded list it came
// from) says it where the dictionary keeps grades. Where it does not (grade
// 0), the word's place in its length's rows stands in for it: the
// dictionaries that come with the program store each length commonest
// first, and the place taken as a fraction of the length's rows compares
// across lengths, where the row itself would rank every short word above the
// long ones. Ungraded words rank after every graded one; words of one grade
// rank by that fraction too.
#ifndef LOM_SEARCH_COMMONNESS_H
#define LOM_SEARCH_COMMONNESS_H

#include <cstdint>

#include "search/WordStore.h"

namespace lom {

// The grade in the top 8 bits (255 for none), and under it the fraction of
// its length's rows before the word, in 24 bits: a grade holds thousands of
// words (the commonest alone some 4,000), and a search that went through a
// whole grade before it gave its first answers would give none for minutes
// to a pattern such as ;e* in three words. Within a grade the rows are in
// the order the lists gave them, which the fraction keeps.
inline std::uint32_t CommonnessKey(const WordStore& store, WordId id) {
  constexpr int kUngraded = 255;
  const int grade = store.Grade(id);
  const std::uint32_t top =
      grade > 0 ? static_cast<std::uint32_t>(grade < kUngraded ? grade : kUngraded - 1) : std::uint32_t{kUngraded};
  const int length = store.LengthOf(id);
  const std::uint64_t row = store.RowOf(id, length);
  return (top << 24) | static_cast<std::uint32_t>((row << 24) / store.Rows(length));
}

}  // namespace lom

#endif
