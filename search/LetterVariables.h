// LetterVariables: the digits 1 to 9 of a pattern read as letters whose
// value is not given, the same digit the same letter and different digits
// different letters ("1221" for abba, deed). The compiler gets each digit as
// any one letter; MatchFilter then tests the matches' letters at the digits'
// places.
//
// That test needs each digit's place in the word fixed, counted from its
// start or from its end. So a digit is taken only in the ordered part of the
// whole pattern, with no `*` or sub-pattern on one of its sides; a digit in
// a sub-pattern, a choice list or an anagram part, or between two of those
// variable elements, is refused rather than left to mean something else.
// An escaped digit (\1) keeps its ordinary meaning, as does 0.
#ifndef LOM_SEARCH_LETTERVARIABLES_H
#define LOM_SEARCH_LETTERVARIABLES_H

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/LetterCode.h"

namespace lom {

struct LetterVariable {
  int digit = 0;  // 1 to 9
  // Its place: from the word's start when fromStart, else that many letters
  // before its end (1 for the last letter).
  int place = 0;
  bool fromStart = true;
};

struct LetterVariables {
  std::string pattern;  // the digits as `.`, for the compiler
  std::vector<LetterVariable> variables;
  const char* error = nullptr;  // why the pattern's digits cannot be variables
};

// Finds the variables in a pattern, as the compiler will read it with the
// alphabet's letters.
LetterVariables FindLetterVariables(std::string_view pattern, const Alphabet& alphabet);

}  // namespace lom

#endif
