// Enumeration: the shape a solver's answer is given in, "(5,2,4)" for three
// words of five, two and four letters, "(5-4)" for a hyphenated one, "(3'1)"
// where an apostrophe splits it. The search keeps the matches whose display
// texts have that shape (MatchFilter); the pattern still applies to their
// letters alone, as it does without one.
#ifndef LOM_SEARCH_ENUMERATION_H
#define LOM_SEARCH_ENUMERATION_H

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/LetterCode.h"

namespace lom {

struct Enumeration {
  // The letters of each word in order; empty: any shape.
  std::vector<int> letters;
  // What comes between word i and word i + 1: ',' a space, '-' a hyphen,
  // '\'' an apostrophe.
  std::string breaks;

  bool Empty() const { return letters.empty(); }
  int TotalLetters() const;
  // Whether a display text (Windows-1252) has this shape. Letters are the
  // characters the alphabet gives a letter code; a run of spaces, hyphens
  // and apostrophes between two letters is one break, a space if it holds
  // one, else a hyphen if it holds one; other characters (a full stop, say)
  // neither count nor break.
  bool Fits(std::string_view text, const Alphabet& alphabet) const;
};

// Reads "5,2,4", "(5,2,4)", "5-4", "3'1" or "5"; false with `error` saying
// what is wrong, the enumeration then left empty.
bool ParseEnumeration(std::string_view text, Enumeration& enumeration, std::string& error);

}  // namespace lom

#endif
