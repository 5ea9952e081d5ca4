// Scans the current dictionary with a compiled pattern exactly as a search
// does: every length of the pattern's range, batch by batch. Shared by the
// benchmarks that time whole searches.
#ifndef LOM_BENCH_DICTIONARYSCAN_H
#define LOM_BENCH_DICTIONARYSCAN_H

#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"
#include "search/NextPatternMatch.h"

namespace lom::bench {

// Returns the words examined; adds the matches to `matches`.
inline long ScanDictionary(MatchEngine& matcher, WordReader& reader, long& matches) {
  long words = 0;
  for (int length = matcher.LowestLength(); length <= matcher.HighestLength(); ++length) {
    if (!reader.SeekLength(length)) continue;
    matcher.SetLength(length);
    for (;;) {
      const WordReader::Result result = NextPatternMatch(reader, matcher);
      if (result == WordReader::Result::Matched) ++matches;
      if (result == WordReader::Result::EndOfBlock || result == WordReader::Result::ReadFailed) break;
    }
    words += reader.WordsRead();
  }
  return words;
}

}  // namespace lom::bench

#endif
