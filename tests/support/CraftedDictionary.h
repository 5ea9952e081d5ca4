// Hand-made dictionaries for the reader's tests: explicit code tables, odd
// codes, and damage no builder would write.
#ifndef LOM_TESTS_SUPPORT_CRAFTEDDICTIONARY_H
#define LOM_TESTS_SUPPORT_CRAFTEDDICTIONARY_H

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tools/mkdict/QdxWriter.h"

namespace lom::test {

struct SymbolCode {
  unsigned char symbol;
  int length;
  std::uint32_t bits;
  int letterCode;  // negative: not a letter
};

// A table with the given codes; each symbol is its own canonical character.
// Alphabet size and anagram bound are one more than the largest letter code.
QdxContents CraftDictionary(std::initializer_list<SymbolCode> codes, int slotCount);

// Codes of 2, 3, 11 and 32 bits for a to e, which cross the 16-bit units of
// a block; slot 7 holds `wordCount` words mixing them.
QdxContents LongCodesDictionary(int wordCount);

// The dictionary every reader test knows: end = 0, a = 10, b = 11; slot 2
// holds "ab", whose block is the single unit 0x000D.
QdxContents WorkedExample();

// Writes bytes to a fresh file in the test's temporary directory.
std::string WriteTemporary(const std::string& bytes, const std::string& name);

// A length block assembled bit by bit: codes go in most significant bit
// first, 16-bit little-endian units filled from bit 0 up.
class BitStream {
 public:
  void Put(int length, std::uint32_t bits);
  // The code of each character of `text` (which must have one), from `contents`.
  void PutText(const QdxContents& contents, const std::string& text);
  // A word and its end-of-word code.
  void PutWord(const QdxContents& contents, const std::string& word);
  // The bytes, padded to whole units.
  std::string Bytes() const;

 private:
  std::string bytes_;
  long bitCount_ = 0;
};

// Appends a block to an encoded file and points the slot's offset at it.
void AppendBlock(std::string& file, int slot, const std::string& block);

// Byte positions of the fields in an encoded file of `slots` slots.
void PatchU16(std::string& bytes, long at, int value);
void PatchI32(std::string& bytes, long at, std::int32_t value);
long SymbolRecordAt(int slots, int symbol);

}  // namespace lom::test

#endif
