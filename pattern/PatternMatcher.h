// The routines that run pattern code against a code word.
//
// MatchGroupBody is the general entry; MatchRun, QuickLetters and
// QuickLetterCounts are the quick entries the compiler chooses when the whole
// pattern is a single run or a single letter test, and they give the same
// answers as MatchGroupBody on that code. Everything works on the stack: no
// allocation per word. The routines may flip the top bit of code word bytes to
// mark letters a nested sub-pattern has taken, and restore them before they
// return.
#ifndef LOM_PATTERN_PATTERNMATCHER_H
#define LOM_PATTERN_PATTERNMATCHER_H

#include "dictionary/LetterCode.h"
#include "pattern/PatternCode.h"

namespace lom {

using CodePosition = const PatternByte*;

// A matcher entry: the code after the whole pattern's header, the code word,
// its length, the slack (length minus the pattern's fixed length) and the
// alphabet size. A position means a match; null means none.
using MatcherEntry = CodePosition (*)(CodePosition body, LetterCode* word, int length, int slack, int alphabetSize);

// A sub-pattern body on the stretch of `length` letters; the position after the
// sub-pattern's END, or null.
CodePosition MatchGroupBody(CodePosition body, LetterCode* stretch, int length, int slack, int alphabetSize);

// The quick entries.
CodePosition MatchRunEntry(CodePosition body, LetterCode* word, int length, int slack, int alphabetSize);
CodePosition QuickLetters(CodePosition body, LetterCode* word, int length, int slack, int alphabetSize);
CodePosition QuickLetterCounts(CodePosition body, LetterCode* word, int length, int slack, int alphabetSize);

}  // namespace lom

#endif
