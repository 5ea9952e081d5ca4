// The two shared types of the search: the letter code and the code word.
//
// A letter code names one letter of the current dictionary's alphabet (0 to
// 127); several characters may share one. A code word is a word written as its
// letter codes, one byte per letter, ended by kCodeWordEnd; characters that are
// not letters have no byte. The reader builds code words, the matcher tests them.
#ifndef LOM_DICTIONARY_LETTERCODE_H
#define LOM_DICTIONARY_LETTERCODE_H

#include <cstdint>

namespace lom {

using LetterCode = std::uint8_t;

// The letter code of a character that is not a letter.
inline constexpr LetterCode kNotALetter = 255;
inline constexpr std::uint8_t kCodeWordEnd = 255;
// The first byte of the code word after a read failure.
inline constexpr std::uint8_t kReadFailedMark = 254;

// What the pattern compiler and the matcher need of a dictionary's alphabet.
struct Alphabet {
  LetterCode letterCodes[256];  // per character (byte value); kNotALetter for non-letters
  int alphabetSize = 0;         // letter codes the matcher counts (at most 128)
  int anagramBound = 0;         // letter codes the compiler counts in an anagram part (at most 256)
};

}  // namespace lom

#endif
