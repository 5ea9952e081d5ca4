// The current dictionary: the one QDX dictionary the process has open.
//
// LoadDictionary reads a file's header and symbol table into process-wide
// state and keeps it until another file is loaded; loading the name that is
// already loaded costs nothing. The reader (InputEngine) decodes its length
// blocks, the pattern compiler reads its alphabet, and the windows show its
// description and word counts. Everything runs on one thread.
//
// Anything a header says that the reader's tables cannot hold safely is refused
// like a short header: a slot count above 32, an alphabet size above 128 or an
// anagram bound above 256 (or either not above a letter code in use), a letter
// code from 128 up, a code longer than 32 bits, a symbol table that is not a
// prefix code or that overflows the decoding tree, and an end-of-word symbol
// that is uncoded or a letter.
#ifndef LOM_DICTIONARY_CURRENTDICTIONARY_H
#define LOM_DICTIONARY_CURRENTDICTIONARY_H

#include <cstdint>

#include "dictionary/DecodingTree.h"
#include "dictionary/LetterCode.h"
#include "dictionary/QdxFormat.h"

namespace lom {

// Why the last LoadDictionary left no dictionary loaded.
enum class LoadResult {
  Loaded,
  NoFileName,
  CannotOpen,
  NotADictionary,      // the magic is not "QDX0"
  ShortHeader,         // the file ends inside the header or the symbol table
  UnsupportedHeader,   // slot count, alphabet size, anagram bound or a letter code out of range
  BadSymbolTable,      // not a prefix code, too long a code, or too many nodes for the tree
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
bool DictionaryLoaded();
// The name given to the last LoadDictionary, or null.
const char* DictionaryFileName();
LoadResult DictionaryLoadResult();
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
