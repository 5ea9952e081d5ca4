// The grade table: written by the builder for graded words and read back
// row by row; a reader that knows nothing of it (the blocks and the checksum
// alone) lists the same words; files without one read as ungraded; and a
// damaged table, whatever its damage, is refused as a whole without harm.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/Crc32c.h"
#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryCheck.h"
#include "dictionary/DictionaryChecksum.h"
#include "dictionary/DictionaryGrades.h"
#include "dictionary/QdxFormat.h"
#include "tests/support/CraftedDictionary.h"
#include "tests/support/TestDictionaries.h"
#include "tools/mkdict/DictionaryBuilder.h"

namespace lom::test {
namespace {

std::string ReadBytes(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::string bytes;
  char buffer[4096];
  for (std::size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  if (f) std::fclose(f);
  return bytes;
}

// Words with the grades they are added with: several levels in several
// lengths, a phrase, and plain words before the graded ones.
const std::vector<std::pair<std::string, int>> kGraded = {
    {"dog", 0},   {"cat", 10}, {"cut", 10},  {"coat", 10},     {"cot", 35},
    {"taco", 35}, {"cit", 95}, {"ecad", 95}, {"give up", 100}, {"close up", 100},
};

std::string WriteGraded(const std::vector<std::pair<std::string, int>>& words) {
  DictionaryBuilder builder;
  for (const auto& [word, grade] : words) builder.AddUtf8Word(word, grade);
  const std::string path = MakeTempPath("graded.qdx");
  const WriteResult result = builder.Write(path, "graded");
  EXPECT_TRUE(result.written) << result.error;
  return path;
}

// Every word of the dictionary with its grade, length by length, in block order.
std::vector<std::string> GradedWords(const Dictionary& d) {
  const DictionaryWords words = ReadDictionaryWords(d);
  EXPECT_EQ(words.error, "");
  std::vector<std::string> listed;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    for (std::size_t row = 0; row < words.byLength[length].size(); ++row) {
      listed.push_back(words.byLength[length][row] + " " +
                       std::to_string(d.grades.GradeOf(length, static_cast<std::uint32_t>(row))));
    }
  }
  return listed;
}

// Re-signs bytes whose checksum record ends them, as lom-mkdict would have.
std::string Resigned(std::string bytes) {
  bytes.resize(bytes.size() - qdx::kChecksumRecordSize);
  AppendChecksumRecord(bytes);
  return bytes;
}

TEST(GradeTableTest, TheBuilderWritesEachGradesFirstRowAndTheLoaderReadsIt) {
  const auto loaded = LoadTestDictionary(WriteGraded(kGraded));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->gradeState, GradeState::Sound);
  EXPECT_EQ(loaded->checksum, ChecksumState::Correct);
  EXPECT_EQ(GradedWords(*loaded), (std::vector<std::string>{"dog 0", "cat 10", "cut 10", "cot 35", "cit 95", "coat 10",
                                                            "taco 35", "ecad 95", "give up 100", "close up 100"}));
  // The rows up to a grade are a prefix of each length.
  const GradeTable& t = loaded->grades;
  EXPECT_EQ(t.RowsUpTo(3, 0, 5), 1u);
  EXPECT_EQ(t.RowsUpTo(3, 9, 5), 1u);
  EXPECT_EQ(t.RowsUpTo(3, 10, 5), 3u);
  EXPECT_EQ(t.RowsUpTo(3, 94, 5), 4u);
  EXPECT_EQ(t.RowsUpTo(3, 95, 5), 5u);
  EXPECT_EQ(t.RowsUpTo(4, 34, 3), 1u);
  EXPECT_EQ(t.RowsUpTo(6, 99, 2), 0u);
  EXPECT_EQ(t.RowsUpTo(5, 10, 7), 7u);  // a length without grades is kept whole
  const DictionaryCheckReport report = CheckDictionary(*loaded);
  EXPECT_TRUE(report.Sound());
  EXPECT_EQ(report.grades, GradeState::Sound);
}

// A grade lower than the one before it in its length stays in the run it
// falls in: a run of rows is all a grade can be.
TEST(GradeTableTest, AFallingGradeJoinsTheRunItIsIn) {
  const auto loaded = LoadTestDictionary(WriteGraded({{"cat", 20}, {"cot", 10}, {"cut", 0}, {"cit", 30}}));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(GradedWords(*loaded), (std::vector<std::string>{"cat 20", "cot 20", "cut 20", "cit 30"}));
}

TEST(GradeTableTest, APlainListHasNoTableAndReadsUngraded) {
  const std::string path = WriteTestDictionary({"dog", "cat", "coat"});
  const std::string bytes = ReadBytes(path);
  EXPECT_EQ(bytes.find("QDXGRADE"), std::string::npos);
  const auto loaded = LoadTestDictionary(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->gradeState, GradeState::None);
  EXPECT_EQ(GradedWords(*loaded), (std::vector<std::string>{"dog 0", "cat 0", "coat 0"}));
  // Nor has a file written without a checksum record, where no table is looked for.
  const DictionaryLoad old = LoadDictionary(WriteTemporary(EncodeQdx(WorkedExample()), "old.qdx"));
  ASSERT_TRUE(old.Loaded());
  EXPECT_EQ(old.dictionary->gradeState, GradeState::None);
}

// What a reader of the format without grades sees: the header, the blocks
// the offsets point at, and a checksum that covers the table. The same file
// with the table taken out and signed again is the same dictionary, byte for
// byte up to the end of the last block.
TEST(GradeTableTest, AReaderWithoutGradesListsTheSameWords) {
  const std::string path = WriteGraded(kGraded);
  const std::string bytes = ReadBytes(path);
  const std::size_t record = bytes.size() - qdx::kChecksumRecordSize;
  const unsigned char* trailer = reinterpret_cast<const unsigned char*>(bytes.data()) + record - qdx::kGradeTrailerSize;
  ASSERT_EQ(std::memcmp(trailer + 6, qdx::kGradeMagic, 8), 0);
  const std::uint32_t tableSize = trailer[2] | trailer[3] << 8 | trailer[4] << 16 | trailer[5] << 24;
  std::string without = bytes.substr(0, record - tableSize);
  AppendChecksumRecord(without);
  const std::string stripped = WriteTemporary(without, "stripped.qdx");

  const auto graded = LoadTestDictionary(path);
  const auto plain = LoadTestDictionary(stripped);
  ASSERT_TRUE(graded && plain);
  EXPECT_EQ(plain->gradeState, GradeState::None);
  EXPECT_EQ(plain->checksum, ChecksumState::Correct);
  EXPECT_EQ(graded->checksum, ChecksumState::Correct);
  EXPECT_EQ(std::memcmp(graded->blockOffsets + 1, plain->blockOffsets + 1, sizeof(std::int32_t) * 31), 0);
  EXPECT_EQ(std::memcmp(graded->wordCounts, plain->wordCounts, sizeof plain->wordCounts), 0);
  const DictionaryWords a = ReadDictionaryWords(*graded);
  const DictionaryWords b = ReadDictionaryWords(*plain);
  EXPECT_EQ(a.error, "");
  EXPECT_EQ(b.error, "");
  for (int length = 1; length < qdx::kMaxSlots; ++length) EXPECT_EQ(a.byLength[length], b.byLength[length]);
  // Only entry 0, the checksum record's offset, differs in the header.
  EXPECT_EQ(bytes.compare(4, 2, without, 4, 2), 0);
  EXPECT_EQ(bytes.compare(10, record - tableSize - 10, without, 10, record - tableSize - 10), 0);
  // The checksum covers the table: a changed grade is found.
  std::string changed = bytes;
  changed[record - tableSize + 2 * static_cast<std::size_t>(graded->slotCount) + 4] ^= 1;
  const auto damaged = LoadTestDictionary(WriteTemporary(changed, "changed.qdx"));
  ASSERT_TRUE(damaged);
  EXPECT_EQ(damaged->checksum, ChecksumState::Wrong);
}

// Tables that are not sound, each signed again so that only the table
// itself can tell: every one is ignored whole, its words listed ungraded,
// and the check reports it.
TEST(GradeTableTest, ADamagedTableIsIgnoredWholeAndReported) {
  const std::string path = WriteGraded(kGraded);
  const std::string good = ReadBytes(path);
  const auto loaded = LoadTestDictionary(path);
  ASSERT_TRUE(loaded);
  const int slots = loaded->slotCount;  // 8: "close up" has 7 letters
  const std::size_t record = good.size() - qdx::kChecksumRecordSize;
  const std::size_t trailer = record - qdx::kGradeTrailerSize;
  const std::size_t table = record - static_cast<std::size_t>(good[trailer + 2] & 0xFF);
  const std::size_t runs = table + 2 * static_cast<std::size_t>(slots);
  // Length 3's runs come first: dog ungraded, then 10 at row 1, 35 at 3, 95 at 4.
  struct Case {
    const char* what;
    std::vector<std::pair<std::size_t, int>> bytes;  // where, and the byte written there
  };
  const Case cases[] = {
      {"a first row beyond the length's words", {{runs + 0, 9}}},
      {"a first row on the one before it", {{runs + 6, 1}}},
      {"a grade below the one before it", {{runs + 6 + 4, 9}}},
      {"a grade of 0", {{runs + 4, 0}}},
      {"more runs than the table holds", {{table + 2 * 3, 40}}},
      {"fewer runs than the table holds", {{table + 2 * 7, 0}}},
      {"a run count for slot 0", {{table, 1}}},
      {"another slot count than the header's", {{trailer, slots + 1}}},
      {"a size that does not add up", {{trailer + 2, good[trailer + 2] + 2}}},
      {"a size beyond the blocks", {{trailer + 4, 1}}},
      // Length 6's run moved to length 5, which has no words.
      {"runs for a length without words", {{table + 2 * 5, 1}, {table + 2 * 6, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string bytes = good;
    for (const auto& [at, value] : c.bytes) bytes[at] = static_cast<char>(value);
    const auto damaged = LoadTestDictionary(WriteTemporary(Resigned(bytes), "damaged.qdx"));
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->checksum, ChecksumState::Correct);
    EXPECT_EQ(damaged->gradeState, GradeState::Damaged);
    EXPECT_TRUE(damaged->grades.Empty());
    EXPECT_EQ(GradedWords(*damaged), (std::vector<std::string>{"dog 0", "cat 0", "cut 0", "cot 0", "cit 0", "coat 0",
                                                               "taco 0", "ecad 0", "give up 0", "close up 0"}));
    const DictionaryCheckReport report = CheckDictionary(*damaged);
    EXPECT_FALSE(report.Sound());
    EXPECT_TRUE(report.damaged.empty());
  }
  // A table's magic gone is no table: the checksum tells the damage.
  std::string bytes = good;
  bytes[record - 1] ^= 4;
  const auto noMagic = LoadTestDictionary(WriteTemporary(bytes, "nomagic.qdx"));
  ASSERT_TRUE(noMagic);
  EXPECT_EQ(noMagic->gradeState, GradeState::None);
  EXPECT_EQ(noMagic->checksum, ChecksumState::Wrong);
}

// Every bit of the table flipped alone and signed again: the loader keeps
// only a sound table, never reads outside the file, and the words stay.
TEST(GradeTableTest, EveryFlippedBitOfTheTableLeavesASoundTableOrNone) {
  const std::string path = WriteGraded(kGraded);
  const std::string good = ReadBytes(path);
  const std::size_t record = good.size() - qdx::kChecksumRecordSize;
  const std::size_t table = record - static_cast<std::size_t>(good[record - qdx::kGradeTrailerSize + 2] & 0xFF);
  int damaged = 0, sound = 0;
  for (std::size_t bit = 8 * table; bit < 8 * record; ++bit) {
    std::string bytes = good;
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << bit % 8));
    const auto d = LoadTestDictionary(WriteTemporary(Resigned(bytes), "flipped.qdx"));
    ASSERT_TRUE(d);
    if (d->gradeState == GradeState::Sound) {
      ASSERT_TRUE(GradeTableIsSound(d->grades, d->slotCount, d->wordCounts)) << bit;
      ++sound;
    } else {
      ASSERT_TRUE(d->grades.Empty()) << bit;
      ++damaged;
    }
    ASSERT_EQ(ReadDictionaryWords(*d).error, "") << bit;
  }
  // A flip that moves a grade within its neighbours is a sound table still.
  EXPECT_GT(damaged, 0);
  std::printf("%d flips refused, %d left a sound table\n", damaged, sound);
}

}  // namespace
}  // namespace lom::test
