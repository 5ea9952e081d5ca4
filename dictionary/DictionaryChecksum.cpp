// Writes and verifies the checksum record (see DictionaryChecksum.h).
#include "dictionary/DictionaryChecksum.h"

#include <unistd.h>

#include <cstring>
#include <limits>
#include <memory>

#include "dictionary/Crc32c.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/QdxFormat.h"

namespace lom {
namespace {

constexpr std::size_t kChunk = 1 << 16;

std::uint32_t GetU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PutU32(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
}

// A magic within a few flipped bits of ours is our record, damaged: by chance
// 8 bytes of other data come this close about once in three billion files.
bool NearlyTheMagic(const unsigned char* p) {
  int differing = 0;
  for (int i = 0; i < 8; ++i) {
    differing += __builtin_popcount(static_cast<unsigned>(p[i] ^ static_cast<unsigned char>(qdx::kChecksumMagic[i])));
  }
  return differing <= 8;
}

bool IsTheMagic(const unsigned char* p) { return std::memcmp(p, qdx::kChecksumMagic, 8) == 0; }

// The CRC-32C of the first `length` bytes; false when they cannot all be read.
bool ChecksumOf(int fd, off_t length, std::uint32_t& crc) {
  std::unique_ptr<unsigned char[]> buffer(new unsigned char[kChunk]);
  crc = 0;
  for (off_t at = 0; at < length;) {
    const std::size_t want = static_cast<std::size_t>(length - at < static_cast<off_t>(kChunk) ? length - at : kChunk);
    const long got = ReadAt(fd, buffer.get(), want, at);
    if (got <= 0) return false;
    crc = Crc32c(crc, buffer.get(), static_cast<std::size_t>(got));
    at += got;
  }
  return true;
}

// Whether a record covering `covered` bytes covers more than a dictionary
// can be, or than the file holds. No dictionary reaches 2 GiB (its offsets
// are signed 32-bit numbers), and lom-mkdict writes every byte, so a hole
// before the record is damage, found without reading: a sparse file of 12 KB
// whose record covers 4 GiB had every load checksum 4 GiB of zeros, 10
// seconds. A file system that cannot tell holes reports none.
bool CoversMoreThanTheFileHolds(int fd, off_t covered) {
  if (covered > std::numeric_limits<std::int32_t>::max()) return true;
  const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
  return hole >= 0 && hole < covered;
}

}  // namespace

const char* DescribeChecksumState(ChecksumState state) {
  switch (state) {
    case ChecksumState::None: return "the file has no checksum";
    case ChecksumState::Correct: return "the checksum is correct";
    case ChecksumState::Wrong: return "the file does not match its checksum";
    case ChecksumState::Missing: return "the file ends before its checksum: it is incomplete";
    case ChecksumState::Unreadable: return "the file cannot be read to verify its checksum";
  }
  return "unknown";
}

ChecksumState VerifyChecksum(int fd, off_t size, std::int64_t recordOffset, std::int64_t lastBlockOffset) {
  constexpr off_t kRecord = qdx::kChecksumRecordSize;
  constexpr off_t kMagic = sizeof qdx::kChecksumMagic;
  const off_t recordAtEnd = size - kRecord;
  unsigned char record[qdx::kChecksumRecordSize];
  if (recordAtEnd >= 0) {
    if (ReadAt(fd, record, sizeof record, recordAtEnd) != kRecord) return ChecksumState::Unreadable;
    if (IsTheMagic(record)) {
      if (GetU32(record + 8) != static_cast<std::uint64_t>(recordAtEnd)) return ChecksumState::Wrong;
      if (CoversMoreThanTheFileHolds(fd, recordAtEnd)) return ChecksumState::Wrong;
      std::uint32_t crc;
      if (!ChecksumOf(fd, recordAtEnd, crc)) return ChecksumState::Unreadable;
      return crc == GetU32(record + 12) ? ChecksumState::Correct : ChecksumState::Wrong;
    }
  }
  // No record at the end. Entry 0 beyond every block is lom-mkdict's mark:
  // the record was written, and the file has been cut, lengthened or
  // shifted since.
  if (recordOffset > lastBlockOffset) {
    return recordOffset + kRecord > size ? ChecksumState::Missing : ChecksumState::Wrong;
  }
  // A dictionary without words has its record where the blocks would start,
  // which is where older files point entry 0: only a magic within a few bits
  // of ours tells it. (Cut exactly before its record, it reads as one written
  // without a record: it has nothing to lose.)
  if (recordOffset == lastBlockOffset && recordOffset <= size - kMagic) {
    if (ReadAt(fd, record, kMagic, recordOffset) != kMagic) return ChecksumState::Unreadable;
    if (NearlyTheMagic(record)) return ChecksumState::Wrong;
  }
  return ChecksumState::None;
}

void AppendChecksumRecord(std::string& bytes) {
  const auto covered = static_cast<std::uint32_t>(bytes.size());
  PutU32(bytes, qdx::BlockOffsetsAt(), covered);
  const std::uint32_t crc = Crc32c(0, bytes.data(), bytes.size());
  bytes.append(qdx::kChecksumMagic, sizeof qdx::kChecksumMagic);
  bytes.append(8, '\0');
  PutU32(bytes, covered + 8, covered);
  PutU32(bytes, covered + 12, crc);
}

}  // namespace lom
