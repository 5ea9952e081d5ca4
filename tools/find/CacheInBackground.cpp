// The word store's cache built after a search (see CacheInBackground.h).
#include "tools/find/CacheInBackground.h"

#include <fcntl.h>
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
  const bool written = CacheWordStore(dictionary, 1);
  // No destructor or exit handler of the parent's runs twice.
  ::_exit(written ? 0 : 1);
}

}  // namespace lom
