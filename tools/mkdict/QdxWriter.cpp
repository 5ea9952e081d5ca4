// Encodes a QDX file (see QdxWriter.h). The header and symbol table come
// first, then the length blocks in increasing slot order, each one a bit
// stream padded to whole 16-bit units.
#include "tools/mkdict/QdxWriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>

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

// Appends one length's block: `forEach` calls its argument with each word.
template <typename ForEachWord>
void EncodeBlock(const qdx::SymbolRecord (&records)[qdx::kSymbolCount], const ForEachWord& forEach, std::string& out) {
  BitWriter writer(out);
  const qdx::SymbolRecord& end = records[qdx::kEndOfWordSymbol];
  forEach([&](std::string_view word) {
    for (unsigned char c : word) writer.PutCode(records[c].codeBits, records[c].codeLength);
    writer.PutCode(end.codeBits, end.codeLength);
  });
  // The reader stops at a word with fewer letters than the slot: an empty one.
  writer.PutCode(end.codeBits, end.codeLength);
  writer.Finish();
}

// The bytes a block takes: its bits, padded to whole 16-bit units.
template <typename ForEachWord>
std::size_t BlockSize(const qdx::SymbolRecord (&records)[qdx::kSymbolCount], const ForEachWord& forEach) {
  const std::uint64_t endBits = records[qdx::kEndOfWordSymbol].codeLength;
  std::uint64_t bits = endBits;
  forEach([&](std::string_view word) {
    for (unsigned char c : word) bits += records[c].codeLength;
    bits += endBits;
  });
  return static_cast<std::size_t>((bits + 15) / 16 * 2);
}

// Lays out the file; `wordsOf(length)` gives the words of a length as a
// pair of their count and a ForEachWord.
template <typename WordsOf>
std::string Encode(const QdxContents& contents, const WordsOf& wordsOf, std::size_t spare) {
  const int slots = contents.slotCount;
  std::size_t size = static_cast<std::size_t>(qdx::HeaderSize(slots));
  for (int length = 1; length < slots; ++length) {
    const auto [count, forEach] = wordsOf(length);
    if (count > 0) size += BlockSize(contents.records, forEach);
  }
  std::string out;
  out.reserve(size + spare);
  out.assign(static_cast<std::size_t>(qdx::HeaderSize(slots)), '\0');
  std::memcpy(&out[0], qdx::kMagic, sizeof qdx::kMagic);
  PutU16(out, qdx::SlotCountAt(), static_cast<std::uint16_t>(slots));

  // An empty slot writes nothing and takes the offset where the next block
  // begins, which is how the reader recognises it.
  for (int length = 1; length < slots; ++length) {
    const auto [count, forEach] = wordsOf(length);
    PutU32(out, qdx::BlockOffsetsAt() + 4L * length, static_cast<std::uint32_t>(out.size()));
    PutU32(out, qdx::WordCountsAt(slots) + 4L * length, static_cast<std::uint32_t>(count));
    if (count > 0) EncodeBlock(contents.records, forEach, out);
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

}  // namespace

std::string EncodeQdx(const QdxContents& contents) {
  // Slots past the reader's 32, which only a test of a damaged header asks
  // for, are written as empty.
  static const std::vector<std::string> none;
  return Encode(
      contents,
      [&](int length) {
        const std::vector<std::string>& words = length < qdx::kMaxSlots ? contents.words[length] : none;
        const auto forEach = [&words](const auto& visit) {
          for (const std::string& word : words) visit(word);
        };
        return std::make_pair(words.size(), forEach);
      },
      0);
}

std::string EncodeQdx(const QdxContents& contents, const PackedWords& words, std::size_t spare) {
  return Encode(
      contents,
      [&](int length) {
        const std::size_t count = length < qdx::kMaxSlots ? words.Count(length) : 0;
        const auto forEach = [&words, length](const auto& visit) { words.ForEach(length, visit); };
        return std::make_pair(count, forEach);
      },
      spare);
}

}  // namespace lom
