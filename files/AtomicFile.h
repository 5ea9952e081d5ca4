// Replacing a file with new bytes so that anyone who reads it, during the
// write or after a crash at any point, finds either the old file byte for
// byte or the new one whole, never a mix and never half. The program's one
// way of writing a file that matters: lom.ini (settings/), the dictionaries
// lom-mkdict builds (tools/mkdict/), and cache files.
//
// The bytes go to a temporary file beside the file (TemporaryFiles.h), which
// is flushed to the disk and renamed over it; the folder is flushed too, so
// that the rename itself outlives a crash. A failure at any step removes the
// temporary file. Along the way:
//
// - a symbolic link stays a link, and the file at the end of its chain is
//   replaced, or made when it does not exist yet (LinkTarget.h);
// - an existing file keeps its permission bits, and its owner and group as
//   far as the system lets this process give them;
// - a file whose permission bits let no one write it is left alone, even by
//   root (WritablePath.h): someone made it read-only to keep it;
// - a write that the process's file size limit would stop is refused before
//   it starts, with EFBIG ("File too large"), rather than the system killing
//   the process with SIGXFSZ half way;
// - temporary files left beside the file by writers that died before their
//   rename are removed first; those of writers still running are not.
//
// A cache file, which a program can always make again and whose reader checks
// it (by a checksum, say), needs the atomic replace but not the flushing,
// which costs a wait for the disk at every write, nor a wide mode:
//
//   AtomicWriteOptions cache;
//   cache.newFileMode = 0600;  // the user's alone
//   cache.durable = false;
//   cache.keepExisting = false;
//   WriteFileAtomically(cacheHome + "/lom/words.cache", bytes, cache);
//
// While the system runs, every reader still sees the old file or the new one
// whole; after a crash the file may be the old one, or the new one empty or
// cut short, which the reader's check turns away. The folder must exist: the
// caller makes $XDG_CACHE_HOME/lom/ first, private to the user.
#ifndef LOM_FILES_ATOMICFILE_H
#define LOM_FILES_ATOMICFILE_H

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace lom {

struct AtomicWriteOptions {
  // The permission bits of a file that does not exist yet, less the umask,
  // as open(2) gives them. An existing file keeps its own.
  mode_t newFileMode = 0666;
  // Whether the file and the folder's rename are flushed to the disk before
  // the write counts as done (see above for what skipping it risks).
  bool durable = true;
  // Whether what stands at the path is kept as it was: a link stays a link,
  // the file's permission bits and owners stay, and a read-only file is left
  // alone. A file the program alone makes and reads (a cache) is rather
  // replaced outright, link or not, by a file of newFileMode and of the
  // writer's own, so that nobody can point it at another file.
  bool keepExisting = true;
  // What a device, a pipe or a socket in the file's place gets. By default it
  // is refused (NotAFile): a settings file or a cache that is not a file is
  // no place for them, and opening a pipe would wait for a reader. With this,
  // the bytes are written straight into it, having nothing there to keep
  // (lom-mkdict -o /dev/stdout).
  bool writeIntoSpecialFiles = false;
};

enum class AtomicWriteError {
  None,
  NotAFile,         // a directory (systemError EISDIR), or a special file that is refused
  ReadOnly,         // an existing file whose permission bits let no one write it
  LinkNotFollowed,  // a link that cannot be read, or a chain of links that loops (ELOOP)
  NoTemporaryFile,  // no temporary file could be made beside the file (a missing or read-only folder...)
  OpenFailed,       // the special file written into could not be opened
  WriteFailed,      // a later step failed: writing (EFBIG, ENOSPC...), flushing, renaming
};

struct AtomicWriteResult {
  AtomicWriteError error = AtomicWriteError::None;
  int systemError = 0;  // the system's error number of the failed step; 0 for ReadOnly, and a refused special file
  bool Ok() const { return error == AtomicWriteError::None; }
};

// Replaces the file at `path` with `bytes`, or makes it. On any failure the
// file, when there was one, is as it was.
AtomicWriteResult WriteFileAtomically(const std::string& path, std::string_view bytes,
                                      const AtomicWriteOptions& options = {});
// The same with the bytes in pieces, written one after another: a large file
// made of parts kept apart (a cache of blocks) need not be copied into one.
AtomicWriteResult WriteFileAtomically(const std::string& path, const std::vector<std::string_view>& bytes,
                                      const AtomicWriteOptions& options = {});

}  // namespace lom

#endif
