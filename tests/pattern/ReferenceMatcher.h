// A deliberately slow, brute-force matcher used only by the tests.
//
// It parses a pattern into a small tree and decides a match by trying every
// way of cutting the word into pieces, so it can be trusted as a yardstick for
// the real (compiled) matcher on short words.
#pragma once

#include <string_view>
#include <vector>

namespace lom::test {

struct ReferenceAlphabet {
  unsigned char letterCode[256];  // 0..127 = letter code of that character; 255 = not a letter
  int alphabetSize;               // letter codes run 0 .. alphabetSize-1
};

enum class ReferenceResult { Match, NoMatch, Unsupported };

// Does `word` (a sequence of letter codes, each < alphabetSize) match `pattern`?
// minLetters/maxLetters are the user's length settings. Unsupported means the
// pattern is not valid syntax.
ReferenceResult ReferenceMatch(std::string_view pattern, const ReferenceAlphabet& alphabet,
                               const std::vector<unsigned char>& word, int minLetters = 1, int maxLetters = 32);

// The whole pattern's shortest and longest length (longest capped at 32).
// Returns false if the pattern is not valid syntax.
bool ReferenceLengths(std::string_view pattern, const ReferenceAlphabet& alphabet, int& minimum, int& maximum);

}  // namespace lom::test
