// What opening the default dictionary costs a search: the whole load, which
// reads the header and verifies the checksum over every byte of the file, and
// the checksum alone over the file's bytes in memory, with the processor's
// CRC instruction and with the portable tables.
//
//   build/bin/load_benchmark [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "dictionary/Crc32c.h"
#include "dictionary/Dictionary.h"

namespace {

void LoadWithChecksum(benchmark::State& state) {
  for (auto _ : state) {
    // Loading the loaded file again would not read it.
    lom::LoadDictionary(nullptr);
    if (!lom::LoadDictionary(LOM_DEFAULT_DICTIONARY)) {
      state.SkipWithError("cannot load the default dictionary");
      return;
    }
  }
  if (lom::DictionaryChecksum() != lom::ChecksumState::Correct) state.SkipWithError("the checksum is not correct");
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
BENCHMARK_TEMPLATE(ChecksumInMemory, lom::Crc32c)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(ChecksumInMemory, lom::Crc32cPortable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
