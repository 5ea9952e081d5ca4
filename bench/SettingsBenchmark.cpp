// Reading the settings from lom.ini files of growing size, as the program
// reads them at start: one SettingsReader, then every setting of the view and
// the services. Two shapes of file: blank lines, and one section of distinct
// keys. The time should grow with the size up to the size limit (1 MB) and
// stay flat beyond it, where only the first 1 MB is read. Prints the median
// time per reading and, at the end, the process's peak resident size.
//
//   build/bin/settings_benchmark [REPETITIONS]   (default 5)
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "settings/SettingsKeys.h"
#include "settings/SettingsReader.h"

namespace {

using Clock = std::chrono::steady_clock;

// Written a line at a time, so that making the file does not swell the peak
// resident size this program reports.
void WriteFile(const std::string& path, std::size_t size, bool distinctKeys) {
  std::ofstream out(path, std::ios::binary);
  const std::string head = "[Range]\nShortest=3\n";
  out << head;
  std::size_t written = head.size();
  for (int i = 0; written < size; ++i) {
    const std::string line = distinctKeys ? "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n" : "\n";
    out << line;
    written += line.size();
  }
}

// What the view and the services read at start.
int ReadEverySetting(const std::string& path) {
  using namespace lom;
  const SettingsReader profile(path);
  int sum = profile.ReadInt(keys::kRange, keys::kShortest, 1) + profile.ReadInt(keys::kRange, keys::kLongest, 31);
  sum += static_cast<int>(profile.ReadText(keys::kExpansions, keys::kAt, "", keys::kTextCapacity).length);
  sum += static_cast<int>(profile.ReadText(keys::kExpansions, keys::kHash, "", keys::kTextCapacity).length);
  sum += profile.ReadFont(keys::kFonts, keys::kPattern, keys::kDefaultPatternFont).logFont.height;
  sum += profile.ReadFont(keys::kFonts, keys::kOutput, keys::kDefaultOutputFont).logFont.height;
  for (const char* key : {keys::kSorted, keys::kWindowX, keys::kWindowY, keys::kWindowW, keys::kWindowH}) {
    sum += profile.ReadInt(keys::kView, key, 0);
  }
  sum += static_cast<int>(profile.ReadText(keys::kFiles, keys::kDictionary, "", keys::kTextCapacity).length);
  for (int n = 1; n <= keys::kLookupCount; ++n) {
    for (const char* base : {keys::kBusService, keys::kBusObject, keys::kMessageWindow, keys::kCommand}) {
      sum +=
          static_cast<int>(profile.ReadText(keys::kLookup, keys::LookupKey(base, n), "", keys::kTextCapacity).length);
    }
    sum += profile.ReadInt(keys::kLookup, keys::LookupKey(keys::kMessageCommand, n), 0);
  }
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  char directory[] = "/tmp/lom-settings-benchmark-XXXXXX";
  if (::mkdtemp(directory) == nullptr) return 1;
  const std::string path = std::string(directory) + "/lom.ini";

  std::printf("%-14s %10s %12s\n", "file", "size", "median ms");
  const std::size_t sizes[] = {64 << 10, 256 << 10, 1 << 20, 10 << 20, 50 << 20};
  for (const bool keys : {false, true}) {
    for (const std::size_t size : sizes) {
      WriteFile(path, size, keys);
      std::vector<double> times;
      int sink = 0;
      for (int i = 0; i < repetitions; ++i) {
        const auto start = Clock::now();
        sink += ReadEverySetting(path);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      }
      std::sort(times.begin(), times.end());
      std::printf("%-14s %8zu K %12.2f%s\n", keys ? "distinct keys" : "blank lines", size >> 10,
                  times[times.size() / 2], sink == 0 ? "!" : "");
    }
  }
  std::remove(path.c_str());
  ::rmdir(directory);
  rusage usage;
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident size: %ld KB\n", usage.ru_maxrss);
  return 0;
}
