// The scratch directory of a fuzz target: the engines read dictionaries and
// lom.ini only from files, so every input is written to a file first. Each
// process gets a directory of its own, made once and removed when the process
// exits normally, so targets running side by side (ctest -j, scripts/fuzz)
// never share a file.
//
// The directory is made under $LOM_FUZZ_SCRATCH when that is set (scripts/fuzz
// points it at a directory it cleans up, since a crashing process leaves its
// directory behind), else under /dev/shm, else under $TMPDIR or /tmp. Memory
// is preferred because the settings writer syncs every file it writes.
#include "fuzz/FuzzScratch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace lom::fuzz {
namespace {

std::string& ScratchDirectory() {
  static std::string directory;
  return directory;
}

void RemoveScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(ScratchDirectory(), ignored);
}

bool IsWritableDirectory(const char* path) {
  struct stat status;
  return path && *path && ::stat(path, &status) == 0 && S_ISDIR(status.st_mode) && ::access(path, W_OK) == 0;
}

std::string ParentDirectory() {
  const char* chosen = std::getenv("LOM_FUZZ_SCRATCH");
  if (IsWritableDirectory(chosen)) return chosen;
  if (IsWritableDirectory("/dev/shm")) return "/dev/shm";
  const char* temporary = std::getenv("TMPDIR");
  return IsWritableDirectory(temporary) ? temporary : "/tmp";
}

}  // namespace

std::string ScratchPath(const char* name) {
  std::string& directory = ScratchDirectory();
  if (directory.empty()) {
    std::string pattern = ParentDirectory() + "/lom-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("lom fuzz: cannot make a scratch directory");
      std::abort();
    }
    directory = pattern;
    std::atexit(RemoveScratchDirectory);
  }
  return directory + "/" + name;
}

// It aborts rather than return: a target that silently tested an old file
// would report nothing about the new input.
void WriteScratchFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "lom fuzz: cannot write %s\n", path.c_str());
    std::abort();
  }
}

std::string ReadScratchFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace lom::fuzz
