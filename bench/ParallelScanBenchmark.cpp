// The search core on 1 and 2 threads (the `/1`, `/2` suffix): wall-clock
// time of a whole search of a word store already in memory, the part of a
// search that lom-find's `-j` and the window's threads share out, in words
// examined per second (items_per_second). Two stores:
//
//   default/NAME      the default dictionary's;
//   two-million/NAME  2 million words made from it: each word as it is and
//                     in copies whose letters a to z are shifted along the
//                     alphabet (cat, dbu, ecv, ...), so that the copies
//                     differ and match differently.
//
// Before it is timed, each search is run on 1 and on 2 threads and must find
// the same words in the same order; where it does not, the row reports an
// error instead of a time.
//
//   build/bin/parallel_scan_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bench/StoreScan.h"
#include "search/WordStore.h"

namespace {

constexpr std::uint32_t kBigStoreWords = 2000000;

// The copies of `base`'s words that make at least kBigStoreWords. Their
// texts are their letters spelt (no exceptions are kept) and their ranks
// number them in store order: a search reads neither.
std::shared_ptr<const lom::WordStore> MakeBigStore(const lom::WordStore& base) {
  const std::uint32_t copies = (kBigStoreWords + base.WordCount() - 1) / base.WordCount();
  lom::WordStore::RowCounts rows{};
  for (int length = 1; length < lom::qdx::kMaxSlots; ++length) rows[length] = base.Rows(length) * copies;
  auto store = std::make_shared<lom::WordStore>(base.SharedSource(), rows);
  std::uint32_t rank = 0;
  for (int length = 1; length < lom::qdx::kMaxSlots; ++length) {
    if (rows[length] == 0) continue;
    const lom::BlockLayout layout = lom::BlockLayout::For(length, rows[length], 0, 0);
    std::shared_ptr<std::uint64_t[]> bytes(new std::uint64_t[layout.size / sizeof(std::uint64_t)]());
    char* at = reinterpret_cast<char*>(bytes.get());
    auto* codes = reinterpret_cast<lom::LetterCode*>(at + layout.codes);
    auto* masks = reinterpret_cast<std::uint32_t*>(at + layout.masks);
    auto* ranks = reinterpret_cast<std::uint32_t*>(at + layout.ranks);
    const lom::LengthBlock& block = base.Block(length);
    std::uint32_t row = 0;
    for (std::uint32_t copy = 0; copy < copies; ++copy) {
      for (std::uint32_t from = 0; from < block.Rows(); ++from, ++row) {
        lom::LetterCode* word = codes + static_cast<std::size_t>(row) * static_cast<std::size_t>(length + 1);
        std::memcpy(word, block.Row(from), static_cast<std::size_t>(length) + 1);
        std::uint32_t mask = 0;
        for (int i = 0; i < length; ++i) {
          if (word[i] < 26) word[i] = static_cast<lom::LetterCode>((word[i] + copy) % 26);
          mask |= lom::LetterBit(word[i]);
        }
        masks[row] = mask;
        ranks[row] = rank++;
      }
    }
    store->SetBlock(length, lom::LengthBlock(length, rows[length], 0, 0, bytes, bytes.get()), {});
  }
  return store;
}

struct Stores {
  std::shared_ptr<const lom::WordStore> defaultStore;
  std::shared_ptr<const lom::WordStore> bigStore;
  std::string failure;
};

const Stores& TheStores() {
  static const Stores stores = [] {
    Stores s;
    s.defaultStore = lom::bench::LoadStore(LOM_DEFAULT_DICTIONARY, s.failure);
    if (s.defaultStore) s.bigStore = MakeBigStore(*s.defaultStore);
    return s;
  }();
  return stores;
}

void ParallelScan(benchmark::State& state, bool big, const std::string& pattern) {
  const Stores& stores = TheStores();
  if (!stores.defaultStore) {
    state.SkipWithError(stores.failure.c_str());
    return;
  }
  const std::shared_ptr<const lom::WordStore>& store = big ? stores.bigStore : stores.defaultStore;
  const int threads = static_cast<int>(state.range(0));
  lom::bench::KeepingSink one, two;
  if (lom::bench::ScanStore(store, pattern, 1, one) < 0) {
    state.SkipWithError(("does not compile: " + pattern).c_str());
    return;
  }
  lom::bench::ScanStore(store, pattern, 2, two);
  if (one.found != two.found) {
    state.SkipWithError("1 and 2 threads found other words or another order");
    return;
  }
  long words = 0;
  lom::bench::CountingSink sink;
  for (auto _ : state) words += lom::bench::ScanStore(store, pattern, threads, sink);
  state.SetItemsProcessed(words);
  state.SetLabel(pattern);
  state.counters["matches"] = static_cast<double>(one.found.size());
}

}  // namespace

int main(int argc, char** argv) {
  const struct {
    const char* name;
    const char* pattern;
  } patterns[] = {
      {"star", "*"},
      {"sharing-stars", "*a*e*i*"},
      {"anagram-aeinrst", ";aeinrst"},
      {"general", "*[aeiou]n*g"},
  };
  for (bool big : {false, true}) {
    for (const auto& p : patterns) {
      const std::string name = std::string(big ? "two-million/" : "default/") + p.name;
      benchmark::RegisterBenchmark(name.c_str(), ParallelScan, big, std::string(p.pattern))
          ->Arg(1)
          ->Arg(2)
          ->UseRealTime()
          ->Unit(benchmark::kMillisecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
