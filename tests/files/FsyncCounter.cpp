// fsync(2), counted (see FsyncCounter.h).
#include "tests/files/FsyncCounter.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>

namespace {
std::atomic<int> calls{0};
}  // namespace

extern "C" int fsync(int fd) {
  ++calls;
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace lom::test {

int FsyncCalls() { return calls.load(); }

}  // namespace lom::test
