// lom.ini on the disk (see SettingsStorage.h).
#include "settings/SettingsStorage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace lom {
namespace {

constexpr char kTemporarySuffix[] = ".tmp";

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
    case SettingsRead::Missing:
      return {};
    case SettingsRead::NotAFile:
      return path + " is not a regular file: no settings are read from it or saved to it";
    case SettingsRead::TooLarge:
      return path + " is larger than 1 MB: only its first 1 MB is read, and no settings are saved to it";
    case SettingsRead::Failed:
      return path + " cannot be read (" + std::strerror(read.error) + "): no settings are read from it";
  }
  return {};
}

std::string DescribeWriteFailure(const SettingsWriteResult& result) {
  switch (result.error) {
    case SettingsWriteError::None:
      return {};
    case SettingsWriteError::BadName:
      return "a setting's name cannot be written";
    case SettingsWriteError::NotAFile:
      return "it is not a regular file";
    case SettingsWriteError::TooLarge:
      return "it is larger than 1 MB";
    case SettingsWriteError::ReadOnly:
      return "the file is read-only";
    case SettingsWriteError::System:
      return std::strerror(result.systemError);
  }
  return {};
}

bool IsWritablePath(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return false;
  return (status.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

namespace {

SettingsWriteResult SystemError(int error) { return {SettingsWriteError::System, error}; }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The writer's process id in the name of a temporary file beside `name`
// ("lom.ini.<pid>.<n>.tmp"), or 0 when the name is not one.
pid_t TemporaryFileOwner(std::string_view entry, std::string_view name) {
  const std::string_view suffix = kTemporarySuffix;
  if (entry.size() <= name.size() + 1 + suffix.size() || entry.substr(0, name.size()) != name ||
      entry[name.size()] != '.' || entry.substr(entry.size() - suffix.size()) != suffix) {
    return 0;
  }
  entry = entry.substr(name.size() + 1, entry.size() - name.size() - 1 - suffix.size());
  const std::size_t dot = entry.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot + 1 == entry.size() || dot > 9) return 0;
  for (std::size_t i = 0; i < entry.size(); ++i) {
    if (i != dot && (entry[i] < '0' || entry[i] > '9')) return 0;
  }
  return static_cast<pid_t>(std::strtol(std::string(entry.substr(0, dot)).c_str(), nullptr, 10));
}

// A write that died between creating its temporary file and the rename left
// that file behind. Only files of processes that no longer run are removed:
// another program's write may be under way at this moment.
void RemoveStaleTemporaries(const std::string& target) {
  const std::string directory = DirectoryOf(target);
  const std::string name = NameOf(target);
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = TemporaryFileOwner(entry->d_name, name);
    if (owner <= 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(dir), entry->d_name, 0);
  }
  ::closedir(dir);
}

// Creates a temporary file beside `target` that no other writer uses; its
// permission bits are those a new file gets from the umask.
int CreateTemporary(const std::string& target, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + '.' + std::to_string(::getpid()) + '.' + std::to_string(counter++) + kTemporarySuffix;
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes the rename itself survive a crash. Not every file system can sync a
// directory, and the new file is in place by now either way, so a failure
// here is not the write's failure.
void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

SettingsWriteResult WriteSettingsBytes(const std::string& path, std::string_view bytes) {
  if (path.empty()) return SystemError(ENOENT);
  // A settings file that is a symbolic link stays one: its target is replaced.
  std::string target = path;
  struct stat link;
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return SystemError(errno);
    target = resolved;
    std::free(resolved);
  }
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return SystemError(errno);
  if (exists && !S_ISREG(old.st_mode)) return {SettingsWriteError::NotAFile, 0};
  // The rename needs only the folder's permission, so the file's own is
  // asked here: a file made read-only stays as it is.
  if (exists && !IsWritablePath(target)) return {SettingsWriteError::ReadOnly, 0};

  RemoveStaleTemporaries(target);
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return SystemError(errno);
  bool ok = !exists || ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return SystemError(error);
  }
  SyncDirectory(DirectoryOf(target));
  return {};
}

}  // namespace lom
