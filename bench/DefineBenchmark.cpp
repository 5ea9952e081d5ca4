// Lookups in Debian's WordNet database as lom-define makes them, from opening
// the files to the last synset read. LOM's bus route waits for lom-define's
// answer, and lom-define answers after the lookup, so this is most of the
// wait between pressing Lookup and seeing the definition.
//
//   build/bin/define_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include "wordnet/WordNetDatabase.h"

namespace {

void Lookup(benchmark::State& state, const char* word) {
  const lom::WordNetDatabase database;
  if (database.Check().status != lom::LookupStatus::NoEntry) {
    state.SkipWithError("no WordNet database: run scripts/setup (package wordnet-base)");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(database.Lookup(word));
}

// A short entry; the most senses of any word; every part of speech and
// base forms from the exception list; a collocation found through its
// first word; and no entry, which tries every rule of every part.
BENCHMARK_CAPTURE(Lookup, cat, "cat")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Lookup, break, "break")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Lookup, better, "better")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Lookup, pieces_of_cake, "pieces of cake")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Lookup, no_entry, "xyzzyqing")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
