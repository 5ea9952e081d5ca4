// Shares a search's lengths out among threads (see ParallelSearch.h).
//
// The readers are made and destroyed on the calling thread, as the list of
// readers is not shared safely; each worker then touches only its own
// matcher, reader and results, and the dictionary's tables, which nothing
// writes during a search. Compiling a pattern only reads the loaded
// dictionary, so every worker but the first compiles its own on its thread.
#include "tools/find/ParallelSearch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "dictionary/CurrentDictionary.h"
#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"
#include "search/NextPatternMatch.h"
#include "search/MatchOrder.h"

namespace lom {
namespace {

// What one length gave: its matches' texts one after another, each ended by
// a NUL, and the damage found in its block.
struct LengthResult {
  std::string texts;
  std::vector<std::string_view> views;  // into texts, sorted, for a sorted search
  long count = 0;
  std::string damage;
  bool done = false;
};

// The pattern compiled with the search's length limits.
void PrepareMatcher(MatchEngine& matcher, const ParallelSearchOptions& options) {
  matcher.SetMinimumLetters(options.shortest);
  matcher.SetMaximumLetters(options.longest);
  matcher.Compile(options.pattern, CurrentDictionary().alphabet);
}

struct Worker {
  MatchEngine matcher;
  std::unique_ptr<WordReader> reader;
};

class Search {
 public:
  Search(const ParallelSearchOptions& options, int lowest, int highest)
      : options_(options), lowest_(lowest), results_(static_cast<std::size_t>(highest - lowest + 1)) {
    next_ = lowest;
  }

  // Takes lengths until none is left or the output failed.
  void Work(Worker& worker) {
    for (;;) {
      const int length = next_.fetch_add(1);
      if (length >= lowest_ + static_cast<int>(results_.size())) return;
      LengthResult& result = results_[static_cast<std::size_t>(length - lowest_)];
      if (!stopped_.load(std::memory_order_relaxed)) Scan(worker, length, result);
      {
        std::lock_guard<std::mutex> lock(mutex_);
        result.done = true;
      }
      doneChanged_.notify_one();
    }
  }

  // Waits for the length at `index` and hands it out.
  LengthResult& Await(std::size_t index) {
    std::unique_lock<std::mutex> lock(mutex_);
    doneChanged_.wait(lock, [&] { return results_[index].done; });
    return results_[index];
  }
  std::size_t Lengths() const { return results_.size(); }
  void Stop() { stopped_ = true; }

 private:
  void Scan(Worker& worker, int length, LengthResult& result) {
    WordReader& reader = *worker.reader;
    if (!reader.SeekLength(length)) {
      if (reader.BlockDamage() != WordReader::Damage::None) result.damage = reader.DescribeDamage();
      return;
    }
    worker.matcher.SetLength(length);
    for (;;) {
      const WordReader::Result found = NextPatternMatch(reader, worker.matcher);
      if (found == WordReader::Result::ReadFailed) result.damage = reader.DescribeDamage();
      if (found == WordReader::Result::EndOfBlock || found == WordReader::Result::ReadFailed) break;
      if (found == WordReader::Result::Matched) {
        ++result.count;
        if (!options_.countOnly) {
          result.texts += reader.MatchText();
          result.texts += '\0';
        }
      }
      if (stopped_.load(std::memory_order_relaxed)) break;
    }
    if (options_.sorted && !options_.countOnly) {
      for (std::size_t at = 0; at < result.texts.size();) {
        const std::string_view text(result.texts.data() + at);
        result.views.push_back(text);
        at += text.size() + 1;
      }
      std::stable_sort(result.views.begin(), result.views.end(), MatchLess());
    }
  }

  const ParallelSearchOptions& options_;
  const int lowest_;
  std::vector<LengthResult> results_;
  std::atomic<int> next_{0};
  std::atomic<bool> stopped_{false};
  std::mutex mutex_;
  std::condition_variable doneChanged_;
};

// Merges runs that are each sorted, neighbours first, so that equal texts
// keep the order of their runs: the order a stable sort of all gives.
void MergeRuns(std::vector<std::string_view>& all, std::vector<std::size_t> ends) {
  while (ends.size() > 1) {
    std::vector<std::size_t> merged;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < ends.size(); i += 2) {
      if (i + 1 < ends.size()) {
        std::inplace_merge(all.begin() + static_cast<long>(begin), all.begin() + static_cast<long>(ends[i]),
                           all.begin() + static_cast<long>(ends[i + 1]), MatchLess());
        merged.push_back(ends[i + 1]);
      } else {
        merged.push_back(ends[i]);
      }
      begin = merged.back();
    }
    ends = std::move(merged);
  }
}

}  // namespace

long RunParallelSearch(const ParallelSearchOptions& options, const ParallelSearchOutput& output) {
  // The first worker's matcher tells the lengths to search, so it is
  // compiled here; the others compile on their own threads, while the first
  // already scans.
  std::vector<std::unique_ptr<Worker>> workers;
  workers.push_back(std::make_unique<Worker>());
  MatchEngine& first = workers.front()->matcher;
  PrepareMatcher(first, options);
  if (!first.IsCompiled() || first.LowestLength() > first.HighestLength()) return 0;
  const int lowest = first.LowestLength();
  const int highest = first.HighestLength();
  const int threads = std::max(1, std::min(options.jobs, highest - lowest + 1));
  while (static_cast<int>(workers.size()) < threads) workers.push_back(std::make_unique<Worker>());
  for (auto& worker : workers) worker->reader = std::make_unique<WordReader>();

  Search search(options, lowest, highest);
  std::vector<std::thread> running;
  for (auto& worker : workers) {
    const bool compiled = worker == workers.front();
    running.emplace_back([&search, &worker, &options, compiled] {
      if (!compiled) PrepareMatcher(worker->matcher, options);
      search.Work(*worker);
    });
  }

  long count = 0;
  std::vector<std::string_view> sorted;
  std::vector<std::size_t> runEnds;
  for (std::size_t i = 0; i < search.Lengths(); ++i) {
    LengthResult& result = search.Await(i);
    count += result.count;
    if (!result.damage.empty()) output.reportDamage(result.damage);
    if (options.countOnly) continue;
    if (options.sorted) {
      sorted.insert(sorted.end(), result.views.begin(), result.views.end());
      runEnds.push_back(sorted.size());
      continue;
    }
    for (std::size_t at = 0; at < result.texts.size() && !output.failed();) {
      const std::string_view text(result.texts.data() + at);
      output.print(text);
      at += text.size() + 1;
    }
    std::string().swap(result.texts);
    if (output.failed()) search.Stop();
  }
  for (std::thread& thread : running) thread.join();
  MergeRuns(sorted, runEnds);
  for (std::string_view text : sorted) {
    if (output.failed()) break;
    output.print(text);
  }
  for (auto& worker : workers) worker->reader.reset();
  return count;
}

}  // namespace lom
