// Answers of several words over the default dictionary's word store, on one
// core: for each search, the answers, the time to the first of them and to
// the last (the whole set, or the limit), the best of several runs, each run
// building its search afresh (the words that fit, their order) as a user's
// search does. The store is decoded once before any timing. Then how soon
// a Stop from another thread is answered (the window's Stop must answer
// within 50 ms), and last the process's peak memory, the store's included.
//
//   build/bin/phrase_benchmark [RUNS] [DICTIONARY]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "bench/StoreScan.h"
#include "search/PhraseSearch.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Case {
  const char* pattern;
  int words;
  std::size_t limit;  // 0: the whole set
};

const Case kCases[] = {
    // Two words, 10 to 12 letters: the whole set.
    {";restaurant", 2, 0},
    {";illustrate", 2, 0},
    {";dormitories", 2, 0},
    {";punishments", 2, 0},
    {";desperation", 2, 0},
    {";conversation", 2, 0},
    {";intermission", 2, 0},
    {";assimilation", 2, 0},
    {";conversatio.", 2, 0},
    {";conversati..", 2, 0},
    // Three words, 12 letters and more.
    {";conversation", 3, 0},
    {";intermission", 3, 0},
    {";assimilation", 3, 0},
    {";restaurateur", 3, 0},
    {";conversation", 3, 1000},
    {";constitutional", 3, 1000},
    // Four words, and the searches the limit bounds.
    {";conversation", 4, 1000},
    {";e*", 3, 1000},
    {"c*x*y", 2, 1000},
    {"q*z", 2, 1000},
};

class Timing : public lom::PhraseSink {
 public:
  explicit Timing(Clock::time_point start) : start_(start) {}
  void AddPhrases(const lom::Phrase*, std::size_t count) override {
    if (answers == 0) first = Clock::now() - start_;
    answers += count;
  }
  std::size_t answers = 0;
  Clock::duration first{};

 private:
  Clock::time_point start_;
};

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const char* dictionary = argc > 2 ? argv[2] : LOM_DEFAULT_DICTIONARY;
  std::string failure;
  const std::shared_ptr<const lom::WordStore> store = lom::bench::LoadStore(dictionary, failure);
  if (!store) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  std::printf("%-18s %5s %6s %9s %12s %12s\n", "pattern", "words", "limit", "answers", "first (ms)", "all (ms)");
  for (const Case& c : kCases) {
    double first = 1e300;
    double all = 1e300;
    std::size_t answers = 0;
    for (int run = 0; run < runs; ++run) {
      const Clock::time_point start = Clock::now();
      lom::PhraseRequest request;
      request.store = store;
      request.pattern = c.pattern;
      request.words = c.words;
      request.limit = c.limit;
      lom::PhraseSearch search(std::move(request));
      Timing timing(start);
      search.Run(timing, 1);
      all = std::min(all, Milliseconds(Clock::now() - start));
      first = std::min(first, Milliseconds(timing.first));
      answers = timing.answers;
    }
    std::printf("%-18s %5d %6zu %9zu %12.1f %12.1f\n", c.pattern, c.words, c.limit, answers, first, all);
  }
  // Stopped 20 ms into each run, and run on, until every answer is out.
  {
    lom::PhraseRequest request;
    request.store = store;
    request.pattern = ";conversation";
    request.words = 3;
    lom::PhraseSearch search(std::move(request));
    Timing sink(Clock::now());
    Clock::duration slowest{};
    int stops = 0;
    while (!search.Complete() && stops < 10000) {
      Clock::time_point stopped{};
      std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        stopped = Clock::now();
        search.Stop();
      });
      search.Run(sink, 2);
      const Clock::time_point back = Clock::now();
      stopper.join();
      if (back > stopped) slowest = std::max(slowest, back - stopped);
      search.Resume();
      ++stops;
    }
    std::printf("stop answered within: %.1f ms at the slowest of %d stops (;conversation, 3 words, 2 threads)\n",
                Milliseconds(slowest), stops);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024);
  return 0;
}
