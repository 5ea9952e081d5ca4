// How much memory lom-mkdict takes for a word list, as a multiple of the
// list's size: the peak resident size of the program building a dictionary
// from lists of MEGABYTES (default 30) of one-letter words, of ordinary words
// and of long phrases, and of an empty list for the program's fixed cost.
// Each list is written to a temporary file, and the peak is the child's
// ru_maxrss.
//
//   build/bin/mkdict_memory_benchmark [MEGABYTES]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

namespace {

// The peak resident size of lom-mkdict building from `list`, in kilobytes;
// -1 when it failed.
long PeakKilobytes(const std::string& list, const std::string& output) {
  const pid_t child = ::fork();
  if (child == 0) {
    // Its report of the words written is no part of the figures.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) ::dup2(null, 2);
    ::execl(LOM_MKDICT, LOM_MKDICT, "-o", output.c_str(), list.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return usage.ru_maxrss;
}

// Writes lines made by `line(i)` until the file holds `bytes`.
long WriteList(const std::string& path, long bytes, const std::function<std::string(long)>& line) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  long written = 0;
  for (long i = 0; written < bytes; ++i) {
    const std::string text = line(i) + "\n";
    out << text;
    written += static_cast<long>(text.size());
  }
  return written;
}

std::string Letters(long i, int length) {
  std::string word;
  for (int k = 0; k < length; ++k) {
    word += static_cast<char>('a' + i % 26);
    i = i / 26 + k * 7;
  }
  return word;
}

}  // namespace

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 30;
  if (megabytes <= 0) {
    std::fprintf(stderr, "usage: mkdict_memory_benchmark [MEGABYTES]\n");
    return 2;
  }
  char folder[] = "/tmp/lom-mkdict-memory-XXXXXX";
  if (::mkdtemp(folder) == nullptr) return 1;
  const std::string list = std::string(folder) + "/list.txt";
  const std::string output = std::string(folder) + "/out.qdx";

  const struct {
    const char* name;
    std::function<std::string(long)> line;
  } shapes[] = {
      {"one-letter words", [](long i) { return Letters(i, 1); }},
      {"words of 3 to 12 letters", [](long i) { return Letters(i, static_cast<int>(3 + i % 10)); }},
      {"phrases of 35 characters",
       [](long i) { return Letters(i, 8) + " of " + Letters(i + 1, 9) + " and " + Letters(i + 2, 7); }},
  };
  WriteList(list, 0, [](long) { return std::string(); });
  const long fixed = PeakKilobytes(list, output);
  std::printf("lom-mkdict on an empty list: %.1f MB\n", fixed / 1024.0);
  std::printf("%-26s %10s %10s %8s\n", "list", "list MB", "peak MB", "peak/list");
  for (const auto& shape : shapes) {
    const long bytes = WriteList(list, megabytes << 20, shape.line);
    const long peak = PeakKilobytes(list, output);
    if (peak < 0) {
      std::printf("%-26s lom-mkdict failed\n", shape.name);
      continue;
    }
    std::printf("%-26s %10.1f %10.1f %8.2f\n", shape.name, bytes / 1048576.0, peak / 1024.0,
                peak * 1024.0 / static_cast<double>(bytes));
  }
  std::remove(list.c_str());
  std::remove(output.c_str());
  ::rmdir(folder);
  return 0;
}
