// Following a chain of symbolic links to the file it names (see LinkTarget.h).
#include "files/LinkTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lom {
namespace {

// The text of the link at `path`; false, with errno set, when it cannot be read.
bool ReadLink(const std::string& path, std::size_t sizeHint, std::string& text) {
  text.resize(sizeHint > 0 ? sizeHint + 1 : 256);
  for (;;) {
    const ssize_t n = ::readlink(path.c_str(), text.data(), text.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) < text.size()) {
      text.resize(static_cast<std::size_t>(n));
      return true;
    }
    // The link grew since lstat, or lstat gave no size: try a larger buffer.
    text.resize(text.size() * 2);
  }
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

LinkTarget FollowLinks(const std::string& path) {
  std::string current = path;
  for (int followed = 0;; ++followed) {
    struct stat status;
    // Anything but a link, even a name that cannot be looked at, is the end:
    // the write that follows says what is wrong with it.
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {current, 0};
    if (followed == kMaxLinksFollowed) return {{}, ELOOP};
    std::string destination;
    if (!ReadLink(current, static_cast<std::size_t>(status.st_size), destination)) return {{}, errno};
    if (destination.empty()) return {{}, ENOENT};
    if (destination.front() != '/' && current.find('/') != std::string::npos) {
      const std::string folder = FolderOf(current);
      destination = (folder == "/" ? std::string() : folder) + '/' + destination;
    }
    current = destination;
  }
}

}  // namespace lom
