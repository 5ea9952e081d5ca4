// Encodes a QDX file (see QdxWriter.h). The header and symbol table come
// first, then the length blocks in increasing slot order, each one a bit
// stream padded to whole 16-bit units.
#include "tools/mkdict/QdxWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lom {
namespace {

void PutU16(std::string& out, long at, std::uint16_t value) {
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>(value >> 8);
}

void PutU32(std::string& out, long at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// Appends bits to a stream of 16-bit little-endian units, filling each unit
// from bit 0 up, the order in which the reader takes them.
class BitWriter {
 public:
  explicit BitWriter(std::string& out) : out_(out) {}

  // The reader walks its tree from the code's top bit down, so that bit goes first.
  void PutCode(std::uint32_t bits, int length) {
    for (int k = length - 1; k >= 0; --k) PutBit((bits >> k) & 1u);
  }

  // Pads the last unit with zero bits.
  void Finish() {
    if (used_ != 0) FlushUnit();
  }

 private:
  void PutBit(std::uint32_t bit) {
    unit_ |= static_cast<std::uint16_t>(bit << used_);
    if (++used_ == 16) FlushUnit();
  }

  void FlushUnit() {
    out_ += static_cast<char>(unit_ & 0xFF);
    out_ += static_cast<char>(unit_ >> 8);
    unit_ = 0;
    used_ = 0;
  }

  std::string& out_;
  std::uint16_t unit_ = 0;
  int used_ = 0;
};

void EncodeBlock(const qdx::SymbolRecord (&records)[qdx::kSymbolCount], const std::vector<std::string>& words,
                 std::string& out) {
  BitWriter writer(out);
  const qdx::SymbolRecord& end = records[qdx::kEndOfWordSymbol];
  for (const std::string& word : words) {
    for (unsigned char c : word) writer.PutCode(records[c].codeBits, records[c].codeLength);
    writer.PutCode(end.codeBits, end.codeLength);
  }
  // The reader stops at a word with fewer letters than the slot: an empty one.
  writer.PutCode(end.codeBits, end.codeLength);
  writer.Finish();
}

}  // namespace

std::string EncodeQdx(const QdxContents& contents) {
  const int slots = contents.slotCount;
  std::string out(static_cast<std::size_t>(qdx::HeaderSize(slots)), '\0');
  std::memcpy(&out[0], qdx::kMagic, sizeof qdx::kMagic);
  PutU16(out, qdx::SlotCountAt(), static_cast<std::uint16_t>(slots));

  // An empty slot writes nothing and takes the offset where the next block
  // begins, which is how the reader recognises it. Slots past the reader's 32,
  // which only a test of a damaged header asks for, are written as empty.
  const std::vector<std::string> none;
  for (int length = 1; length < slots; ++length) {
    const std::vector<std::string>& words = length < qdx::kMaxSlots ? contents.words[length] : none;
    PutU32(out, qdx::BlockOffsetsAt() + 4L * length, static_cast<std::uint32_t>(out.size()));
    PutU32(out, qdx::WordCountsAt(slots) + 4L * length, static_cast<std::uint32_t>(words.size()));
    if (!words.empty()) EncodeBlock(contents.records, words, out);
  }
  // Entry 0 is never read; the first block's offset keeps the table increasing.
  PutU32(out, qdx::BlockOffsetsAt(), static_cast<std::uint32_t>(qdx::HeaderSize(slots)));

  // All 80 bytes may be filled, so that a test can leave out the NUL.
  const std::size_t kept = std::min<std::size_t>(contents.description.size(), qdx::kDescriptionSize);
  std::memcpy(&out[qdx::DescriptionAt(slots)], contents.description.data(), kept);
  PutU16(out, qdx::AlphabetSizeAt(slots), static_cast<std::uint16_t>(contents.alphabetSize));
  PutU16(out, qdx::AnagramBoundAt(slots), static_cast<std::uint16_t>(contents.anagramBound));

  for (int j = 0; j < qdx::kSymbolCount; ++j) {
    const qdx::SymbolRecord& record = contents.records[j];
    const long at = qdx::SymbolTableAt(slots) + static_cast<long>(qdx::kSymbolRecordSize) * j;
    out[at] = static_cast<char>(record.character);
    out[at + 1] = static_cast<char>(record.codeLength);
    PutU16(out, at + 2, static_cast<std::uint16_t>(record.letterCode));
    PutU32(out, at + 4, record.codeBits);
  }
  return out;
}

}  // namespace lom
