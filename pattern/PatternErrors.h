// The texts a failed compile leaves in MatchEngine::ErrorText().
#ifndef LOM_PATTERN_PATTERNERRORS_H
#define LOM_PATTERN_PATTERNERRORS_H

namespace lom::errors {

inline constexpr const char kNoError[] = "No Error";
inline constexpr const char kInvalidChoiceCharacters[] = "Pattern Syntax Error: invalid characters in  choice list";
inline constexpr const char kTooManyCharacters[] = "Pattern Syntax Error: too many characters in template";
inline constexpr const char kChoiceNotTerminated[] = "Pattern Syntax Error: choice list not terminated by ]";
inline constexpr const char kMoreThanOneSemicolon[] = "Pattern Syntax Error: more than one ; in pattern";
inline constexpr const char kSubpatternNotTerminated[] = "Pattern Syntax Error: subpattern not terminated by )";
inline constexpr const char kUnmatchedClose[] = "Pattern Syntax Error: subpattern terminator without matching (";
inline constexpr const char kUnmatchedChoiceClose[] = "Pattern Syntax Error: choice list terminator without matching [";

// Limits of the pattern code: its buffer, the matcher's stack, and the counts
// that must fit a data byte.
inline constexpr const char kPatternTooLong[] = "Pattern Syntax Error: pattern too long (limit is 32000 bytes of code)";
inline constexpr const char kNestedTooDeeply[] = "Pattern Syntax Error: subpatterns and * nested too deeply (limit is 100)";
inline constexpr const char kTooManyChoices[] = "Pattern Syntax Error: too many letters in choice list (limit is 239)";
inline constexpr const char kTooManyElements[] = "Pattern Syntax Error: too many elements in anagram part (limit is 239)";
// The work of placing an anagram part's sub-patterns grows with the power of
// their number and of the word length (PlacementCost.h).
inline constexpr const char kTooManyPlacements[] =
    "Pattern Syntax Error: too many ways to place subpatterns in anagram part "
    "(limit is 20 million tries a word, 300 million a search)";

}  // namespace lom::errors

#endif
