// The binary search of SortedLineFile (see SortedLineFile.h), over pread(2):
// every read says where it reads, so nothing has to be sought or reset
// between the many short reads of one search.
#include "wordnet/SortedLineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lom {
namespace {

std::string_view KeyOf(std::string_view line) { return line.substr(0, line.find(' ')); }

}  // namespace

SortedLineFile::~SortedLineFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool SortedLineFile::Open(const std::string& path) {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor_ < 0) return false;
  struct stat status;
  if (::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor_);
    descriptor_ = -1;
    return false;
  }
  size_ = static_cast<std::uint64_t>(status.st_size);
  return true;
}

bool SortedLineFile::ReadChunk(std::uint64_t position, std::size_t& length) {
  for (;;) {
    const ssize_t read = ::pread(descriptor_, chunk_, kChunk, static_cast<off_t>(position));
    if (read >= 0) {
      length = static_cast<std::size_t>(read);
      return true;
    }
    if (errno != EINTR) return false;
  }
}

bool SortedLineFile::NextLineStart(std::uint64_t position, std::uint64_t& start) {
  if (position == 0) {
    start = 0;
    return true;
  }
  // Reading from the byte before `position` finds a line that starts
  // exactly at `position` too.
  for (std::uint64_t at = position - 1; at < size_;) {
    std::size_t length = 0;
    if (!ReadChunk(at, length)) return false;
    if (length == 0) break;
    if (const void* newline = std::memchr(chunk_, '\n', length)) {
      start = at + static_cast<std::uint64_t>(static_cast<const char*>(newline) - chunk_) + 1;
      return true;
    }
    at += length;
    if (at - position > kMaxLineLength) return false;
  }
  start = size_;
  return true;
}

SortedLineFile::Status SortedLineFile::ReadLineAt(std::uint64_t offset, std::string& line) {
  line.clear();
  if (descriptor_ < 0 || offset >= size_) return Status::Damaged;
  for (std::uint64_t at = offset; at < size_;) {
    std::size_t length = 0;
    if (!ReadChunk(at, length)) return Status::Damaged;
    if (length == 0) break;
    const void* newline = std::memchr(chunk_, '\n', length);
    const std::size_t taken = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - chunk_) : length;
    if (line.size() + taken > kMaxLineLength) return Status::Damaged;
    line.append(chunk_, taken);
    if (newline) break;
    at += length;
  }
  return Status::Found;
}

SortedLineFile::Status SortedLineFile::FindAll(std::string_view key, std::vector<std::string>& lines) {
  lines.clear();
  if (key.empty() || key.find(' ') != std::string_view::npos) return Status::NotFound;
  if (descriptor_ < 0) return Status::Damaged;

  // Every line that starts before `low` has a smaller key; the first line
  // that starts at or after `high` has a key at least `key` (or there is
  // none). So when they meet, `low` is where the lines with `key` begin.
  std::uint64_t low = 0;
  std::uint64_t high = size_;
  std::string line;
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    std::uint64_t start = 0;
    if (!NextLineStart(middle, start)) return Status::Damaged;
    if (start >= high) {
      high = middle;
      continue;
    }
    if (ReadLineAt(start, line) != Status::Found) return Status::Damaged;
    if (KeyOf(line) < key) {
      low = start + line.size() + 1;
    } else {
      high = middle;
    }
  }

  for (std::uint64_t position = low; position < size_; position += line.size() + 1) {
    if (ReadLineAt(position, line) != Status::Found) return Status::Damaged;
    if (KeyOf(line) != key) break;
    lines.push_back(line);
  }
  return lines.empty() ? Status::NotFound : Status::Found;
}

}  // namespace lom
