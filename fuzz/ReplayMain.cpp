// The replay program of a fuzz target: runs the target's LLVMFuzzerTestOneInput
// once on every file named on the command line or found in a directory named
// there, so that the seeds and every input that ever crashed, disagreed or hung
// run in ordinary ctest with any compiler, without libFuzzer.
//
// Directories are read in name order, skipping hidden files; a directory that
// does not exist is noted and skipped, because regression directories start
// out empty (and so absent from a checkout) and some seed directories are
// optional. A failing input stops the program the way it stops the fuzzer (a
// trap or a sanitizer report); the name printed last is that input's.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> InputsIn(const fs::path& directory) {
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
    files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) {
    const fs::path named = argv[i];
    std::error_code error;
    if (fs::is_directory(named, error)) {
      const std::vector<fs::path> files = InputsIn(named);
      inputs.insert(inputs.end(), files.begin(), files.end());
    } else if (fs::is_regular_file(named, error)) {
      inputs.push_back(named);
    } else {
      std::printf("skipping %s: no such file or directory\n", argv[i]);
    }
  }

  double slowestSeconds = 0;
  std::string slowest;
  for (const fs::path& path : inputs) {
    std::printf("replaying %s\n", path.c_str());
    std::fflush(stdout);
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) {
      std::printf("cannot read %s\n", path.c_str());
      return 1;
    }
    // An empty input still gets a valid pointer, as libFuzzer gives one.
    static const std::uint8_t kNothing = 0;
    const auto* data = bytes.empty() ? &kNothing : reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto start = std::chrono::steady_clock::now();
    LLVMFuzzerTestOneInput(data, bytes.size());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds > slowestSeconds) {
      slowestSeconds = seconds;
      slowest = path.string();
    }
  }
  std::printf("replayed %zu inputs", inputs.size());
  if (!slowest.empty()) std::printf("; slowest %.3f s: %s", slowestSeconds, slowest.c_str());
  std::printf("\n");
  return 0;
}
