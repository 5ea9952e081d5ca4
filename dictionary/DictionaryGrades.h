// The grade table of a dictionary (see QdxFormat.h): where each commonness
// grade starts in each length's block. lom-mkdict adds a length's words of a
// graded source commonest first, grade after grade, so a grade is a run of
// rows and the table holds only where each run starts: a few hundred bytes
// for a whole dictionary, and nothing per word.
//
// A row before the first run of its length (a word of a plain list built in
// before the graded ones), every row of a length without runs, and every row
// of a file without a table are ungraded: grade 0, which sorts as the
// commonest and passes every bound, so that such a file searches as before.
//
// The table is written just before the checksum record, which covers it, and
// read at each load. A table that is not sound (runs outside the length's
// words, grades or starts that do not increase, sizes that do not add up,
// another slot count than the header's) is ignored as a whole, and its
// state says so for `lom-find --check`; its words are then ungraded.
#ifndef LOM_DICTIONARY_DICTIONARYGRADES_H
#define LOM_DICTIONARY_DICTIONARYGRADES_H

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/QdxFormat.h"

namespace lom {

enum class GradeState {
  None,     // no table: every word ungraded
  Sound,    // read and used
  Damaged,  // there, but not sound: ignored
};

const char* DescribeGradeState(GradeState state);

struct GradeRun {
  std::uint32_t firstRow = 0;  // within the length's block
  std::uint16_t grade = 0;     // 1 and up; lower is commoner
};

class GradeTable {
 public:
  // The grade of a length's row; 0 when it has none.
  int GradeOf(int length, std::uint32_t row) const;
  // How many of a length's first rows, out of `rows`, have a grade of at
  // most `maxGrade`: they are a prefix of the block, since grades only rise.
  std::uint32_t RowsUpTo(int length, int maxGrade, std::uint32_t rows) const;
  // The runs of a length, ascending.
  const GradeRun* RunsBegin(int length) const { return runs_.data() + firstRun_[length]; }
  const GradeRun* RunsEnd(int length) const { return runs_.data() + firstRun_[length + 1]; }
  bool Empty() const { return runs_.empty(); }

  // Adds a run to `length`, which must be the last length given or a later
  // one; used by the reader and by the builder.
  void AddRun(int length, GradeRun run);

 private:
  std::vector<GradeRun> runs_;
  // The runs of length L are runs_[firstRun_[L]] up to runs_[firstRun_[L + 1]].
  std::uint16_t firstRun_[qdx::kMaxSlots + 1] = {};
};

// Reads the table that ends at `recordOffset`, the checksum record's place,
// of a file with the header's `slotCount`, `wordCounts` and last block
// offset. None when the bytes there are not a table's.
GradeState ReadGradeTable(int fd, std::int64_t recordOffset, int slotCount, const std::int32_t* wordCounts,
                          std::int64_t lastBlockOffset, GradeTable& table);

// Whether the table is sound for a dictionary of these counts.
bool GradeTableIsSound(const GradeTable& table, int slotCount, const std::int32_t* wordCounts);

// Appends the table to a dictionary's bytes, which must end with its last
// block: the checksum record follows it.
void AppendGradeTable(std::string& bytes, int slotCount, const GradeTable& table);

}  // namespace lom

#endif
