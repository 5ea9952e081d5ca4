// The binary search of SortedLineFile (see SortedLineFile.h), over pread(2):
// every read says where it reads, so nothing has to be sought or reset
// between the many short reads of one search.
#include "wordnet/SortedLineFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace lom {
namespace {

std::string_view KeyOf(std::string_view line) { return line.substr(0, line.find(' ')); }

// Large reads for a walk through a whole file; a search reads kChunk bytes.
constexpr std::size_t kSequentialChunk = 1 << 16;

}  // namespace

SortedLineFile::~SortedLineFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool SortedLineFile::Open(const std::string& path) {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  size_ = 0;
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer. The
  // flag is cleared once the file is known to be a regular one.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    openError_ = errno;
    return false;
  }
  struct stat status;
  int flags = -1;
  if (::fstat(fd, &status) != 0 || (flags = ::fcntl(fd, F_GETFL)) < 0) {
    openError_ = errno;
  } else if (!S_ISREG(status.st_mode)) {
    openError_ = S_ISDIR(status.st_mode) ? EISDIR : 0;
  } else if (::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
    openError_ = errno;
  } else {
    descriptor_ = fd;
    openError_ = 0;
    size_ = static_cast<std::uint64_t>(status.st_size);
    return true;
  }
  ::close(fd);
  return false;
}

std::string SortedLineFile::OpenProblem() const {
  return openError_ != 0 ? std::strerror(openError_) : "not a regular file";
}

bool SortedLineFile::ReadChunk(std::uint64_t position, char* into, std::size_t size, std::size_t& length) {
  for (;;) {
    const ssize_t read = ::pread(descriptor_, into, size, static_cast<off_t>(position));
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
    if (!ReadChunk(at, chunk_, kChunk, length)) return false;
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
    if (!ReadChunk(at, chunk_, kChunk, length)) return Status::Damaged;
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

bool SortedLineFile::LowerBound(std::string_view key, std::uint64_t& position) {
  // Every line that starts before `low` has a smaller key; the first line
  // that starts at or after `high` has a key at least `key` (or there is
  // none). So when they meet, `low` is where the lines with `key` begin.
  std::uint64_t low = 0;
  std::uint64_t high = size_;
  std::string line;
  while (low < high) {
    const std::uint64_t middle = low + (high - low) / 2;
    std::uint64_t start = 0;
    if (!NextLineStart(middle, start)) return false;
    if (start >= high) {
      high = middle;
      continue;
    }
    if (ReadLineAt(start, line) != Status::Found) return false;
    if (KeyOf(line) < key) {
      low = start + line.size() + 1;
    } else {
      high = middle;
    }
  }
  position = low;
  return true;
}

SortedLineFile::Status SortedLineFile::FindEach(std::string_view key,
                                                const std::function<bool(std::string_view line)>& take) {
  if (key.empty() || key.find(' ') != std::string_view::npos) return Status::NotFound;
  if (descriptor_ < 0) return Status::Damaged;
  std::uint64_t position = 0;
  if (!LowerBound(key, position)) return Status::Damaged;
  bool found = false;
  for (std::string line; position < size_; position += line.size() + 1) {
    if (ReadLineAt(position, line) != Status::Found) return Status::Damaged;
    if (KeyOf(line) != key) break;
    found = true;
    if (!take(line)) break;
  }
  return found ? Status::Found : Status::NotFound;
}

SortedLineFile::Status SortedLineFile::FindFirst(std::string_view key, std::string& line) {
  line.clear();
  return FindEach(key, [&](std::string_view found) {
    line = found;
    return false;
  });
}

SortedLineFile::Status SortedLineFile::ForEachLine(
    const std::function<bool(std::string_view line, std::uint64_t offset)>& take) {
  if (descriptor_ < 0) return Status::Damaged;
  // The bytes read and not yet handed out: the start of a line that goes on
  // in the next read, which is never longer than a line may be.
  std::vector<char> buffer(kMaxLineLength + 1 + kSequentialChunk);
  std::size_t held = 0;
  std::uint64_t heldOffset = 0;  // where the held bytes start in the file
  for (std::uint64_t at = 0;;) {
    std::size_t length = 0;
    if (!ReadChunk(at, buffer.data() + held, kSequentialChunk, length)) return Status::Damaged;
    at += length;
    held += length;
    std::size_t start = 0;
    for (const char* newline;
         (newline = static_cast<const char*>(std::memchr(buffer.data() + start, '\n', held - start))) != nullptr;) {
      const std::size_t end = static_cast<std::size_t>(newline - buffer.data());
      if (end - start > kMaxLineLength) return Status::Damaged;
      if (!take(std::string_view(buffer.data() + start, end - start), heldOffset + start)) return Status::Found;
      start = end + 1;
    }
    if (held - start > kMaxLineLength) return Status::Damaged;
    if (length == 0) {
      if (held > start) take(std::string_view(buffer.data() + start, held - start), heldOffset + start);
      return Status::Found;
    }
    std::memmove(buffer.data(), buffer.data() + start, held - start);
    held -= start;
    heldOffset += start;
  }
}

}  // namespace lom
