// Opening and reading dictionary files (see DictionaryFile.h).
#include "dictionary/DictionaryFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lom {
namespace {

FileIdentity IdentityFrom(const struct stat& status) {
  FileIdentity identity;
  identity.device = status.st_dev;
  identity.inode = status.st_ino;
  identity.size = status.st_size;
  identity.modified = status.st_mtim;
  return identity;
}

OpenResult ResultOfErrno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR: return OpenResult::NoSuchFile;
    case EACCES:
    case EPERM: return OpenResult::PermissionDenied;
    case EMFILE:
    case ENFILE: return OpenResult::TooManyFiles;
    default: return OpenResult::Failed;
  }
}

}  // namespace

OpenedFile OpenDictionaryFile(const char* name) {
  OpenedFile file;
  // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer; the
  // flag is cleared again once the file is known to be a regular one.
  const int fd = ::open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    file.error = errno;
    file.result = ResultOfErrno(file.error);
    return file;
  }
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    file.error = errno;
    file.result = OpenResult::Failed;
  } else if (S_ISDIR(status.st_mode)) {
    file.result = OpenResult::IsADirectory;
  } else if (!S_ISREG(status.st_mode)) {
    file.result = OpenResult::NotARegularFile;
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) < 0) {
      file.error = errno;
      file.result = OpenResult::Failed;
    } else {
      file.fd = fd;
      file.result = OpenResult::Opened;
      file.identity = IdentityFrom(status);
      return file;
    }
  }
  ::close(fd);
  return file;
}

bool IdentityOf(const char* name, FileIdentity& identity) {
  struct stat status;
  if (::stat(name, &status) != 0) return false;
  identity = IdentityFrom(status);
  return true;
}

namespace {

// Reads until `size` bytes or the end of the file, going on after
// interruptions; at the file position when `offset` is negative.
long ReadFully(int fd, void* into, std::size_t size, off_t offset) {
  std::size_t got = 0;
  while (got < size) {
    char* to = static_cast<char*>(into) + got;
    const ssize_t n =
        offset < 0 ? ::read(fd, to, size - got) : ::pread(fd, to, size - got, offset + static_cast<off_t>(got));
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long>(got);
}

}  // namespace

long ReadSome(int fd, void* into, std::size_t size) { return ReadFully(fd, into, size, -1); }

long ReadAt(int fd, void* into, std::size_t size, off_t offset) { return ReadFully(fd, into, size, offset); }

}  // namespace lom
