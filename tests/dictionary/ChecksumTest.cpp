// The checksum record: CRC-32C itself, and that every single flipped bit and
// every cut of a dictionary lom-mkdict wrote is reported, while files written
// without a record read as they always did.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dictionary/Crc32c.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryCheck.h"
#include "dictionary/DictionaryChecksum.h"
#include "dictionary/QdxFormat.h"
#include "tests/support/CraftedDictionary.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

TEST(Crc32cTest, MatchesTheStandardAndItsPortableForm) {
  EXPECT_EQ(Crc32c(0, "123456789", 9), 0xE3069283u);
  EXPECT_EQ(Crc32cPortable(0, "123456789", 9), 0xE3069283u);
  EXPECT_EQ(Crc32c(0, "", 0), 0u);
  // Every length and alignment around the 8-byte steps, and in pieces.
  std::mt19937 rng(32);
  std::string bytes(300, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  for (std::size_t start = 0; start < 9; ++start) {
    for (std::size_t size = 0; start + size <= bytes.size(); size += 7) {
      const char* p = bytes.data() + start;
      const std::uint32_t whole = Crc32cPortable(0, p, size);
      ASSERT_EQ(Crc32c(0, p, size), whole) << start << " " << size;
      ASSERT_EQ(Crc32c(Crc32c(0, p, size / 3), p + size / 3, size - size / 3), whole) << start << " " << size;
    }
  }
  // Long stretches are read as three streams and joined: every length around
  // a whole number of stretches of three streams.
  std::string longer(100000, '\0');
  for (char& c : longer) c = static_cast<char>(rng());
  for (std::size_t size : {24575u, 24576u, 24577u, 49152u, 49159u, 73728u, 99999u}) {
    for (std::size_t start : {0u, 1u, 5u}) {
      ASSERT_EQ(Crc32c(0, longer.data() + start, size - start), Crc32cPortable(0, longer.data() + start, size - start))
          << start << " " << size;
    }
  }
}

class DictionaryChecksumTest : public ::testing::Test {
 protected:
  // What loading these bytes gives: refused, or the checksum's state (and
  // when asked, whether every block reads whole).
  struct Outcome {
    bool loaded;
    ChecksumState checksum;
    bool blocksWhole;
  };
  Outcome Load(const std::string& bytes, bool readBlocks = false) {
    // Written over in place: truncating a file to nothing and writing it
    // again makes some file systems flush it on close, thousands of times.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(::ftruncate(fd, static_cast<off_t>(bytes.size())), 0);
    ::close(fd);
    const DictionaryLoad load = LoadDictionary(path_);
    if (!load.Loaded()) return {false, ChecksumState::None, false};
    return {true, load.dictionary->checksum, readBlocks && CheckDictionary(*load.dictionary).damaged.empty()};
  }

  const std::string path_ = MakeTempPath("variant.qdx");

  static std::string ReadBytes(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::string bytes;
    char buffer[4096];
    for (std::size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    if (f) std::fclose(f);
    return bytes;
  }
};

TEST_F(DictionaryChecksumTest, ADictionaryTheBuilderWroteIsCorrect) {
  const DictionaryLoad built = LoadDictionary(WriteTestDictionary({"cat", "dog", "émigré", "it's"}));
  ASSERT_TRUE(built.Loaded());
  EXPECT_EQ(built.dictionary->checksum, ChecksumState::Correct);
  // One written without a record reads as it always did.
  const DictionaryLoad old = LoadDictionary(WriteTemporary(EncodeQdx(WorkedExample()), "old.qdx"));
  ASSERT_TRUE(old.Loaded());
  EXPECT_EQ(old.dictionary->checksum, ChecksumState::None);
}

// Header, symbol table, blocks and the record itself: each bit flipped alone
// is either refused by the loader or reported by the checksum.
TEST_F(DictionaryChecksumTest, EverySingleFlippedBitIsReported) {
  const std::string good = ReadBytes(WriteTestDictionary({"cat", "cot", "dog", "act", "coat", "taco", "émigré"}));
  ASSERT_FALSE(good.empty());
  int refused = 0, reported = 0;
  for (std::size_t bit = 0; bit < 8 * good.size(); ++bit) {
    std::string bytes = good;
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << bit % 8));
    const Outcome outcome = Load(bytes);
    if (!outcome.loaded) {
      ++refused;
      continue;
    }
    ASSERT_TRUE(outcome.checksum == ChecksumState::Wrong || outcome.checksum == ChecksumState::Missing)
        << "bit " << bit << " of " << 8 * good.size() << ": " << DescribeChecksumState(outcome.checksum);
    ++reported;
  }
  std::printf("%d flips refused, %d reported by the checksum\n", refused, reported);
}

// A byte lost or added anywhere moves the record: a file that still loads says so.
TEST_F(DictionaryChecksumTest, EveryLostOrAddedByteIsReported) {
  const std::string good = ReadBytes(WriteTestDictionary({"cat", "cot", "dog", "act", "coat", "taco", "émigré"}));
  for (std::size_t at = 0; at <= good.size(); ++at) {
    for (bool lost : {true, false}) {
      if (lost && at == good.size()) continue;
      const Outcome outcome = Load(lost ? std::string(good).erase(at, 1) : std::string(good).insert(at, 1, 'x'));
      ASSERT_TRUE(!outcome.loaded || outcome.checksum == ChecksumState::Wrong ||
                  outcome.checksum == ChecksumState::Missing)
          << (lost ? "lost" : "added") << " at " << at << ": " << DescribeChecksumState(outcome.checksum);
    }
  }
}

// A file cut anywhere after its header says so, by its blocks or its checksum.
TEST_F(DictionaryChecksumTest, EveryCutIsReported) {
  std::vector<std::string> words;
  for (int i = 0; i < 2000; ++i) words.push_back(std::string(3 + i % 5, char('a' + i % 26)) + char('a' + i / 26 % 26));
  const std::string path = WriteTestDictionary(words);
  const DictionaryLoad load = LoadDictionary(path);
  ASSERT_TRUE(load.Loaded());
  const long header = qdx::HeaderSize(load.dictionary->slotCount);
  const std::string good = ReadBytes(path);
  for (long size = header; size < static_cast<long>(good.size()); ++size) {
    const Outcome outcome = Load(good.substr(0, static_cast<std::size_t>(size)), true);
    ASSERT_TRUE(outcome.loaded) << size;
    ASSERT_TRUE(outcome.checksum == ChecksumState::Wrong || outcome.checksum == ChecksumState::Missing)
        << "cut to " << size << " of " << good.size() << ": " << DescribeChecksumState(outcome.checksum);
    if (size < static_cast<long>(good.size()) - qdx::kChecksumRecordSize) {
      ASSERT_FALSE(outcome.blocksWhole) << "cut to " << size;
    }
  }
}

// A record that covers more than the file holds is damage, found at once: a
// sparse file of a few kilobytes whose record covers gigabytes had every
// load checksum gigabytes of zeros. The record here is right for the zeros
// in the hole, so only the hole tells; the second also covers more than any
// dictionary can be.
TEST_F(DictionaryChecksumTest, ARecordCoveringAHoleIsDamage) {
  std::string head = ReadBytes(WriteTestDictionary({"cat", "dog", "puzzle"}));
  head.resize(head.size() - qdx::kChecksumRecordSize);
  const std::string path = MakeTempPath("sparse.qdx");
  for (const off_t covered : {off_t{64} << 20, (off_t{4} << 30) - 64}) {
    SCOPED_TRACE(covered);
    // Entry 0 points at the record, as lom-mkdict points it.
    std::string written = head;
    for (int i = 0; i < 4; ++i) written[qdx::BlockOffsetsAt() + i] = static_cast<char>(covered >> (8 * i));
    std::uint32_t crc = Crc32c(0, written.data(), written.size());
    if (covered < (off_t{1} << 30)) {
      const std::string zeros(1 << 20, '\0');
      for (off_t at = static_cast<off_t>(written.size()); at < covered;) {
        const std::size_t size = static_cast<std::size_t>(std::min<off_t>(covered - at, zeros.size()));
        crc = Crc32c(crc, zeros.data(), size);
        at += static_cast<off_t>(size);
      }
    }
    char record[qdx::kChecksumRecordSize];
    std::memcpy(record, qdx::kChecksumMagic, sizeof qdx::kChecksumMagic);
    for (int i = 0; i < 4; ++i) {
      record[8 + i] = static_cast<char>(covered >> (8 * i));
      record[12 + i] = static_cast<char>(crc >> (8 * i));
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, written.data(), written.size(), 0), static_cast<ssize_t>(written.size()));
    ASSERT_EQ(::pwrite(fd, record, sizeof record, covered), static_cast<ssize_t>(sizeof record));
    const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
    ::close(fd);
    if (hole < 0 || hole >= covered) GTEST_SKIP() << "the file system here tells no holes";

    const DictionaryLoad load = LoadDictionary(path);
    ASSERT_TRUE(load.Loaded());
    EXPECT_EQ(load.dictionary->checksum, ChecksumState::Wrong);
  }
  ::unlink(path.c_str());
}

}  // namespace
}  // namespace lom::test
