// DictionaryAlphabet: which Windows-1252 characters a dictionary built by
// lom-mkdict may hold, and the letter code and canonical character of each.
//
// Letters are matched without regard to case or accent, the way crossword
// grids write them: A-Z share the codes of a-z, and an accented letter shares
// the code of its base letter (é, È and ë are all e). Letters with no base
// letter (æ, ð, ø, þ, œ, ß, ƒ, ª, µ, º) have codes of their own, one per
// upper- and lower-case pair. a-z take codes 0 to 25 and those letters the
// codes after, in the order of their lower-case bytes. Every other printable
// character (apostrophe, hyphen, space, digits ...) may appear in a word but
// is not a letter; control characters may not appear at all.
#ifndef LOM_TOOLS_MKDICT_DICTIONARYALPHABET_H
#define LOM_TOOLS_MKDICT_DICTIONARYALPHABET_H

#include <cstdint>

#include "dictionary/QdxFormat.h"

namespace lom {

class DictionaryAlphabet {
 public:
  DictionaryAlphabet();

  // Whether a word may hold the character.
  bool Contains(unsigned char c) const { return contained_[c]; }
  bool IsLetter(unsigned char c) const { return letterCodes_[c] >= 0; }
  // The letter code, or -1 for a character that is not a letter.
  std::int16_t LetterCodeOf(unsigned char c) const { return letterCodes_[c]; }
  // The character that stands for the letter: its base letter in lower case.
  // Characters that are not letters stand for themselves.
  unsigned char CanonicalOf(unsigned char c) const { return canonical_[c]; }
  // The number of letter codes, which is both the alphabet size and the
  // anagram bound of the dictionary.
  int CountLetterCodes() const { return letterCodeCount_; }

 private:
  bool contained_[qdx::kSymbolCount];
  std::int16_t letterCodes_[qdx::kSymbolCount];
  unsigned char canonical_[qdx::kSymbolCount];
  int letterCodeCount_ = 0;
};

}  // namespace lom

#endif
