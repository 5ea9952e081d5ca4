// The lock around a file's update (see FileUpdateLock.h).
#include "files/FileUpdateLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "files/LinkTarget.h"

namespace lom {

FileUpdateLock::FileUpdateLock(const std::string& path, std::chrono::milliseconds wait) {
  if (path.empty()) return;
  const LinkTarget target = FollowLinks(path);
  const int fd = ::open(FolderOf(target.error == 0 ? target.path : path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Polled rather than waited for in flock itself, which could wait for ever.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::chrono::milliseconds pause{1};
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    const int error = errno;
    if (error == EINTR) continue;
    if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
      busy_ = error == EWOULDBLOCK;
      ::close(fd);
      return;
    }
    std::this_thread::sleep_for(pause);
    pause = std::min(pause * 2, std::chrono::milliseconds{20});
  }
}

FileUpdateLock::~FileUpdateLock() {
  // Closing the folder lets the lock go.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace lom
