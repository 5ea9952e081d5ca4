// SortedLineFile: finds lines by their first field in a large text file whose
// lines are sorted byte by byte on that field, without reading the file
// whole. The WordNet index files and exception lists are such files; the
// definition reader (WordNetDatabase) looks every word up through this.
//
// A search is a binary search over byte positions: from a position in the
// middle it reads on to the next line start and compares that line's key.
// Reads are positioned reads of a file descriptor that the object holds, so
// they share no file position and separate objects may be used from separate
// threads; a read error is a result, never an exception. A line longer than
// kMaxLineLength, which no sorted word file has, marks the file as damaged
// instead of being read on and on.
#ifndef LOM_WORDNET_SORTEDLINEFILE_H
#define LOM_WORDNET_SORTEDLINEFILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lom {

class SortedLineFile {
 public:
  // The longest WordNet line is about 13,000 bytes.
  static constexpr std::uint64_t kMaxLineLength = 65536;

  enum class Status { Found, NotFound, Damaged };

  SortedLineFile() = default;
  SortedLineFile(const SortedLineFile&) = delete;
  SortedLineFile& operator=(const SortedLineFile&) = delete;
  ~SortedLineFile();

  // False when the file cannot be opened for reading or is not a regular
  // file (a folder, a device).
  bool Open(const std::string& path);

  // Every line whose key (the bytes before its first blank) is `key`, in
  // file order, without the line ending. `key` must not be empty. Damaged
  // when a line is too long or the file cannot be read.
  Status FindAll(std::string_view key, std::vector<std::string>& lines);

  // The one line at `offset`, which must be a line start, for files that are
  // read by byte offsets. Damaged when `offset` is at or past the end, the
  // line is too long or the file cannot be read.
  Status ReadLineAt(std::uint64_t offset, std::string& line);

 private:
  static constexpr std::size_t kChunk = 4096;

  // The first line start at or after `position` (the size when there is
  // none); false when the line it lands in is too long or a read fails.
  bool NextLineStart(std::uint64_t position, std::uint64_t& start);

  // Reads up to kChunk bytes at `position` into chunk_; false on an error.
  bool ReadChunk(std::uint64_t position, std::size_t& length);

  int descriptor_ = -1;
  std::uint64_t size_ = 0;
  char chunk_[kChunk];
};

}  // namespace lom

#endif
