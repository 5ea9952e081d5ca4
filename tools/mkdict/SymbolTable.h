// SymbolTable: the 256 symbol records of a dictionary lom-mkdict writes, and
// the check that the reader can decode a table.
//
// The records join the alphabet (letter codes, canonical characters) to the
// Huffman code of the symbols' frequencies. Every table is checked by running
// the reader's own decoding-tree construction on it, so a file the builder
// writes is one the reader will load.
#ifndef LOM_TOOLS_MKDICT_SYMBOLTABLE_H
#define LOM_TOOLS_MKDICT_SYMBOLTABLE_H

#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/QdxFormat.h"
#include "tools/mkdict/DictionaryAlphabet.h"

namespace lom {

// Fills `records` from the alphabet and the frequencies of the 256 symbols
// (symbol 0 counting word ends), then checks them. Symbol 0 always gets a
// code. False, with `error` set, when the table cannot be made or fails the check.
bool MakeSymbolTable(const DictionaryAlphabet& alphabet, const std::vector<std::uint64_t>& frequencies,
                     qdx::SymbolRecord (&records)[qdx::kSymbolCount], std::string& error);

// Whether the reader accepts the table: symbol 0 coded and not a letter,
// letter codes below 128, and a prefix code of at most 32-bit codes that its
// decoding tree can hold. False, with `error` set, when it does not.
bool CheckSymbolTable(const qdx::SymbolRecord (&records)[qdx::kSymbolCount], std::string& error);

}  // namespace lom

#endif
