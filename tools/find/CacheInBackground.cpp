// The word store's cache built after a search (see CacheInBackground.h).
#include "tools/find/CacheInBackground.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <new>

#include "search/WordStoreBuilder.h"
#include "search/WordStoreCache.h"

namespace lom {

bool CacheWordStore(const std::shared_ptr<const Dictionary>& dictionary, int threads) {
  try {
    const WordStoreBuild build = BuildWordStore(dictionary, threads);
    return build.store && WriteWordStoreCache(*build.store);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void CacheWordStoreInBackground(const std::shared_ptr<const Dictionary>& dictionary) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child != 0) return;  // the parent, or no child: the next search reads the file again
  // Away from the terminal's process group, so that Ctrl+C in the next
  // command does not reach it; with nothing of the parent's open.
  ::setsid();
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  for (int fd = 0; fd <= 2; ++fd) {
    if (null >= 0) ::dup2(null, fd);
  }
  ::close_range(3, ~0U, 0);
  // What the user runs next comes first.
  ::setpriority(PRIO_PROCESS, 0, 10);
  // One writer at a time for a dictionary: searches run in quick succession
  // each start one, and the later ones find the cache made, or give way to
  // the one at it. The lock is on the dictionary file, which is there
  // whatever becomes of the cache folder; nothing else takes it.
  const int lock = ::open(dictionary->path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0) ::_exit(0);
  if (ReadWordStoreCache(dictionary, 1, qdx::kMaxWordLetters)) ::_exit(0);
  const bool written = CacheWordStore(dictionary, 1);
  // No destructor or exit handler of the parent's runs twice.
  ::_exit(written ? 0 : 1);
}

}  // namespace lom
