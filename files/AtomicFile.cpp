// Replacing a file through a temporary one beside it (see AtomicFile.h).
#include "files/AtomicFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "files/LinkTarget.h"
#include "files/TemporaryFiles.h"
#include "files/WritablePath.h"

namespace lom {
namespace {

AtomicWriteResult Fail(AtomicWriteError error, int systemError) { return {error, systemError}; }

using Pieces = std::vector<std::string_view>;

std::size_t SizeOf(const Pieces& pieces) {
  std::size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  return size;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool WriteAll(int fd, const Pieces& pieces) {
  for (std::string_view piece : pieces) {
    if (!WriteAll(fd, piece)) return false;
  }
  return true;
}

// Whether writing `size` bytes to a new file would go past the file size limit,
// where the system would stop the write with SIGXFSZ, which kills a process
// that does not ignore it.
bool ExceedsFileSizeLimit(std::size_t size) {
  struct rlimit limit;
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur;
}

// Makes the rename itself survive a crash. Not every file system can flush a
// folder, and the new file is in place by now either way, so a failure here
// is not the write's failure.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// A special file holds nothing to lose: the bytes go straight into it.
AtomicWriteResult WriteInto(const std::string& path, const Pieces& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Fail(AtomicWriteError::OpenFailed, errno);
  const bool written = WriteAll(fd, bytes);
  const int error = written ? 0 : errno;
  if (::close(fd) != 0 && written) return Fail(AtomicWriteError::WriteFailed, errno);
  return written ? AtomicWriteResult{} : Fail(AtomicWriteError::WriteFailed, error);
}

// Gives the new file the old one's owner and group where the system allows
// it: root can give both, an owner only a group of its own. Neither is the
// write's failure: the file is the writer's then, as a new one would be.
void KeepOwners(int fd, const struct stat& old) {
  if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) return;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

AtomicWriteResult ReplaceRegularFile(const std::string& target, const Pieces& bytes,
                                     const AtomicWriteOptions& options) {
  struct stat old;
  // A file replaced outright is as good as none: a link in its place is
  // replaced, not followed.
  const bool exists = options.keepExisting ? ::stat(target.c_str(), &old) == 0 : false;
  if (!options.keepExisting) errno = ENOENT;
  if (!exists && errno != ENOENT) return Fail(AtomicWriteError::WriteFailed, errno);
  if (exists && !S_ISREG(old.st_mode)) return Fail(AtomicWriteError::NotAFile, S_ISDIR(old.st_mode) ? EISDIR : 0);
  // The rename needs only the folder's permission, so the file's own is
  // asked here.
  if (exists && !IsWritablePath(target)) return Fail(AtomicWriteError::ReadOnly, 0);
  if (ExceedsFileSizeLimit(SizeOf(bytes))) return Fail(AtomicWriteError::WriteFailed, EFBIG);

  RemoveStaleTemporaries(target);
  std::string temporary;
  // An existing file's copy is the writer's alone until it has the old bits.
  const int fd = CreateTemporaryBeside(target, exists ? 0600 : options.newFileMode, temporary);
  if (fd < 0) return Fail(AtomicWriteError::NoTemporaryFile, errno);
  bool ok = true;
  if (exists) {
    // The owners first: changing them clears the set-id bits that fchmod sets.
    KeepOwners(fd, old);
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  }
  ok = ok && WriteAll(fd, bytes) && (!options.durable || ::fsync(fd) == 0);
  int error = ok ? 0 : errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  // Only a whole, flushed file takes the old one's place.
  if (ok && ::rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    return Fail(AtomicWriteError::WriteFailed, error != 0 ? error : EIO);
  }
  if (options.durable) SyncFolder(FolderOf(target));
  return {};
}

}  // namespace

AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                      const AtomicWriteOptions& options) {
  return WriteFileAtomically(path, Pieces{bytes}, options);
}

AtomicWriteResult WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& bytes,
                                      const AtomicWriteOptions& options) {
  if (path.empty()) return Fail(AtomicWriteError::WriteFailed, ENOENT);
  // What the path names in the end, links followed by the system: a special
  // file is handled by its path as given, since /dev/stdout on a pipe leads
  // through a link that names no path at all.
  struct stat status;
  const int found = options.keepExisting ? ::stat(path.c_str(), &status) : ::lstat(path.c_str(), &status);
  if (found == 0) {
    if (S_ISDIR(status.st_mode)) return Fail(AtomicWriteError::NotAFile, EISDIR);
    if (S_ISLNK(status.st_mode)) return ReplaceRegularFile(path, bytes, options);
    if (!S_ISREG(status.st_mode)) {
      return options.writeIntoSpecialFiles ? WriteInto(path, bytes) : Fail(AtomicWriteError::NotAFile, 0);
    }
  } else if (errno != ENOENT && errno != ELOOP) {
    return Fail(AtomicWriteError::WriteFailed, errno);
  }
  if (!options.keepExisting) return ReplaceRegularFile(path, bytes, options);
  const LinkTarget target = FollowLinks(path);
  if (target.error != 0) return Fail(AtomicWriteError::LinkNotFollowed, target.error);
  return ReplaceRegularFile(target.path, bytes, options);
}

}  // namespace lom
