// Reads an anagram part alone (see AnagramLetters.h).
#include "search/AnagramLetters.h"

namespace lom {
namespace {

// The characters with a meaning of their own in a pattern; with any of them
// after the `;` the anagram part places more than single letters.
bool IsStructure(char c) { return c == '[' || c == ']' || c == '(' || c == ')' || c == ';' || c == '\\'; }

}  // namespace

bool ReadAnagramLetters(std::string_view pattern, const Alphabet& alphabet, AnagramLetters& letters) {
  letters = AnagramLetters{};
  if (pattern.empty() || pattern[0] != ';') return false;
  for (const char c : pattern.substr(1)) {
    if (IsStructure(c)) return false;
    if (c == '*') {
      letters.extra = true;
      continue;
    }
    // Any character that is no letter of the dictionary is any one letter,
    // as the pattern compiler reads it.
    const LetterCode code = alphabet.letterCodes[static_cast<unsigned char>(c)];
    if (code == kNotALetter || code >= 128) {
      ++letters.blanks;
    } else {
      ++letters.counts[code];
      ++letters.letters;
    }
  }
  return letters.letters + letters.blanks > 0 || letters.extra;
}

}  // namespace lom
