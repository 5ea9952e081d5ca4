// The current dictionary: the one QDX dictionary the process has open.
//
// LoadDictionary reads a file's header and symbol table into process-wide
// state and keeps it until another file is loaded; loading the name that is
// already loaded costs nothing. The reader (WordReader) decodes its length
// blocks, the pattern compiler reads its alphabet, and the windows show its
// description and word counts. Everything runs on one thread.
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
// Loading a name again costs nothing only while it names the same file
// (DictionaryFile.h); a file replaced since is loaded afresh. The checksum
// record (DictionaryChecksum.h) is verified at each load; a wrong one does not
// refuse the file, whose words can still be read, but is kept for the tools
// and windows to tell the user.
#ifndef LOM_DICTIONARY_CURRENTDICTIONARY_H
#define LOM_DICTIONARY_CURRENTDICTIONARY_H

#include <cstdint>
#include <string>

#include "dictionary/DecodingTree.h"
#include "dictionary/DictionaryChecksum.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/LetterCode.h"
#include "dictionary/QdxFormat.h"

namespace lom {

// Why the last LoadDictionary left no dictionary loaded.
enum class LoadResult {
  Loaded,
  NoFileName,
  NoSuchFile,
  PermissionDenied,
  IsADirectory,
  NotARegularFile,     // a FIFO, a device or a socket
  CannotOpen,          // for another reason, in DictionaryLoadError()
  ReadFailed,          // reading the header failed, as DictionaryLoadError() says
  NotADictionary,      // the magic is not "QDX0"
  ShortHeader,         // the file ends inside the header or the symbol table
  UnsupportedHeader,   // slot count, alphabet size, anagram bound or a letter code out of range
  BadSymbolTable,      // not a prefix code, too long a code, or too many nodes for the tree
  ControlCharacter,    // a control character is a symbol, a letter, or in the description
};

const char* DescribeLoadResult(LoadResult result);

// The tables of a loaded dictionary. Entries of the per-slot tables at and
// beyond the slot count are 0.
struct Dictionary {
  int slotCount = 0;
  std::int32_t blockOffsets[qdx::kMaxSlots] = {};
  std::int32_t wordCounts[qdx::kMaxSlots] = {};
  char description[qdx::kDescriptionSize + 1] = {};  // always NUL-ended
  Alphabet alphabet = {};
  DecodingTree tree = {};
  char displayCharacters[256] = {};  // per letter code; '!' where the alphabet names none

  std::int32_t WordCount(int length) const {
    return length >= 0 && length < slotCount ? wordCounts[length] : 0;
  }
  LetterCode LetterCodeOf(unsigned char c) const { return alphabet.letterCodes[c]; }
  char DisplayCharacter(LetterCode code) const { return displayCharacters[code]; }
};

// Loads the named file as the current dictionary and returns whether it is
// loaded. A null name forgets the current dictionary. The name is recorded even
// when the load fails.
bool LoadDictionary(const char* fileName);
// Reads the named file's header and symbol table into `dictionary` with the
// checks of LoadDictionary, the checksum apart, and leaves the current
// dictionary alone: for lists of dictionaries, with their descriptions and
// counts.
LoadResult InspectDictionary(const char* fileName, Dictionary& dictionary);
bool DictionaryLoaded();
// The name given to the last LoadDictionary, or null.
const char* DictionaryFileName();
LoadResult DictionaryLoadResult();
// The errno behind CannotOpen and ReadFailed, else 0.
int DictionaryLoadError();
// The load result's text, with the system's reason where there is one.
std::string DescribeDictionaryLoad();
// What the loaded file's checksum record says of it.
ChecksumState DictionaryChecksum();
// The file the loaded dictionary was read from; the reader reads only this one.
const FileIdentity& DictionaryIdentity();
// The loaded dictionary's tables; read them only while DictionaryLoaded().
const Dictionary& CurrentDictionary();

// The summary the properties dialog and `lom-find --info` show.
struct DictionarySummary {
  long entries = 0;  // the sum of the positive word counts
  int shortest = 0;  // the shortest length with words, 0 when none has
  int longest = 0;   // the longest length with words
};
DictionarySummary SummarizeDictionary(const Dictionary& dictionary);

}  // namespace lom

#endif
