// What opening the default dictionary costs a search, step by step:
//
//   LoadWithChecksum   the load: the header read and the checksum verified
//                      over every byte of the file;
//   BuildStore/N       the word store decoded from the file on N threads, as
//                      the first search of a dictionary does (items: words);
//   ReadStoreCache     the store read back from its cache file, as every
//                      later search does (items: words);
//   ChecksumInMemory   the checksum alone over the file's bytes in memory,
//                      with the processor's CRC instruction and with the
//                      portable tables.
//
// The cache is written into a temporary folder (XDG_CACHE_HOME), removed at
// the end.
//
//   build/bin/load_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "dictionary/Crc32c.h"
#include "dictionary/Dictionary.h"
#include "search/WordStoreBuilder.h"
#include "search/WordStoreCache.h"

namespace {

void LoadWithChecksum(benchmark::State& state) {
  lom::DictionaryLoad load;
  for (auto _ : state) {
    load = lom::LoadDictionary(LOM_DEFAULT_DICTIONARY);
    if (!load.Loaded()) {
      state.SkipWithError(("cannot load the default dictionary: " + load.Describe()).c_str());
      return;
    }
  }
  if (load.dictionary->checksum != lom::ChecksumState::Correct) state.SkipWithError("the checksum is not correct");
}

std::shared_ptr<const lom::Dictionary> DefaultDictionary(benchmark::State& state) {
  const lom::DictionaryLoad load = lom::LoadDictionary(LOM_DEFAULT_DICTIONARY);
  if (!load.Loaded()) state.SkipWithError(("cannot load the default dictionary: " + load.Describe()).c_str());
  return load.dictionary;
}

void BuildStore(benchmark::State& state) {
  const std::shared_ptr<const lom::Dictionary> dictionary = DefaultDictionary(state);
  if (!dictionary) return;
  long words = 0;
  for (auto _ : state) {
    const lom::WordStoreBuild build = lom::BuildWordStore(dictionary, static_cast<int>(state.range(0)));
    if (!build.store) {
      state.SkipWithError(build.failure.c_str());
      return;
    }
    words += build.store->WordCount();
  }
  state.SetItemsProcessed(words);
}

void ReadStoreCache(benchmark::State& state) {
  const std::shared_ptr<const lom::Dictionary> dictionary = DefaultDictionary(state);
  if (!dictionary) return;
  const lom::WordStoreBuild build = lom::BuildWordStore(dictionary, 2);
  if (!build.store || !lom::WriteWordStoreCache(*build.store)) {
    state.SkipWithError("cannot write the store's cache");
    return;
  }
  long words = 0;
  for (auto _ : state) {
    const std::shared_ptr<const lom::WordStore> store =
        lom::ReadWordStoreCache(dictionary, 1, lom::qdx::kMaxWordLetters);
    if (!store) {
      state.SkipWithError("the cache was refused");
      return;
    }
    words += store->WordCount();
  }
  state.SetItemsProcessed(words);
}

std::string FileBytes() {
  std::ifstream in(LOM_DEFAULT_DICTIONARY, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

template <std::uint32_t (*Checksum)(std::uint32_t, const void*, std::size_t)>
void ChecksumInMemory(benchmark::State& state) {
  const std::string bytes = FileBytes();
  std::uint32_t crc = 0;
  for (auto _ : state) {
    crc = Checksum(0, bytes.data(), bytes.size());
    benchmark::DoNotOptimize(crc);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(LoadWithChecksum)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildStore)->Arg(1)->Arg(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReadStoreCache)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(ChecksumInMemory, lom::Crc32c)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(ChecksumInMemory, lom::Crc32cPortable)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::string folder = (std::filesystem::temp_directory_path() / "lom-load-benchmark-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) return 1;
  ::setenv("XDG_CACHE_HOME", folder.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return 0;
}
