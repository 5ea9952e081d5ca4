// QdxWriter: lays out the bytes of a QDX dictionary (see dictionary/QdxFormat.h)
// from a symbol table and the words of each slot.
//
// It is the bottom layer of lom-mkdict, and tests use it directly to make
// dictionaries no builder would write: odd or incomplete codes, 32-bit codes,
// damaged headers. It encodes what it is given and checks nothing; the
// builder validates the words and the table before calling it.
#ifndef LOM_TOOLS_MKDICT_QDXWRITER_H
#define LOM_TOOLS_MKDICT_QDXWRITER_H

#include <cstddef>
#include <string>
#include <vector>

#include "dictionary/QdxFormat.h"
#include "tools/mkdict/PackedWords.h"

namespace lom {

struct QdxContents {
  std::string description;  // Windows-1252; up to 80 bytes are stored, NUL-ended when shorter
  int slotCount = 0;        // 1..32 in a valid file; more are written as empty slots
  int alphabetSize = 0;
  int anagramBound = 0;
  qdx::SymbolRecord records[qdx::kSymbolCount];
  // Slot L holds the words of L letters, as Windows-1252 bytes; slot 0 and the
  // slots from slotCount up are not written.
  std::vector<std::string> words[qdx::kMaxSlots];
};

// The bytes of the file, without a checksum record. Every byte of every word
// must have a code.
std::string EncodeQdx(const QdxContents& contents);

// The same with the words of `words` in place of contents.words, which is
// not read. The string is made its final size at once, with `spare` bytes
// of room after it: a dictionary is built with the words in memory, and
// must not need twice its own size again while its string grows.
std::string EncodeQdx(const QdxContents& contents, const PackedWords& words, std::size_t spare);

}  // namespace lom

#endif
