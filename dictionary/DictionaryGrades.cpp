// Reads, checks and writes the grade table (see DictionaryGrades.h).
#include "dictionary/DictionaryGrades.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "dictionary/DictionaryFile.h"

namespace lom {
namespace {

// Little-endian, like every number in the table: the bytes 0x34 0x12 give 0x1234.
std::uint16_t GetU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t GetU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Writes only the low 16 bits, low byte first, so that GetU16 reads them back.
void AppendU16(std::string& bytes, std::uint32_t value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>(value >> 8 & 0xFF);
}

void AppendU32(std::string& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
}

}  // namespace

const char* DescribeGradeState(GradeState state) {
  switch (state) {
    case GradeState::None: return "no grades";
    case GradeState::Sound: return "the grade table is sound";
    case GradeState::Damaged: return "the grade table is damaged: every word is taken as ungraded";
  }
  return "unknown";
}

// Runs (firstRow 0, grade 1) and (100, grade 2): row 150 gets 2 and row 50 gets 1. Had the first
// run started at row 10, row 5 would get 0.
int GradeTable::GradeOf(int length, std::uint32_t row) const {
  if (length < 1 || length >= qdx::kMaxSlots) return 0;
  const GradeRun* begin = RunsBegin(length);
  const GradeRun* end = RunsEnd(length);
  // The last run that starts at or before the row.
  const GradeRun* after =
      std::upper_bound(begin, end, row, [](std::uint32_t r, const GradeRun& run) { return r < run.firstRow; });
  return after == begin ? 0 : after[-1].grade;
}

// Relies on grades rising run after run, which GradeTableIsSound checks. With runs (0, 1), (100,
// 2) and (250, 3) and a maxGrade of 2, the first run beyond is at row 250, so min(rows, 250) is
// returned. With a maxGrade of 0 it is the first run, which keeps only the ungraded rows before
// it.
std::uint32_t GradeTable::RowsUpTo(int length, int maxGrade, std::uint32_t rows) const {
  if (length < 1 || length >= qdx::kMaxSlots) return rows;
  const GradeRun* begin = RunsBegin(length);
  const GradeRun* end = RunsEnd(length);
  // The first run beyond the bound ends the rows kept.
  const GradeRun* beyond =
      std::upper_bound(begin, end, maxGrade, [](int g, const GradeRun& run) { return g < run.grade; });
  return beyond == end ? rows : std::min(rows, beyond->firstRow);
}

// Moves the start of every later length to the new end. This closes `length`'s range and leaves
// the later lengths empty until their own runs come, so calls must come in order of length.
void GradeTable::AddRun(int length, GradeRun run) {
  runs_.push_back(run);
  for (int l = length + 1; l <= qdx::kMaxSlots; ++l) firstRun_[l] = static_cast<std::uint16_t>(runs_.size());
}

bool GradeTableIsSound(const GradeTable& table, int slotCount, const std::int32_t* wordCounts) {
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    const GradeRun* begin = table.RunsBegin(length);
    const GradeRun* end = table.RunsEnd(length);
    if (begin == end) continue;
    // Runs for a length the header has no slot for, or for a length without words, make the whole
    // table unsound.
    if (length >= slotCount || end - begin > qdx::kMaxGradeRuns || wordCounts[length] <= 0) return false;
    for (const GradeRun* run = begin; run != end; ++run) {
      if (run->grade < 1 || run->firstRow >= static_cast<std::uint32_t>(wordCounts[length])) return false;
      if (run != begin && (run->grade <= run[-1].grade || run->firstRow <= run[-1].firstRow)) return false;
    }
  }
  return true;
}

GradeState ReadGradeTable(int fd, std::int64_t recordOffset, int slotCount, const std::int32_t* wordCounts,
                          std::int64_t lastBlockOffset, GradeTable& table) {
  table = GradeTable();
  constexpr long kTrailer = qdx::kGradeTrailerSize;
  // The table must lie wholly after the last block, or the bytes there are block data and not a
  // table.
  if (recordOffset - kTrailer < lastBlockOffset) return GradeState::None;
  unsigned char trailer[qdx::kGradeTrailerSize];
  if (ReadAt(fd, trailer, sizeof trailer, recordOffset - kTrailer) != kTrailer) return GradeState::None;
  // The trailer holds the slot count (2 bytes), the table's whole size (4 bytes), then the magic.
  if (std::memcmp(trailer + 6, qdx::kGradeMagic, sizeof qdx::kGradeMagic) != 0) return GradeState::None;

  // From here on the bytes claim to be a table: whatever does not add up is damage.
  const int slots = GetU16(trailer);
  const std::uint32_t size = GetU32(trailer + 2);
  const std::uint32_t countsSize = 2u * static_cast<std::uint32_t>(slots);
  // With 5 slots the counts take 10 bytes, so size must be at least the trailer plus 10, and what
  // is left over must be whole runs.
  if (slots != slotCount || slots < 1 || size < kTrailer + countsSize || size > qdx::kMaxGradeTableSize ||
      (size - kTrailer - countsSize) % qdx::kGradeRunSize != 0 ||
      recordOffset - static_cast<std::int64_t>(size) < lastBlockOffset) {
    return GradeState::Damaged;
  }
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size]);
  // The size covers the counts, the runs and the trailer, so the table starts `size` bytes before
  // the record.
  if (ReadAt(fd, bytes.get(), size, recordOffset - size) != static_cast<long>(size)) return GradeState::Damaged;

  const std::uint32_t runCount = (size - kTrailer - countsSize) / qdx::kGradeRunSize;
  const unsigned char* run = bytes.get() + countsSize;
  std::uint32_t taken = 0;
  bool overrun = false;
  // Slot 0 holds no words, so its count must be 0.
  if (GetU16(bytes.get()) != 0) return GradeState::Damaged;
  for (int length = 1; length < slots; ++length) {
    const std::uint32_t count = GetU16(bytes.get() + 2 * length);
    // taken never exceeds runCount here, so the unsigned subtraction cannot wrap.
    if (count > static_cast<std::uint32_t>(qdx::kMaxGradeRuns) || count > runCount - taken) {
      overrun = true;
      break;
    }
    for (std::uint32_t i = 0; i < count; ++i, run += qdx::kGradeRunSize) {
      table.AddRun(length, {GetU32(run), GetU16(run + 4)});
    }
    taken += count;
  }
  // A count that runs past the runs left ends the loop early: nothing of
  // such a table is kept.
  if (overrun || taken != runCount || !GradeTableIsSound(table, slotCount, wordCounts)) {
    table = GradeTable();
    return GradeState::Damaged;
  }
  // A sound but empty table reads as no table.
  return table.Empty() ? GradeState::None : GradeState::Sound;
}

void AppendGradeTable(std::string& bytes, int slotCount, const GradeTable& table) {
  const std::size_t start = bytes.size();
  // One count per slot, slot 0's always 0; then each length's runs in order, 6 bytes each.
  for (int length = 0; length < slotCount; ++length) {
    AppendU16(bytes, length == 0 ? 0 : static_cast<std::uint32_t>(table.RunsEnd(length) - table.RunsBegin(length)));
  }
  for (int length = 1; length < slotCount; ++length) {
    for (const GradeRun* run = table.RunsBegin(length); run != table.RunsEnd(length); ++run) {
      AppendU32(bytes, run->firstRow);
      AppendU16(bytes, run->grade);
    }
  }
  AppendU16(bytes, static_cast<std::uint32_t>(slotCount));
  // At this point the bytes since `start` are the counts, the runs and the slot count; the 4 bytes
  // of this size and the magic complete the total that ReadGradeTable reads back.
  AppendU32(bytes, static_cast<std::uint32_t>(bytes.size() - start + 4 + sizeof qdx::kGradeMagic));
  bytes.append(qdx::kGradeMagic, sizeof qdx::kGradeMagic);
}

}  // namespace lom
