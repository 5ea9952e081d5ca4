// The texts a failed compile leaves in MatchEngine::ErrorText(). A text that
// names a limit is built from the constant the compiler checks, so the two
// cannot drift apart.
#ifndef LOM_PATTERN_PATTERNERRORS_H
#define LOM_PATTERN_PATTERNERRORS_H

#include <cstddef>

#include "pattern/MatchCost.h"
#include "pattern/PatternCompiler.h"

namespace lom::errors {

// A text built at compile time; it is used through Text(), one address for
// the whole program, so a message can be recognised by its pointer.
template <std::size_t N>
struct LimitText {
  char text[N] = {};
  constexpr const char* Text() const { return text; }
};

// prefix + the decimal number + suffix. The array is sized for any number, so
// the text ends at its first NUL.
template <std::size_t P, std::size_t S>
constexpr LimitText<P + S + 20> WithNumber(const char (&prefix)[P], long number, const char (&suffix)[S]) {
  LimitText<P + S + 20> result;
  std::size_t at = 0;
  for (std::size_t i = 0; i < P && prefix[i] != '\0'; ++i) result.text[at++] = prefix[i];
  char digits[20] = {};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number > 0);
  while (count > 0) result.text[at++] = digits[--count];
  for (std::size_t i = 0; i < S && suffix[i] != '\0'; ++i) result.text[at++] = suffix[i];
  return result;
}

inline constexpr long kMillion = 1000000;
static_assert(static_cast<long>(kMaxStepsPerWord) % kMillion == 0 &&
                  static_cast<long>(kMaxStepsPerSearch) % kMillion == 0,
              "the message counts steps in millions");
inline constexpr auto kPatternTooLongText =
    WithNumber("Pattern Syntax Error: pattern too long (limit is ", kPatternCodeSize, " bytes of code)");
inline constexpr auto kNestedTooDeeplyText =
    WithNumber("Pattern Syntax Error: subpatterns and * nested too deeply (limit is ", kMaxNesting, ")");
inline constexpr auto kTooManyChoicesText =
    WithNumber("Pattern Syntax Error: too many letters in choice list (limit is ", kMaxListedLetters, ")");
inline constexpr auto kTooManyElementsText =
    WithNumber("Pattern Syntax Error: too many elements in anagram part (limit is ", kMaxAnagramElements, ")");
inline constexpr auto kTooManyStepsText =
    WithNumber(WithNumber("Pattern Syntax Error: too many steps to match the pattern (limit is ",
                          static_cast<long>(kMaxStepsPerWord) / kMillion, " million steps a word, ")
                   .text,
               static_cast<long>(kMaxStepsPerSearch) / kMillion, " million a search)");
inline constexpr auto kTooManyLettersText =
    WithNumber("Pattern Syntax Error: pattern too long (limit is ", kMaxFixedLength, " letters)");
inline constexpr auto kTextTooLongText =
    WithNumber("Pattern Syntax Error: pattern too long (limit is ", kMaxPatternText, " characters)");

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
inline constexpr const char* kPatternTooLong = kPatternTooLongText.Text();
inline constexpr const char* kNestedTooDeeply = kNestedTooDeeplyText.Text();
inline constexpr const char* kTooManyChoices = kTooManyChoicesText.Text();
inline constexpr const char* kTooManyElements = kTooManyElementsText.Text();
// The fewest letters the pattern or one of its sub-patterns can match is kept
// in a data byte; a pattern that long matches no word.
inline constexpr const char* kTooManyLetters = kTooManyLettersText.Text();
// The text of a pattern, with `@` and `#` replaced; the expansion stops as
// soon as it would be longer.
inline constexpr const char* kTextTooLong = kTextTooLongText.Text();
// The matcher's steps for the worst word, and for a search of a typical
// dictionary (MatchCost.h).
inline constexpr const char* kTooManySteps = kTooManyStepsText.Text();

}  // namespace lom::errors

#endif
