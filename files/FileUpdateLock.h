// An advisory lock that makes reading a file, changing it and replacing it
// one step among the processes that take it. Without it two programs that
// update the same file each read it, change their part and replace it, and
// the one that replaces it last undoes the other's changes; with it the
// second reads the file only once the first has replaced it, and keeps its
// changes. Readers need no lock: a file replaced atomically (AtomicFile.h)
// is always whole.
//
// The lock is held on the folder that holds the file (flock(2)), links
// followed, so that writers reaching the file by different paths share it.
// Not on the file itself, which every update replaces: a second writer would
// lock the old file, which is no longer there, while a third locks the new
// one. And not on a lock file, which would be one more file in the folder,
// and which could not be made where the file itself is still read.
#ifndef LOM_FILES_FILEUPDATELOCK_H
#define LOM_FILES_FILEUPDATELOCK_H

#include <chrono>
#include <string>

namespace lom {

class FileUpdateLock {
 public:
  // Long enough for another writer's read, change and flushed replace, even
  // on a busy disk; short enough that a stopped program holding the lock
  // does not hang this one.
  static constexpr std::chrono::milliseconds kDefaultWait{5000};

  // Takes the lock for an update of the file at `path`, waiting up to `wait`
  // while another process holds it.
  explicit FileUpdateLock(const std::string& path, std::chrono::milliseconds wait = kDefaultWait);
  // Lets it go.
  ~FileUpdateLock();
  FileUpdateLock(const FileUpdateLock&) = delete;
  FileUpdateLock& operator=(const FileUpdateLock&) = delete;

  // True when another process held the lock all the while: the update is not
  // to be made. Where the system cannot lock the folder at all (it cannot be
  // read, or its file system keeps no such locks, as NFS for folders), the
  // update goes ahead unlocked, as it would without this class; Held() then
  // says false, and so does Busy().
  bool Busy() const { return busy_; }
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;  // the locked folder, open while held
  bool busy_ = false;
};

}  // namespace lom

#endif
