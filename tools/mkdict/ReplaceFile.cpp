// Replaces a file through a temporary one beside it (see ReplaceFile.h).
#include "tools/mkdict/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lom {
namespace {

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

// A name beside `target` that no other writer uses, opened for writing; its
// permission bits are those a new file gets from the umask.
int CreateTemporary(const std::string& target, std::string& name) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes the rename itself survive a crash. Not every file system can sync a
// folder, and the new file is in place by now either way, so a failure here
// is not the write's failure.
void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The file `path` names once every symbolic link on the way is followed,
// which need not exist yet: a link to a dictionary not built yet is written
// through to its target, and stays a link. False, with `error`, for a loop.
bool FollowLinks(const std::string& path, std::string& target, int& error) {
  target = path;
  // As many links as the system itself follows before it gives up (ELOOP).
  for (int followed = 0; followed < 40; ++followed) {
    struct stat status;
    if (::lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    std::string contents(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 256), '\0');
    for (;;) {
      const ssize_t length = ::readlink(target.c_str(), contents.data(), contents.size());
      if (length < 0) {
        error = errno;
        return false;
      }
      if (static_cast<std::size_t>(length) < contents.size()) {
        contents.resize(static_cast<std::size_t>(length));
        break;
      }
      contents.resize(contents.size() * 2);  // the link changed since lstat
    }
    // A relative link is relative to the folder it is in.
    target = !contents.empty() && contents.front() == '/' ? contents : DirectoryOf(target) + "/" + contents;
  }
  error = ELOOP;
  return false;
}

bool Fail(const std::string& what, const std::string& path, int error, std::string& message) {
  message = what + path + ": " + std::strerror(error);
  return false;
}

// A device or a FIFO holds nothing to lose: it is written as it is.
bool WriteInPlace(const std::string& path, std::string_view bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return Fail("cannot open ", path, errno, error);
  const bool written = WriteAll(fd, bytes);
  const int failure = written ? 0 : errno;
  if (::close(fd) != 0 && written) return Fail("cannot write ", path, errno, error);
  return written || Fail("cannot write ", path, failure, error);
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  struct stat old;
  const bool exists = ::stat(path.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return Fail("cannot write ", path, errno, error);
  if (exists && S_ISDIR(old.st_mode)) return Fail("cannot write ", path, EISDIR, error);
  // /dev/stdout on a pipe is a link to no path at all.
  if (exists && !S_ISREG(old.st_mode)) return WriteInPlace(path, bytes, error);
  std::string target;
  int linkError = 0;
  if (!FollowLinks(path, target, linkError)) return Fail("cannot follow the link ", path, linkError, error);

  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return Fail("cannot create a temporary file beside ", path, errno, error);
  // Best effort: only root, or an owner in the group, can keep the owners.
  if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
    (void)!::fchown(fd, old.st_uid, old.st_gid);
  }
  bool ok = !exists || ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  int failure = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = errno;
  }
  // Only a whole, flushed file takes the old one's place.
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    failure = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return Fail("cannot write ", path, failure != 0 ? failure : EIO, error);
  }
  SyncDirectory(DirectoryOf(target));
  return true;
}

}  // namespace lom
