// Reads the whole current dictionary (see DictionaryCheck.h).
#include "dictionary/DictionaryCheck.h"

#include <memory>

#include "dictionary/CurrentDictionary.h"
#include "pattern/MatchEngine.h"

namespace lom {

DictionaryCheckReport CheckCurrentDictionary() {
  DictionaryCheckReport report;
  report.checksum = DictionaryChecksum();
  // `*` takes every word, so each block is read to its end in a few calls.
  auto matcher = std::make_unique<MatchEngine>();
  matcher->Compile("*", CurrentDictionary().alphabet);
  WordReader reader(*matcher);
  const int slots = CurrentDictionary().slotCount;
  for (int length = 1; length < slots; ++length) {
    ++report.lengths;
    matcher->SetLength(length);
    WordReader::Result result = WordReader::Result::EndOfBlock;
    long words = 0;
    if (reader.SeekLength(length)) {
      for (;;) {
        result = reader.NextMatch();
        if (result == WordReader::Result::Matched) ++words;
        if (result == WordReader::Result::EndOfBlock || result == WordReader::Result::ReadFailed) break;
      }
    }
    report.words += words;
    if (reader.BlockDamage() != WordReader::Damage::None) {
      report.damaged.push_back({length, reader.BlockDamage(), reader.DescribeDamage()});
    }
  }
  return report;
}

}  // namespace lom
