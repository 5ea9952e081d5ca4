// AnagramLetters: a pattern that is an anagram part alone (`;dormitory`,
// `;tac.`, `;act*`) read as the letters it gives to share out, which is all
// a search for answers of several words needs of it: the counts of each
// letter, the wildcards that stand for any letter, and whether a `*` lets
// the answer hold letters beyond them. Letters are the alphabet's codes, so
// they compare as the pattern compares them (é as e where the alphabet says
// so). Any other pattern is no such set of letters and is matched as it is.
#ifndef LOM_SEARCH_ANAGRAMLETTERS_H
#define LOM_SEARCH_ANAGRAMLETTERS_H

#include <cstdint>
#include <string_view>

#include "dictionary/LetterCode.h"

namespace lom {

struct AnagramLetters {
  // Per letter code (all below 128), how many times the letters give it.
  std::uint8_t counts[128] = {};
  int letters = 0;     // the sum of the counts
  int blanks = 0;      // wildcards: any one letter each
  bool extra = false;  // a `*`: any further letters
};

// Reads a pattern (Windows-1252, `@` and `#` replaced) that is `;` and then
// letters, wildcards and `*`s only; false for any other pattern, which the
// search then applies as a filter.
bool ReadAnagramLetters(std::string_view pattern, const Alphabet& alphabet, AnagramLetters& letters);

}  // namespace lom

#endif
