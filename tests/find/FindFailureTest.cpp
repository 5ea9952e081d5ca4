// lom-find's failures outside the search itself: memory that runs out, and
// --version's output that cannot be written. Each is said in one line on
// the error stream and ends with status 2, as every other failure does.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

struct Failure {
  int status;
  std::string err;
};

// Runs a shell command line with lom-find as $FIND.
Failure RunShell(const std::string& command) {
  const std::string err = MakeTempPath("stderr.txt");
  // A cache folder of its own, empty: a search builds its words in memory
  // rather than mapping a cache some earlier run left, which would take
  // none of the memory the limits below are about.
  const std::string cache = MakeTempPath("cache");
  const std::string line = "rm -rf '" + cache + "'; XDG_CACHE_HOME='" + cache + "' FIND='" + std::string(LOM_FIND) +
                           "' bash -c '" + command + "' >/dev/null 2>" + err;
  const int status = std::system(line.c_str());
  std::ifstream in(err, std::ios::binary);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
          std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())};
}

// A sorted search of every word of the default dictionary keeps them all: in
// 8 MB of memory it runs out. An uncaught std::bad_alloc aborted the
// program; on two threads, the second one that could not start did too.
TEST(FindFailureTest, OutOfMemoryIsReported) {
#ifdef LOM_SANITIZED
  GTEST_SKIP() << "a memory limit leaves AddressSanitizer no room";
#endif
  // The search says how far it got when its memory runs out, and reading
  // the words names the dictionary; anywhere else the program says only that
  // it ran out.
  const auto outOfMemory = [](const std::string& err) {
    const auto oneLine = [&] { return err.back() == '\n' && err.find('\n') == err.size() - 1; };
    return err == "lom-find: out of memory\n" ||
           (err.rfind("lom-find: out of memory: the search stopped after ", 0) == 0 && oneLine()) ||
           err == "lom-find: " + (std::filesystem::path(LOM_FIND).parent_path() / "words.qdx").string() +
                      ": cannot be read: out of memory\n";
  };
  const Failure one = RunShell("ulimit -d 8000; exec $FIND -j 1 \"*\"");
  EXPECT_EQ(one.status, 2);
  EXPECT_TRUE(outOfMemory(one.err)) << one.err;
  // Where the memory runs out decides which of these: an allocation, a
  // thread that cannot start, or one that cannot start while another runs;
  // with more memory the search may find room after all, on one thread.
  for (const char* limit : {"8000", "12000", "16000", "24000"}) {
    const Failure two = RunShell(std::string("ulimit -d ") + limit + "; exec $FIND -j 2 \"*\"");
    if (two.status == 0) {
      EXPECT_EQ(two.err, "") << limit;
      continue;
    }
    EXPECT_EQ(two.status, 2) << limit;
    EXPECT_TRUE(outOfMemory(two.err) || two.err == "lom-find: Resource temporarily unavailable\n" ||
                two.err == "lom-find: the system ran out of memory or threads\n")
        << limit << ": " << two.err;
  }
}

TEST(FindFailureTest, AFailedWriteOfTheVersionFails) {
  const Failure full = RunShell("exec $FIND --version >/dev/full");
  EXPECT_EQ(full.status, 2);
  EXPECT_EQ(full.err, "lom-find: cannot write the output: No space left on device\n");
}

}  // namespace
}  // namespace lom::test
