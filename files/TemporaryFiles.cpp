// The temporary files beside a file being replaced (see TemporaryFiles.h).
#include "files/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string_view>

#include "files/LinkTarget.h"

namespace lom {
namespace {

constexpr std::string_view kSuffix = ".tmp";
constexpr std::string_view kOldPrefix = ".tmp-";

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The process id of "<pid><separator><n>", or 0 when the text is not that.
pid_t ParseOwner(std::string_view text, char separator) {
  const std::size_t at = text.find(separator);
  if (at == 0 || at == std::string_view::npos || at + 1 == text.size() || at > 9) return 0;
  pid_t owner = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == at) continue;
    if (c < '0' || c > '9') return 0;
    if (i < at) owner = owner * 10 + (c - '0');
  }
  return owner;
}

// The writer's process id in the name of a temporary file beside `name`, or
// 0 when `entry` is no such name.
pid_t TemporaryFileOwner(std::string_view entry, std::string_view name) {
  if (entry.size() <= name.size() + 1 || entry.substr(0, name.size()) != name) return 0;
  entry.remove_prefix(name.size());
  if (entry.substr(0, kOldPrefix.size()) == kOldPrefix) return ParseOwner(entry.substr(kOldPrefix.size()), '-');
  if (entry.front() != '.' || entry.size() <= 1 + kSuffix.size() ||
      entry.substr(entry.size() - kSuffix.size()) != kSuffix) {
    return 0;
  }
  return ParseOwner(entry.substr(1, entry.size() - 1 - kSuffix.size()), '.');
}

}  // namespace

int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + '.' + std::to_string(::getpid()) + '.' + std::to_string(counter++) + std::string(kSuffix);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

void RemoveStaleTemporaries(const std::string& target) {
  const std::string name = NameOf(target);
  DIR* folder = ::opendir(FolderOf(target).c_str());
  if (folder == nullptr) return;
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t owner = TemporaryFileOwner(entry->d_name, name);
    if (owner <= 0 || owner == ::getpid()) continue;
    // Only "no such process" is proof that the write is over.
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

}  // namespace lom
