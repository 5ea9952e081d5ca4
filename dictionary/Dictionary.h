// A loaded QDX dictionary: its header and symbol table, read once and then
// shared, never changed, by everything that searches it or shows it.
//
// LoadDictionary reads a file's header and symbol table into a fresh
// Dictionary and hands it out only once every check has passed; a caller
// keeps it for as long as it searches it, and threads may share it freely,
// since nothing writes it. The reader (WordReader) decodes its length blocks,
// the pattern compiler reads its alphabet, and the windows show its
// description and word counts.
//
// Anything a header says that the reader's tables cannot hold safely is refused
// like a short header: a slot count above 32, an alphabet size above 128 or an
// anagram bound above 256 (or either not above a letter code in use), a letter
// code from 128 up, a code longer than 32 bits, a symbol table that is not a
// prefix code or that overflows the decoding tree, and an end-of-word symbol
// that is uncoded or a letter. So is a control character among the symbols or
// in the description: no dictionary this program writes holds one, and shown
// on a terminal it would be obeyed rather than printed.
//
// A Dictionary remembers which file it came from (DictionaryFile.h), so that
// its blocks are never read out of another file put in its place since. The
// checksum record (DictionaryChecksum.h) is verified at each load; a wrong one
// does not refuse the file, whose words can still be read, but is kept for the
// tools and windows to tell the user. So is the grade table
// (DictionaryGrades.h), read at every load, the cheap one included: a
// damaged table leaves every word ungraded.
#ifndef LOM_DICTIONARY_DICTIONARY_H
#define LOM_DICTIONARY_DICTIONARY_H

#include <cstdint>
#include <memory>
#include <string>

#include "dictionary/DecodingTree.h"
#include "dictionary/DictionaryChecksum.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/DictionaryGrades.h"
#include "dictionary/LetterCode.h"
#include "dictionary/QdxFormat.h"

namespace lom {

// Why LoadDictionary loaded no dictionary.
enum class LoadResult {
  Loaded,
  NoFileName,
  NoSuchFile,
  PermissionDenied,
  IsADirectory,
  NotARegularFile,    // a FIFO, a device or a socket
  CannotOpen,         // for another reason, in the load's error
  ReadFailed,         // reading the header failed, as the load's error says
  NotADictionary,     // the magic is not "QDX0"
  ShortHeader,        // the file ends inside the header or the symbol table
  UnsupportedHeader,  // slot count, alphabet size, anagram bound or a letter code out of range
  BadSymbolTable,     // not a prefix code, too long a code, or too many nodes for the tree
  ControlCharacter,   // a control character is a symbol, a letter, or in the description
};

const char* DescribeLoadResult(LoadResult result);

// A loaded dictionary. Entries of the per-slot tables at and beyond the slot
// count are 0.
struct Dictionary {
  std::string path;       // the name it was loaded from
  FileIdentity identity;  // the file read
  // What the checksum record says of the file, once verified.
  ChecksumState checksum = ChecksumState::None;
  bool checksumVerified = false;
  // Whether the file ends with a checksum record, and the CRC-32C it holds.
  bool hasRecord = false;
  std::uint32_t recordedCrc = 0;
  // Where each grade starts in each length, when the file has a sound table.
  GradeTable grades;
  GradeState gradeState = GradeState::None;

  int slotCount = 0;
  std::int32_t blockOffsets[qdx::kMaxSlots] = {};
  std::int32_t wordCounts[qdx::kMaxSlots] = {};
  char description[qdx::kDescriptionSize + 1] = {};  // always NUL-ended
  Alphabet alphabet = {};
  DecodingTree tree = {};
  char displayCharacters[256] = {};  // per letter code; '!' where the alphabet names none

  std::int32_t WordCount(int length) const { return length >= 0 && length < slotCount ? wordCounts[length] : 0; }
  LetterCode LetterCodeOf(unsigned char c) const { return alphabet.letterCodes[c]; }
  char DisplayCharacter(LetterCode code) const { return displayCharacters[code]; }
  // Whether the words have grades.
  bool Graded() const { return gradeState == GradeState::Sound; }
  // Whether the file at `path` is still the one this was read from.
  bool StillOnDisk() const;
};

// What LoadDictionary made of a file.
struct DictionaryLoad {
  std::string path;
  LoadResult result = LoadResult::NoFileName;
  int error = 0;                                 // the errno behind CannotOpen and ReadFailed, else 0
  std::shared_ptr<const Dictionary> dictionary;  // set exactly when Loaded

  bool Loaded() const { return result == LoadResult::Loaded; }
  // The result's text, with the system's reason where there is one.
  std::string Describe() const;
};

// Whether LoadDictionary reads the whole file to verify its checksum record,
// or only the record: a caller that will read none of the file's words (its
// words cached, WordStoreCache.h) need not pay for it.
enum class ChecksumCheck { Verify, RecordOnly };

// Reads the named file's header and symbol table, and verifies its checksum.
DictionaryLoad LoadDictionary(const std::string& path, ChecksumCheck check = ChecksumCheck::Verify);
// Reads the named file's header and symbol table into `dictionary` with the
// checks of LoadDictionary, the checksum apart: for lists of dictionaries,
// with their descriptions and counts.
LoadResult InspectDictionary(const char* fileName, Dictionary& dictionary);

// The summary the properties dialog and `lom-find --info` show.
struct DictionarySummary {
  long entries = 0;  // the sum of the positive word counts
  int shortest = 0;  // the shortest length with words, 0 when none has
  int longest = 0;   // the longest length with words
};
DictionarySummary SummarizeDictionary(const Dictionary& dictionary);

}  // namespace lom

#endif
