// Whole-dictionary scans of the default dictionary: words examined per second
// for a run, a `*` and an anagram pattern, reading every length the pattern
// allows exactly as a search does.
//
//   build/bin/scan_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <string>

#include "bench/DictionaryScan.h"
#include "dictionary/Dictionary.h"
#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"

namespace {

void RunScan(benchmark::State& state, const std::string& pattern) {
  if (!lom::LoadDictionary(LOM_DEFAULT_DICTIONARY)) {
    state.SkipWithError("cannot load the default dictionary");
    return;
  }
  lom::MatchEngine matcher;
  matcher.Compile(pattern, lom::CurrentDictionary().alphabet);
  lom::WordReader reader;
  long words = 0, matches = 0;
  for (auto _ : state) words += lom::bench::ScanDictionary(matcher, reader, matches);
  state.SetItemsProcessed(words);
  state.counters["matches/scan"] = static_cast<double>(matches) / static_cast<double>(state.iterations());
}

// A run pattern at every length: "e" then wildcards, one compile per length.
void RunPatterns(benchmark::State& state) {
  if (!lom::LoadDictionary(LOM_DEFAULT_DICTIONARY)) {
    state.SkipWithError("cannot load the default dictionary");
    return;
  }
  lom::MatchEngine matchers[lom::qdx::kMaxSlots];
  for (int length = 1; length < lom::qdx::kMaxSlots; ++length) {
    matchers[length].Compile("e" + std::string(length - 1, '.'), lom::CurrentDictionary().alphabet);
  }
  long words = 0, matches = 0;
  for (auto _ : state) {
    for (int length = 1; length < lom::qdx::kMaxSlots; ++length) {
      lom::WordReader reader;
      words += lom::bench::ScanDictionary(matchers[length], reader, matches);
    }
  }
  state.SetItemsProcessed(words);
}

void StarPattern(benchmark::State& state) { RunScan(state, "*"); }
void AnagramPattern(benchmark::State& state) { RunScan(state, ";est*"); }
void QuickAnagramPattern(benchmark::State& state) { RunScan(state, ";aeinrst"); }
void GeneralPattern(benchmark::State& state) { RunScan(state, "*[aeiou]n*g"); }
// Stars that each try every share: the rests they reach repeat.
void SharingStarsPattern(benchmark::State& state) { RunScan(state, "*a*e*i*"); }

BENCHMARK(RunPatterns)->Unit(benchmark::kMillisecond);
BENCHMARK(StarPattern)->Unit(benchmark::kMillisecond);
BENCHMARK(AnagramPattern)->Unit(benchmark::kMillisecond);
BENCHMARK(QuickAnagramPattern)->Unit(benchmark::kMillisecond);
BENCHMARK(GeneralPattern)->Unit(benchmark::kMillisecond);
BENCHMARK(SharingStarsPattern)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
