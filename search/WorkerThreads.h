// Runs one job on several threads at once, the calling thread among them.
//
// A thread that cannot be started (a limit on threads or processes, or too
// little memory for its stack) is simply not there: the ones that did start,
// down to the calling thread alone, share the whole job, since each takes its
// next piece of work from a common counter until none is left. So the result
// never depends on how many threads ran.
//
// Workers get stacks of kWorkerStackBytes of their own, given back when they
// end, rather than the system's default of several megabytes, which the C
// library keeps for later threads: the deepest pattern the compiler accepts
// needs a small part of it, and under a tight limit on memory the default
// stacks would take the room the words need.
#ifndef LOM_SEARCH_WORKERTHREADS_H
#define LOM_SEARCH_WORKERTHREADS_H

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <new>
#include <thread>
#include <vector>

namespace lom {

inline constexpr std::size_t kWorkerStackBytes = 1u << 20;

namespace detail {

struct WorkerStart {
  const std::function<void(int)>* work;
  int worker;
  void* stack = nullptr;  // mapped for the thread, with a guard page at its low end
  std::size_t stackBytes = 0;
};

inline void* RunWorker(void* start) {
  const auto* s = static_cast<const WorkerStart*>(start);
  (*s->work)(s->worker);
  return nullptr;
}

}  // namespace detail

// Calls `work(worker)` on up to `threads` threads, worker 0 on this one, and
// returns once every call has returned; the number of threads that ran.
// `work` must not throw.
inline int RunOnThreads(int threads, const std::function<void(int)>& work) {
  std::vector<pthread_t> started;
  std::vector<detail::WorkerStart> starts;
  try {
    const std::size_t more = threads > 1 ? static_cast<std::size_t>(threads - 1) : 0;
    started.reserve(more);
    starts.reserve(more);
  } catch (const std::bad_alloc&) {
    threads = 1;
  }
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (int worker = 1; worker < threads; ++worker) {
    detail::WorkerStart start{&work, worker, nullptr, kWorkerStackBytes + page};
    start.stack =
        mmap(nullptr, start.stackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (start.stack == MAP_FAILED) break;
    mprotect(start.stack, page, PROT_NONE);
    pthread_attr_t attributes;
    bool created = false;
    if (pthread_attr_init(&attributes) == 0) {
      starts.push_back(start);
      created = pthread_attr_setstack(&attributes, static_cast<char*>(start.stack) + page, kWorkerStackBytes) == 0 &&
                pthread_create(&started.emplace_back(), &attributes, detail::RunWorker, &starts.back()) == 0;
      if (!created) {
        started.pop_back();
        starts.pop_back();
      }
      pthread_attr_destroy(&attributes);
    }
    if (!created) {
      munmap(start.stack, start.stackBytes);
      break;
    }
  }
  work(0);
  for (std::size_t i = 0; i < started.size(); ++i) {
    pthread_join(started[i], nullptr);
    munmap(starts[i].stack, starts[i].stackBytes);
  }
  return static_cast<int>(started.size()) + 1;
}

// One thread per core the system reports, at least one.
inline int CoreCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

}  // namespace lom

#endif
