// Runs one job on several threads at once, the calling thread among them.
//
// A thread that cannot be started (a limit on threads or processes, or too
// little memory for its stack) is simply not there: the ones that did start,
// down to the calling thread alone, share the whole job, since each takes its
// next piece of work from a common counter until none is left. So the result
// never depends on how many threads ran.
#ifndef LOM_SEARCH_WORKERTHREADS_H
#define LOM_SEARCH_WORKERTHREADS_H

#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace lom {

// Calls `work(worker)` on up to `threads` threads, worker 0 on this one, and
// returns once every call has returned; the number of threads that ran.
template <typename Work>
int RunOnThreads(int threads, Work&& work) {
  std::vector<std::thread> started;
  try {
    started.reserve(threads > 1 ? static_cast<std::size_t>(threads - 1) : 0);
  } catch (const std::bad_alloc&) {
    threads = 1;
  }
  for (int worker = 1; worker < threads; ++worker) {
    try {
      started.emplace_back([&work, worker] { work(worker); });
    } catch (const std::system_error&) {
      break;
    } catch (const std::bad_alloc&) {
      break;
    }
  }
  work(0);
  for (std::thread& thread : started) thread.join();
  return static_cast<int>(started.size()) + 1;
}

// One thread per core the system reports, at least one.
inline int CoreCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

}  // namespace lom

#endif
