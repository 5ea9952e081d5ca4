// lom-find on several threads under a low limit on open files and on memory:
// whatever threads it could start and whatever the state of its cache, it
// prints what one thread prints without any limit, byte for byte.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct ShellRun {
  std::string out;
  int status = -1;
};

// Runs a command under bash, its output into a string.
ShellRun Shell(const std::string& command) {
  ShellRun run;
  std::FILE* pipe = popen(("bash -c '" + command + "' 2>&1").c_str(), "r");
  if (!pipe) return run;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, got);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

class FindLimitsTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    cache_ = std::filesystem::temp_directory_path() / ("lom-find-limits-" + std::to_string(::getpid()));
    Clear();
  }
  void TearDown() override { Clear(); }
  // A child of an earlier run may still be writing into the folder: what it
  // leaves is a cache like any other, or its temporary file.
  void Clear() const {
    std::error_code ignored;
    std::filesystem::remove_all(cache_, ignored);
  }

  // lom-find with the test's cache folder, after `limit` in the same shell.
  // Files the shell was handed beyond the standard three (a test runner's
  // pipes) are closed first, so that the limit on open files is the
  // program's own.
  std::string Find(const std::string& limit, const std::string& arguments) const {
    return "for fd in $(ls /proc/$$/fd); do [ \"$fd\" -gt 2 ] && eval \"exec $fd>&-\"; done 2>/dev/null; "
           "export XDG_CACHE_HOME=" +
           cache_.string() + "; " + limit + LOM_FIND + " " + arguments;
  }

  std::filesystem::path cache_;
};

TEST_P(FindLimitsTest, EveryThreadCountPrintsWhatOneThreadPrints) {
#ifdef LOM_SANITIZED
  GTEST_SKIP() << "a sanitizer's own memory and files leave the program no room under these limits";
#endif
  for (const char* arguments : {"\"*\"", "--unsorted \"*\"", "-c \"c*t\"", "\";aeinrst\""}) {
    const ShellRun one = Shell(Find("", std::string("-j 1 ") + arguments));
    ASSERT_EQ(one.status, 0) << one.out;
    for (const char* jobs : {"1", "2", "4", "16"}) {
      // First with no cache, then with the one the first run's child has
      // written by then, under the same limits, or again with none.
      Clear();
      for (int pass = 0; pass < 2; ++pass) {
        const ShellRun limited = Shell(Find(GetParam(), std::string("-j ") + jobs + " " + arguments));
        EXPECT_EQ(limited.status, 0) << GetParam() << " -j " << jobs << " " << arguments << ": "
                                     << limited.out.substr(0, 200);
        EXPECT_TRUE(limited.out == one.out) << GetParam() << " -j " << jobs << " " << arguments << ", pass " << pass
                                            << ": " << limited.out.size() << " bytes against " << one.out.size();
      }
    }
  }
}

// Standard input, output and error, and one more file at a time; and 20 MB
// of address space, less than the default stacks of a few threads would take.
INSTANTIATE_TEST_SUITE_P(Limits, FindLimitsTest, ::testing::Values("prlimit --nofile=4 -- ", "ulimit -v 20000; "),
                         [](const ::testing::TestParamInfo<const char*>& testCase) {
                           return testCase.index == 0 ? std::string("FourOpenFiles") : std::string("TwentyMegabytes");
                         });

}  // namespace
