// How the reader opens and reads a dictionary file, and how it tells that a
// file is still the one it loaded.
//
// Only regular files are dictionaries. A name may point at a FIFO, a device
// or a directory, and opening a FIFO for reading waits for a writer for ever:
// the file is opened without waiting, checked, and only then read. Every
// failure keeps its reason, so that the user is told "no such file" rather
// than that the header is incomplete.
//
// A file is the same one while its device, inode, size and modification time
// are; a dictionary rebuilt and renamed into place, or rewritten where it
// lies, is another file, and its blocks must never be read with the old
// header's offsets.
#ifndef LOM_DICTIONARY_DICTIONARYFILE_H
#define LOM_DICTIONARY_DICTIONARYFILE_H

#include <sys/types.h>

#include <cstddef>
#include <ctime>

namespace lom {

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified = {};

  bool operator==(const FileIdentity& other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
  }
  bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

enum class OpenResult {
  Opened,
  NoSuchFile,  // no file by that name, or a folder on its path is missing
  PermissionDenied,
  IsADirectory,
  NotARegularFile,  // a FIFO, a device, a socket
  TooManyFiles,     // the process or the system has no descriptor left
  Failed,           // any other reason; `error` holds it
};

struct OpenedFile {
  int fd = -1;  // owned by the caller when the result is Opened
  OpenResult result = OpenResult::Failed;
  int error = 0;  // the errno behind a failure
  FileIdentity identity;
};

// Opens a regular file for reading without ever waiting on it.
OpenedFile OpenDictionaryFile(const char* name);

// The identity of the file a name points at now; false when there is none.
bool IdentityOf(const char* name, FileIdentity& identity);

// Reads up to `size` bytes at the file position, going on after interrupted
// calls; the number read (less only at the end of the file), or -1 with errno
// set on an error.
long ReadSome(int fd, void* into, std::size_t size);
// The same at `offset`, leaving the file position alone.
long ReadAt(int fd, void* into, std::size_t size, off_t offset);

}  // namespace lom

#endif
