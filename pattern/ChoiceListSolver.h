// The letter tests of an anagram part that holds choice lists.
//
// Each choice list (OP_CHOICE, OP_NOT_CHOICE) takes one letter of the
// stretch from its set, and the letter test after them takes its letters; all
// must be met from distinct letters, except that while the spare is below 0 up
// to -spare of the elements may stay unused. Trying every letter for every
// list costs the product of the lists' sizes when the answer is no, so this
// answers the question exactly in polynomial time instead: the letter test's
// own letters first (a list never does better with a letter the test needs),
// then the largest matching of lists to the letters left.
#ifndef LOM_PATTERN_CHOICELISTSOLVER_H
#define LOM_PATTERN_CHOICELISTSOLVER_H

#include <cstdint>

#include "pattern/PatternCode.h"

namespace lom {

// Counts per letter code.
using LetterCounts = std::uint8_t[256];

// `firstList` is the opcode of the anagram part's first choice list. Returns
// the position of the END that closes the anagram part, or null.
const PatternByte* SolveChoiceLists(const PatternByte* firstList, const LetterCounts& counts, int spare,
                                    int alphabetSize);

}  // namespace lom

#endif
