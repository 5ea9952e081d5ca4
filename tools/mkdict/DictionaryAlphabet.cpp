// Builds the alphabet's tables from the character set's own notion of letter,
// case and base letter (dictionary/Windows1252.h), so the builder and the
// pattern side agree on what a letter is.
#include "tools/mkdict/DictionaryAlphabet.h"

#include "dictionary/Windows1252.h"

namespace lom {

DictionaryAlphabet::DictionaryAlphabet() {
  for (int c = 0; c < qdx::kSymbolCount; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    contained_[c] = !IsControl1252(byte);
    letterCodes_[c] = -1;
    canonical_[c] = byte;
  }
  // a-z first, then the other base letters in the order of their bytes.
  bool isBase[qdx::kSymbolCount] = {};
  for (int c = 0; c < qdx::kSymbolCount; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsLetter1252(byte)) isBase[BaseLetter1252(byte)] = true;
  }
  std::int16_t baseCodes[qdx::kSymbolCount];
  for (auto& code : baseCodes) code = -1;
  for (int c = 'a'; c <= 'z'; ++c) baseCodes[c] = static_cast<std::int16_t>(letterCodeCount_++);
  for (int c = 0; c < qdx::kSymbolCount; ++c) {
    if (isBase[c] && !(c >= 'a' && c <= 'z')) baseCodes[c] = static_cast<std::int16_t>(letterCodeCount_++);
  }
  for (int c = 0; c < qdx::kSymbolCount; ++c) {
    const auto byte = static_cast<unsigned char>(c);
    if (!IsLetter1252(byte)) continue;
    const unsigned char base = BaseLetter1252(byte);
    letterCodes_[c] = baseCodes[base];
    canonical_[c] = base;
  }
}

}  // namespace lom
