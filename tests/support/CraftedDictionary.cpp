/*
 * Builds dictionary contents by hand for the reader's tests, then turns encoded bytes into files
 * and edits them in place. CraftDictionary first gives each of the qdx::kSymbolCount symbols an
 * empty record (code length 0, letter code -1) and then lays the given codes over it.
 * WorkedExample and LongCodesDictionary start from that table and add words to one slot. BitStream
 * packs codes into 16-bit little-endian units, and PutWord ends each word with the code of symbol
 * 0. AppendBlock and the Patch helpers write little-endian numbers at byte positions of an encoded
 * file.
 */
#include "tests/support/CraftedDictionary.h"

#include <gtest/gtest.h>

#include <fstream>

namespace lom::test {

QdxContents CraftDictionary(std::initializer_list<SymbolCode> codes, int slotCount) {
  QdxContents contents;
  contents.description = "crafted";
  contents.slotCount = slotCount;
  int largest = -1;
  for (int j = 0; j < qdx::kSymbolCount; ++j) contents.records[j] = {static_cast<std::uint8_t>(j), 0, -1, 0};
  for (const SymbolCode& code : codes) {
    contents.records[code.symbol] = {code.symbol, static_cast<std::uint8_t>(code.length),
                                     static_cast<std::int16_t>(code.letterCode), code.bits};
    if (code.letterCode > largest) largest = code.letterCode;
  }
  // With no letter codes at all, largest stays -1 and both sizes come out as 0.
  contents.alphabetSize = largest + 1;
  contents.anagramBound = largest + 1;
  return contents;
}

QdxContents WorkedExample() {
  // Symbol 0 is the end of a word with the one-bit code 0. a (letter 0) is 10 and b (letter 1) is
  // 11. The slot count of 3 makes slot 2 the last, which fits the two-letter word.
  QdxContents contents = CraftDictionary({{0, 1, 0, -1}, {'a', 2, 2, 0}, {'b', 2, 3, 1}}, 3);
  contents.words[2] = {"ab"};
  return contents;
}

QdxContents LongCodesDictionary(int wordCount) {
  QdxContents contents = CraftDictionary({{0, 1, 0, -1},
                                          {'a', 2, 0b10, 0},
                                          {'b', 3, 0b110, 1},
                                          {'c', 11, 0b11100000000, 2},
                                          {'d', 32, 0xF0000000u, 3},
                                          {'e', 32, 0xF0000001u, 4}},
                                         8);
  const char* pieces[] = {"a", "b", "c", "d", "e"};
  for (int i = 0; i < wordCount; ++i) {
    std::string word;
    // The index steps by i % 5 + 1, so each word mixes the five codes differently. For example, i
    // = 0 gives the indexes 0,1,2,3,4,0,1, which is "abcdeab". When i % 5 is 4 the step is 5, so
    // all seven letters are the same.
    for (int k = 0; k < 7; ++k) word += pieces[(i * 7 + k * (i % 5 + 1)) % 5];
    contents.words[7].push_back(word);
  }
  return contents;
}

std::string WriteTemporary(const std::string& bytes, const std::string& name) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite and test names keep files from different tests apart. Parameterized tests put '/' in
  // those names, which would otherwise make a subdirectory.
  std::string tag = std::string(test->test_suite_name()) + "-" + test->name() + "-" + name;
  for (char& c : tag) {
    if (c == '/') c = '_';
  }
  const std::string path = ::testing::TempDir() + "lom-" + tag;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A failed write is reported, but the path is still returned.
  EXPECT_TRUE(out.good()) << path;
  return path;
}

void PatchU16(std::string& bytes, long at, int value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  // Low byte first: 0x1234 becomes 0x34, then 0x12.
  bytes[at + 1] = static_cast<char>(value >> 8 & 0xFF);
}

void PatchI32(std::string& bytes, long at, std::int32_t value) {
  // The value is cast to unsigned so that shifting a negative value is well defined; -1 becomes FF
  // FF FF FF.
  const auto u = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(u >> (8 * i) & 0xFF);
}

void BitStream::Put(int length, std::uint32_t bits) {
  for (int k = length - 1; k >= 0; --k, ++bitCount_) {
    const long unit = bitCount_ / 16;
    // The buffer grows by a whole 2-byte unit, so Bytes() is always padded to whole units.
    if (static_cast<long>(bytes_.size()) < 2 * unit + 2) bytes_.resize(2 * unit + 2, '\0');
    const int bit = static_cast<int>(bitCount_ % 16);
    // bit / 8 picks the low or the high byte of the unit. In the worked example, "ab" plus the end
    // code puts 1,0,1,1,0 into bits 0 to 4, which is 0x000D.
    if (bits >> k & 1u) bytes_[2 * unit + bit / 8] = static_cast<char>(bytes_[2 * unit + bit / 8] | 1 << (bit % 8));
  }
}

void BitStream::PutText(const QdxContents& contents, const std::string& text) {
  for (char c : text) {
    const qdx::SymbolRecord& record = contents.records[static_cast<unsigned char>(c)];
    EXPECT_NE(record.codeLength, 0) << "no code for " << c;
    Put(record.codeLength, record.codeBits);
  }
}

void BitStream::PutWord(const QdxContents& contents, const std::string& word) {
  PutText(contents, word);
  Put(contents.records[0].codeLength, contents.records[0].codeBits);
}

std::string BitStream::Bytes() const { return bytes_; }

void AppendBlock(std::string& file, int slot, const std::string& block) {
  // The offset stored is the file's size before the append, which is where the block starts.
  PatchI32(file, qdx::BlockOffsetsAt() + 4L * slot, static_cast<std::int32_t>(file.size()));
  file += block;
}

long SymbolRecordAt(int slots, int symbol) { return qdx::SymbolTableAt(slots) + qdx::kSymbolRecordSize * symbol; }

}  // namespace lom::test
