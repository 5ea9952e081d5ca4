// Whole-dictionary searches of the default dictionary on one core: words
// examined per second (items_per_second) for typical patterns, two ways.
//
//   store/NAME   the search core over the word store (SearchCore on one
//                thread): rows passed over on their letter masks where the
//                pattern requires letters they lack, the rest matched as
//                they lie, every word taken unseen for a pattern that tests
//                no letter. Every row of the lengths the pattern allows
//                counts as examined.
//   decode/NAME  the file decoded and matched word by word through
//                WordReader, as searches did before the store: the measure
//                the store is compared with.
//
// `run` is a letter then wildcards (`e`, `e.`, `e..`, ...), one pattern per
// length. The store is decoded once, before any timing.
//
//   build/bin/scan_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/DictionaryScan.h"
#include "bench/StoreScan.h"
#include "dictionary/Dictionary.h"
#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"

namespace {

struct Pattern {
  const char* name;
  const char* text;  // null: the run pattern, one per length
};

const Pattern kPatterns[] = {
    {"run", nullptr},
    {"star", "*"},
    {"ends-zq", "*zq"},
    {"anagram-zqx-star", ";zqx*"},
    {"z-vowel-q", "z*[aeiou]q"},
    // Stars that each try every share: the rests they reach repeat.
    {"sharing-stars", "*a*e*i*"},
    {"anagram-est-star", ";est*"},
    {"anagram-aeinrst", ";aeinrst"},
    {"general", "*[aeiou]n*g"},
};

std::vector<std::string> RunPatterns() {
  std::vector<std::string> patterns;
  for (int length = 1; length <= lom::qdx::kMaxWordLetters; ++length)
    patterns.push_back("e" + std::string(length - 1, '.'));
  return patterns;
}

std::vector<std::string> PatternsOf(const Pattern& pattern) {
  return pattern.text ? std::vector<std::string>{pattern.text} : RunPatterns();
}

const std::shared_ptr<const lom::WordStore>& DefaultStore(std::string& failure) {
  static std::string loadFailure;
  static const std::shared_ptr<const lom::WordStore> store = lom::bench::LoadStore(LOM_DEFAULT_DICTIONARY, loadFailure);
  failure = loadFailure;
  return store;
}

void StoreScan(benchmark::State& state, const Pattern& pattern) {
  std::string failure;
  const std::shared_ptr<const lom::WordStore>& store = DefaultStore(failure);
  if (!store) {
    state.SkipWithError(failure.c_str());
    return;
  }
  const std::vector<std::string> patterns = PatternsOf(pattern);
  long words = 0;
  lom::bench::CountingSink sink;
  for (auto _ : state) {
    for (const std::string& text : patterns) {
      const long examined = lom::bench::ScanStore(store, text, 1, sink);
      if (examined < 0) {
        state.SkipWithError(("does not compile: " + text).c_str());
        return;
      }
      words += examined;
    }
  }
  state.SetItemsProcessed(words);
  state.SetLabel(pattern.text ? pattern.text : "e, e., e.., ...");
  state.counters["matches/scan"] = static_cast<double>(sink.matches) / static_cast<double>(state.iterations());
}

void DecodeScan(benchmark::State& state, const Pattern& pattern) {
  const lom::DictionaryLoad load = lom::LoadDictionary(LOM_DEFAULT_DICTIONARY);
  if (!load.Loaded()) {
    state.SkipWithError(("cannot load the default dictionary: " + load.Describe()).c_str());
    return;
  }
  std::vector<std::unique_ptr<lom::MatchEngine>> matchers;
  for (const std::string& text : PatternsOf(pattern)) {
    matchers.push_back(std::make_unique<lom::MatchEngine>());
    matchers.back()->Compile(text, load.dictionary->alphabet);
    if (!matchers.back()->IsCompiled()) {
      state.SkipWithError(("does not compile: " + text).c_str());
      return;
    }
  }
  lom::WordReader reader(*load.dictionary);
  long words = 0, matches = 0;
  for (auto _ : state) {
    for (auto& matcher : matchers) words += lom::bench::ScanDictionary(*matcher, reader, matches);
  }
  state.SetItemsProcessed(words);
  state.SetLabel(pattern.text ? pattern.text : "e, e., e.., ...");
  state.counters["matches/scan"] = static_cast<double>(matches) / static_cast<double>(state.iterations());
}

}  // namespace

int main(int argc, char** argv) {
  for (const Pattern& pattern : kPatterns) {
    benchmark::RegisterBenchmark((std::string("store/") + pattern.name).c_str(), StoreScan, pattern)
        ->Unit(benchmark::kMillisecond);
  }
  for (const Pattern& pattern : kPatterns) {
    benchmark::RegisterBenchmark((std::string("decode/") + pattern.name).c_str(), DecodeScan, pattern)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
