/*
 * Builds the test alphabets, turns words into letter codes and runs a MatchEngine on one code
 * word. EngineMatches passes its word through ToCodeWord into EngineMatchesCodeWord, which rejects
 * lengths outside the engine's range, sets the length, appends the end marker and checks that
 * matching left the word as it was. DescribeCode disassembles the engine's code for failure
 * messages.
 */
#include "tests/pattern/PatternTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

#include "pattern/PatternDisassembler.h"

namespace lom::test {

Alphabet SmallAlphabet(int letters) {
  Alphabet alphabet;
  // Every character starts as not a letter; only the entries the loop sets become letters.
  std::memset(alphabet.letterCodes, kNotALetter, sizeof alphabet.letterCodes);
  for (int i = 0; i < letters; ++i) {
    alphabet.letterCodes['a' + i] = static_cast<LetterCode>(i);
    alphabet.letterCodes['A' + i] = static_cast<LetterCode>(i);
  }
  alphabet.alphabetSize = letters;
  alphabet.anagramBound = letters;
  return alphabet;
}

Alphabet LowerCaseAlphabet() { return SmallAlphabet(26); }

std::vector<LetterCode> ToCodeWord(std::string_view word, const Alphabet& alphabet) {
  std::vector<LetterCode> codes;
  for (char c : word) {
    // Casting through unsigned char keeps characters above 127 at indices 128 to 255 rather than
    // negative ones.
    const LetterCode code = alphabet.letterCodes[static_cast<unsigned char>(c)];
    // Characters that are not letters are dropped, so with LowerCaseAlphabet "a-B" gives {0, 1}.
    if (code != kNotALetter) codes.push_back(code);
  }
  return codes;
}

bool EngineMatchesCodeWord(MatchEngine& engine, std::vector<LetterCode> codeWord) {
  const int length = static_cast<int>(codeWord.size());
  // A length the search never reads cannot be listed, so it is rejected before SetLength is called
  // with it.
  if (length < engine.LowestLength() || length > engine.HighestLength()) return false;
  engine.SetLength(length);
  codeWord.push_back(kCodeWordEnd);
  // The copy is taken after the end marker is appended, so the check also covers the marker.
  const std::vector<LetterCode> before = codeWord;
  const bool matched = engine.MatchWord(codeWord.data());
  EXPECT_EQ(codeWord, before) << "the matcher left the code word changed, " << DescribeCode(engine);
  return matched;
}

bool EngineMatches(MatchEngine& engine, std::string_view word, const Alphabet& alphabet) {
  return EngineMatchesCodeWord(engine, ToCodeWord(word, alphabet));
}

std::string DescribeCode(const MatchEngine& engine) {
  return "code: " + DisassemblePattern(engine.PatternCode(), MatchEngine::kCodeSize);
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

}  // namespace lom::test
