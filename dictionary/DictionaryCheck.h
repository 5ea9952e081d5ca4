// Reads every block of a dictionary's file to its end, the way a search
// would, and gathers the state of the whole file: the words read, the lengths
// whose blocks cannot be read whole and why, what its checksum says, and
// whether its grade table, if it has one, is sound.
// `lom-find --check` reports it.
#ifndef LOM_DICTIONARY_DICTIONARYCHECK_H
#define LOM_DICTIONARY_DICTIONARYCHECK_H

#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryChecksum.h"
#include "dictionary/WordReader.h"

namespace lom {

struct DamagedLength {
  int length = 0;
  WordReader::Damage damage = WordReader::Damage::None;
  std::string text;  // the reader's description
};

struct DictionaryCheckReport {
  long words = 0;   // words read, those of damaged blocks up to their damage included
  int lengths = 0;  // the length slots read, 1 to N-1
  std::vector<DamagedLength> damaged;
  ChecksumState checksum = ChecksumState::None;
  GradeState grades = GradeState::None;

  bool Sound() const {
    return damaged.empty() && (checksum == ChecksumState::None || checksum == ChecksumState::Correct) &&
           grades != GradeState::Damaged;
  }
};

DictionaryCheckReport CheckDictionary(const Dictionary& dictionary);

}  // namespace lom

#endif
