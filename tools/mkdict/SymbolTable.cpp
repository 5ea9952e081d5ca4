// Makes and checks symbol tables (see SymbolTable.h).
//
// A canonical code of up to 32 bits over at most 219 symbols (the 218
// characters the alphabet admits and the end mark) always fits the reader's
// 255 internal node numbers: within each code length the leaves come first
// and pair up, so at most 124 internal nodes have an internal child, and only
// those number children. The tree check should therefore never fail for a
// table made here; it stays as the guard that keeps builder and reader in step.
#include "tools/mkdict/SymbolTable.h"

#include <memory>

#include "dictionary/DecodingTree.h"
#include "tools/mkdict/HuffmanCode.h"

namespace lom {

bool MakeSymbolTable(const DictionaryAlphabet& alphabet, const std::vector<std::uint64_t>& frequencies,
                     qdx::SymbolRecord (&records)[qdx::kSymbolCount], std::string& error) {
  std::vector<std::uint64_t> counts(frequencies);
  counts.resize(qdx::kSymbolCount, 0);
  // Even a dictionary without words ends its (absent) blocks with symbol 0.
  if (counts[qdx::kEndOfWordSymbol] == 0) counts[qdx::kEndOfWordSymbol] = 1;

  std::vector<int> lengths;
  if (!ComputeCodeLengths(counts, qdx::kMaxCodeLength, lengths)) {
    error = "too many symbols for codes of " + std::to_string(qdx::kMaxCodeLength) + " bits";
    return false;
  }
  const std::vector<std::uint32_t> codes = AssignCanonicalCodes(lengths);
  for (int j = 0; j < qdx::kSymbolCount; ++j) {
    const auto c = static_cast<unsigned char>(j);
    qdx::SymbolRecord& record = records[j];
    record.character = alphabet.CanonicalOf(c);
    record.codeLength = static_cast<std::uint8_t>(lengths[j]);
    record.letterCode = alphabet.LetterCodeOf(c);
    record.codeBits = codes[j];
  }
  return CheckSymbolTable(records, error);
}

bool CheckSymbolTable(const qdx::SymbolRecord (&records)[qdx::kSymbolCount], std::string& error) {
  const qdx::SymbolRecord& end = records[qdx::kEndOfWordSymbol];
  if (end.codeLength == 0 || end.letterCode >= 0) {
    error = "the end-of-word symbol must have a code and must not be a letter";
    return false;
  }
  for (int j = 0; j < qdx::kSymbolCount; ++j) {
    if (records[j].letterCode >= qdx::kMaxAlphabetSize) {
      error = "letter code " + std::to_string(records[j].letterCode) + " of symbol " + std::to_string(j) +
              " is above " + std::to_string(qdx::kMaxAlphabetSize - 1);
      return false;
    }
  }
  auto tree = std::make_unique<DecodingTree>();
  switch (BuildDecodingTree(records, *tree)) {
    case TreeResult::Built: return true;
    case TreeResult::Overflow:
      error = "the code table needs more decoding-tree nodes than the reader has room for (" +
              std::to_string(DecodingTree::kNodeCount - DecodingTree::kRoot) + ")";
      return false;
    case TreeResult::NotPrefixCode: error = "the code table is not a prefix code"; return false;
    case TreeResult::CodeTooLong:
      error = "the code table has a code longer than " + std::to_string(qdx::kMaxCodeLength) + " bits";
      return false;
  }
  error = "the code table cannot be checked";
  return false;
}

}  // namespace lom
