// The glue between the dictionary's reader, which knows nothing of patterns,
// and a compiled pattern: the pattern is the reader's word test. Inline, so the
// matcher is called straight from the reader's per-word loop.
#ifndef LOM_SEARCH_NEXTPATTERNMATCH_H
#define LOM_SEARCH_NEXTPATTERNMATCH_H

#include "dictionary/LetterCode.h"
#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"

namespace lom {

// Reads on to the next word of the seeked length that `matcher` accepts; the
// matcher must be compiled and set to that length.
inline WordReader::Result NextPatternMatch(WordReader& reader, MatchEngine& matcher) {
  return reader.NextMatch([&matcher](const LetterCode* codeWord) { return matcher.MatchWord(codeWord); });
}

}  // namespace lom

#endif
