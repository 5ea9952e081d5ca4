// Scans a dictionary's file with a compiled pattern as searches did before
// the word store: every length of the pattern's range, decoded batch by batch
// and matched word by word. The benchmarks keep it as the measure the store
// is compared with.
#ifndef LOM_BENCH_DICTIONARYSCAN_H
#define LOM_BENCH_DICTIONARYSCAN_H

#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"

namespace lom::bench {

// Returns the words examined; adds the matches to `matches`.
inline long ScanDictionary(MatchEngine& matcher, WordReader& reader, long& matches) {
  long words = 0;
  for (int length = matcher.LowestLength(); length <= matcher.HighestLength(); ++length) {
    if (!reader.SeekLength(length)) continue;
    matcher.SetLength(length);
    for (;;) {
      const WordReader::Result result =
          reader.NextMatch([&matcher](const LetterCode* word) { return matcher.MatchWord(word); });
      if (result == WordReader::Result::Matched) ++matches;
      if (result == WordReader::Result::EndOfBlock || result == WordReader::Result::ReadFailed) break;
    }
    words += reader.WordsRead();
  }
  return words;
}

}  // namespace lom::bench

#endif
