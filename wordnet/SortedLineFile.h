// SortedLineFile: finds lines by their first field in a large text file whose
// lines are sorted byte by byte on that field, without reading the file
// whole. The WordNet index files and exception lists are such files; the
// definition reader (WordNetDatabase) looks every word up through this. The
// data files are read through it too, by byte offset (the reader) or line by
// line (the phrase reader, WordNetPhrases).
//
// A search is a binary search over byte positions: from a position in the
// middle it reads on to the next line start and compares that line's key.
// Reads are positioned reads of a file descriptor that the object holds, so
// they share no file position and separate objects may be used from separate
// threads; a read error is a result, never an exception. A line longer than
// kMaxLineLength, which no sorted word file has, marks the file as damaged
// instead of being read on and on.
//
// Only regular files are opened, and never waited on: a FIFO put in the
// database folder in place of a file would otherwise hold the reader (and the
// window that shows what it reads) until something writes to it.
#ifndef LOM_WORDNET_SORTEDLINEFILE_H
#define LOM_WORDNET_SORTEDLINEFILE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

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
  // file (a folder, a FIFO, a device); OpenProblem then says which.
  bool Open(const std::string& path);
  // Why the last Open failed: the system's reason, or "not a regular file".
  std::string OpenProblem() const;

  // The first line whose key (the bytes before its first blank) is `key`,
  // without the line ending. `key` must not be empty. Damaged when a line is
  // too long or the file cannot be read.
  Status FindFirst(std::string_view key, std::string& line);

  // Calls `take` with every line whose key is `key`, in file order, until it
  // returns false. Found when it was called at least once.
  Status FindEach(std::string_view key, const std::function<bool(std::string_view line)>& take);

  // The one line at `offset`, which must be a line start, for files that are
  // read by byte offsets. Damaged when `offset` is at or past the end, the
  // line is too long or the file cannot be read.
  Status ReadLineAt(std::uint64_t offset, std::string& line);

  // Calls `take` with every line of the file and the offset it starts at, in
  // order, until it returns false. A last line without a line ending counts.
  // Damaged when a line is too long or the file cannot be read.
  Status ForEachLine(const std::function<bool(std::string_view line, std::uint64_t offset)>& take);

 private:
  static constexpr std::size_t kChunk = 4096;

  // Where the lines with `key` begin (the first line start whose key is not
  // below it); false when a line is too long or a read fails.
  bool LowerBound(std::string_view key, std::uint64_t& position);

  // The first line start at or after `position` (the size when there is
  // none); false when the line it lands in is too long or a read fails.
  bool NextLineStart(std::uint64_t position, std::uint64_t& start);

  // Reads up to `size` bytes at `position`; false on an error.
  bool ReadChunk(std::uint64_t position, char* into, std::size_t size, std::size_t& length);

  int descriptor_ = -1;
  int openError_ = 0;  // errno of the last failed Open, or 0 for a file that is not a regular one
  std::uint64_t size_ = 0;
  char chunk_[kChunk];
};

}  // namespace lom

#endif
