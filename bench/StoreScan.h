// Searches a word store as lom-find and the window do, through SearchCore,
// and counts or keeps what it finds: shared by the benchmarks that time
// searches of the store.
#ifndef LOM_BENCH_STORESCAN_H
#define LOM_BENCH_STORESCAN_H

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "search/SearchCore.h"
#include "search/WordStore.h"
#include "search/WordStoreBuilder.h"
#include "search/WorkerThreads.h"

namespace lom::bench {

class CountingSink : public SearchSink {
 public:
  void AddMatches(const WordId*, std::size_t count) override { matches += static_cast<long>(count); }
  long matches = 0;
};

class KeepingSink : public SearchSink {
 public:
  void AddMatches(const WordId* ids, std::size_t count) override { found.insert(found.end(), ids, ids + count); }
  std::vector<WordId> found;
};

// Searches every length the pattern allows up to `longest`, on `threads` threads; returns
// the words examined (every row of those lengths), or -1 when the pattern
// does not compile.
inline long ScanStore(const std::shared_ptr<const WordStore>& store, const std::string& pattern, int threads,
                      SearchSink& sink, int longest = qdx::kMaxWordLetters) {
  SearchRequest request;
  request.store = store;
  request.pattern = pattern;
  request.longest = longest < qdx::kMaxWordLetters ? longest : qdx::kMaxWordLetters;
  SearchCore core(std::move(request));
  if (!core.Compiled()) return -1;
  core.Run(sink, threads);
  long words = 0;
  for (int length = core.Lowest(); length <= core.Highest(); ++length) words += store->Rows(length);
  return words;
}

// The store of the dictionary at `path`, decoded on every core; null with
// `failure` set when it cannot be loaded or read.
inline std::shared_ptr<const WordStore> LoadStore(const char* path, std::string& failure) {
  const DictionaryLoad load = LoadDictionary(path);
  if (!load.Loaded()) {
    failure = std::string("cannot load ") + path + ": " + load.Describe();
    return nullptr;
  }
  WordStoreBuild build = BuildWordStore(load.dictionary, CoreCount());
  if (!build.store) failure = std::string("cannot read ") + path + ": " + build.failure;
  return build.store;
}

}  // namespace lom::bench

#endif
