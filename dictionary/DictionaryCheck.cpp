// Reads a whole dictionary (see DictionaryCheck.h).
#include "dictionary/DictionaryCheck.h"

namespace lom {

DictionaryCheckReport CheckDictionary(const Dictionary& dictionary) {
  DictionaryCheckReport report;
  report.checksum = dictionary.checksum;
  report.grades = dictionary.gradeState;
  // A test that takes every word, so each block is read to its end in a few calls.
  const auto everyWord = [](const LetterCode*) { return true; };
  WordReader reader(dictionary);
  const int slots = dictionary.slotCount;
  for (int length = 1; length < slots; ++length) {
    ++report.lengths;
    WordReader::Result result = WordReader::Result::EndOfBlock;
    long words = 0;
    if (reader.SeekLength(length)) {
      for (;;) {
        result = reader.NextMatch(everyWord);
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
