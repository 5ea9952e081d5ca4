// lom-find's whole-dictionary search on 1 and 2 threads with the default
// dictionary already loaded: the part of a command-line search that `-j`
// can share out. Process start and the dictionary load, which stay serial,
// are what a whole-process timing (hyperfine, bench/vs-grep) adds to these.
// Wall-clock time, since the work is spread over threads; matches are
// counted, not printed.
//
//   build/bin/parallel_scan_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <string>

#include "dictionary/Dictionary.h"
#include "tools/find/ParallelSearch.h"

namespace {

void ParallelScan(benchmark::State& state, const std::string& pattern) {
  if (!lom::LoadDictionary(LOM_DEFAULT_DICTIONARY)) {
    state.SkipWithError("cannot load the default dictionary");
    return;
  }
  lom::ParallelSearchOptions options;
  options.pattern = pattern;
  options.countOnly = true;
  options.jobs = static_cast<int>(state.range(0));
  lom::ParallelSearchOutput output;
  output.print = [](std::string_view) {};
  output.reportDamage = [](const std::string&) {};
  output.failed = [] { return false; };
  const lom::Dictionary& dictionary = lom::CurrentDictionary();
  long words = 0;
  for (int length = 1; length < dictionary.slotCount; ++length) words += dictionary.wordCounts[length];
  long matches = 0;
  for (auto _ : state) matches = lom::RunParallelSearch(options, output);
  state.SetItemsProcessed(static_cast<long>(state.iterations()) * words);
  state.counters["matches"] = static_cast<double>(matches);
}

void StarPattern(benchmark::State& state) { ParallelScan(state, "*"); }
void SharingStarsPattern(benchmark::State& state) { ParallelScan(state, "*a*e*i*"); }

BENCHMARK(StarPattern)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SharingStarsPattern)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
