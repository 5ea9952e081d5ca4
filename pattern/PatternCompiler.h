// The pattern compiler: parses a pattern text against a dictionary's alphabet
// and writes its pattern code (PatternCode.h). MatchEngine::Compile runs it.
//
// The whole pattern is parsed as the body of a sub-pattern ended by a `)` the
// compiler appends. Each sub-pattern is an ordered part, parsed left to right
// into runs, choice lists, `*`s and nested sub-patterns, and an optional
// anagram part after `;`, read in three passes: its nested sub-patterns, its
// choice lists, then its letters, which become one sorted letter test.
#ifndef LOM_PATTERN_PATTERNCOMPILER_H
#define LOM_PATTERN_PATTERNCOMPILER_H

#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/LetterCode.h"
#include "dictionary/QdxFormat.h"
#include "pattern/MatchCost.h"
#include "pattern/PatternCode.h"

namespace lom {

struct CompiledPattern {
  const char* error = nullptr;  // null on success
  int fixedLength = 0;          // the pattern's fixed length
  int extraLength = 0;          // its extra length; 15000 and above means unbounded
  PatternByte lastOpcode = 0;   // the last counted opcode written
  int opcodeCount = 0;          // counted opcode writes
  // Each variable sub-pattern: the code position of its opcode, and its
  // extra length, the most letters it may take beyond its fixed length.
  std::vector<std::pair<int, int>> variableGroups;
  // Each anagram part with nested sub-patterns: the code position of its
  // OP_ANAGRAM, and that of the opcode after its sub-patterns.
  std::vector<std::pair<int, int>> anagramTests;
  // What matching it will cost, for each word length.
  MatchCost cost;
};

// The word lengths a search will read, from the user's settings: the cost of
// a pattern counts only the lengths both it and they allow.
struct LengthRange {
  int shortest = 1;
  int longest = kLongestWord;
};

// Whether the text is simplified (PatternSimplifier.h) before it is compiled.
// Tests and fuzzers compile patterns as written to check the simplifier.
enum class Simplification { kSimplify, kAsWritten };

// Writes the code of `text` into `code` (capacity bytes), ending it with
// OP_STOP on success. A text that does not compile as written is refused
// with its own error, unless the error is a limit that its simplified form
// keeps within.
CompiledPattern CompilePatternCode(std::string_view text, const Alphabet& alphabet, PatternByte* code, int capacity,
                                   Simplification simplification = Simplification::kSimplify,
                                   LengthRange searched = {});

// The extra length that stands for "any number of letters".
inline constexpr int kUnboundedExtra = 15000;
// How deeply sub-patterns and `*`s may nest below the whole pattern: the
// compiler and the matcher recurse once per level. Each sub-pattern is a
// level inside the one around it, and so is the rest of an ordered part after
// a `*` or a variable sub-pattern; stars side by side are one `*`.
inline constexpr int kMaxNesting = 100;
// Counts that the code keeps in a data byte.
inline constexpr int kMaxListedLetters = 239;
inline constexpr int kMaxAnagramElements = 239;
// Letters stand at run positions 0 to 239.
inline constexpr int kMaxRunPosition = 239;
// The longest stretch a search can hand the matcher: the longest length a
// search asks for, one per length slot of a dictionary.
inline constexpr int kLongestStretch = qdx::kMaxSlots;
// The capacity of the pattern code, in bytes.
inline constexpr int kPatternCodeSize = 32000;
// The most letters a pattern, or a sub-pattern, may need: every length the
// code holds (of a run, a sub-pattern, the rest after a `*`) is at most its
// fixed length, and is kept in a data byte.
inline constexpr int kMaxFixedLength = kLargestData;
// The longest pattern text the compiler reads, with `@` and `#` replaced:
// far beyond any pattern that compiles to code that fits, save those whose
// sub-patterns and stars fold away.
inline constexpr int kMaxPatternText = 1000000;

}  // namespace lom

#endif
