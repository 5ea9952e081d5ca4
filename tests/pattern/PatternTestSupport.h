// Alphabets and word helpers shared by the pattern tests.
#ifndef LOM_TESTS_PATTERN_PATTERNTESTSUPPORT_H
#define LOM_TESTS_PATTERN_PATTERNTESTSUPPORT_H

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/LetterCode.h"
#include "pattern/MatchEngine.h"

namespace lom::test {

// a..z as letter codes 0..25, A..Z sharing them; every other character is not a letter.
Alphabet LowerCaseAlphabet();
// The first `letters` lower-case letters as codes 0.., with their upper case sharing them.
Alphabet SmallAlphabet(int letters);

std::vector<LetterCode> ToCodeWord(std::string_view word, const Alphabet& alphabet);

// Whether the engine, compiled against `alphabet`, lists `word`: the word's
// length must be one the search reads, and MatchWord must accept it. Checks
// that the code word comes back unchanged.
bool EngineMatches(MatchEngine& engine, std::string_view word, const Alphabet& alphabet);
bool EngineMatchesCodeWord(MatchEngine& engine, std::vector<LetterCode> codeWord);

std::string DescribeCode(const MatchEngine& engine);

// `piece` written `times` times over: long and deeply nested patterns.
std::string Repeat(const std::string& piece, int times);

}  // namespace lom::test

#endif
