// lom.ini on the disk (see SettingsStorage.h).
#include "settings/SettingsStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/AtomicFile.h"

namespace lom {
namespace {

bool IsMissingError(int error) { return error == ENOENT || error == ENOTDIR; }

SettingsBytes FailedRead(int error) {
  SettingsBytes read;
  read.status = SettingsRead::Failed;
  read.error = error;
  return read;
}

// Reads at most kSettingsSizeLimit + 1 bytes: one more than may be kept is
// enough to know that the file is too large.
bool ReadUpToLimit(int fd, std::size_t expectedSize, std::string& bytes) {
  bytes.resize(std::min(expectedSize, kSettingsSizeLimit) + 1);
  std::size_t have = 0;
  while (have <= kSettingsSizeLimit) {
    if (have == bytes.size()) bytes.resize(std::min(bytes.size() * 2, kSettingsSizeLimit + 1));
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  return true;
}

}  // namespace

SettingsBytes ReadSettingsBytes(const std::string& path) {
  SettingsBytes read;
  if (path.empty()) return read;
  // Only a regular file is opened at all: opening a pipe waits for a writer,
  // and opening a device may do something.
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return IsMissingError(errno) ? read : FailedRead(errno);
  if (!S_ISREG(status.st_mode)) {
    read.status = SettingsRead::NotAFile;
    return read;
  }
  // Not blocking, in case something else took the file's place meanwhile.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return IsMissingError(errno) ? read : FailedRead(errno);
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    read.status = SettingsRead::NotAFile;
    return read;
  }
  const bool ok = ReadUpToLimit(fd, static_cast<std::size_t>(status.st_size), read.bytes);
  const int error = errno;
  ::close(fd);
  if (!ok) return FailedRead(error);

  read.status = SettingsRead::Read;
  if (read.bytes.size() > kSettingsSizeLimit) {
    // A line cut in two would read as a different value: the cut is made at
    // the end of the last whole line.
    const std::size_t lastNewline = read.bytes.rfind('\n', kSettingsSizeLimit - 1);
    read.bytes.resize(lastNewline == std::string::npos ? 0 : lastNewline + 1);
    read.bytes.shrink_to_fit();
    read.status = SettingsRead::TooLarge;
  }
  return read;
}

std::string SettingsReadWarning(const std::string& path, const SettingsBytes& read) {
  switch (read.status) {
    case SettingsRead::Read:
    case SettingsRead::Missing: return {};
    case SettingsRead::NotAFile: return path + " is not a regular file: no settings are read from it or saved to it";
    case SettingsRead::TooLarge:
      return path + " is larger than 1 MB: only its first 1 MB is read, and no settings are saved to it";
    case SettingsRead::Failed:
      return path + " cannot be read (" + std::strerror(read.error) + "): no settings are read from it";
  }
  return {};
}

std::string DescribeWriteFailure(const SettingsWriteResult& result) {
  switch (result.error) {
    case SettingsWriteError::None: return {};
    case SettingsWriteError::BadName: return "a setting's name cannot be written";
    case SettingsWriteError::NotAFile: return "it is not a regular file";
    case SettingsWriteError::TooLarge: return "it is larger than 1 MB";
    case SettingsWriteError::ReadOnly: return "the file is read-only";
    case SettingsWriteError::Busy: return "another program is writing to it";
    case SettingsWriteError::System: return std::strerror(result.systemError);
  }
  return {};
}

SettingsWriteResult WriteSettingsBytes(const std::string& path, std::string_view bytes) {
  const AtomicWriteResult result = WriteFileAtomically(path, bytes);
  switch (result.error) {
    case AtomicWriteError::None: return {};
    case AtomicWriteError::NotAFile: return {SettingsWriteError::NotAFile, 0};
    case AtomicWriteError::ReadOnly: return {SettingsWriteError::ReadOnly, 0};
    case AtomicWriteError::LinkNotFollowed:
    case AtomicWriteError::NoTemporaryFile:
    case AtomicWriteError::OpenFailed:
    case AtomicWriteError::WriteFailed: break;
  }
  return {SettingsWriteError::System, result.systemError};
}

}  // namespace lom
