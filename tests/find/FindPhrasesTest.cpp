// lom-find --words, --limit and --all-orders: answers of several words, in
// both orders and counted, the same on any number of threads; the limit on
// single words too; and the usage errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/find/FindRun.h"
#include "tests/support/TestDictionaries.h"
#include "tools/find/FindCommand.h"

namespace lom::test {
namespace {

class FindPhrasesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Each length commonest first.
    path_ = new std::string(
        WriteTestDictionary({"a",    "i",    "at",   "is",   "it",    "am",    "rat",   "tar",  "art",  "sat",
                             "dirt", "room", "moor", "tide", "dirty", "roomy", "dormy", "trio", "riot", "dormitory"}));
  }
  static void TearDownTestSuite() { delete path_; }
  static std::string* path_;
};

std::string* FindPhrasesTest::path_ = nullptr;

TEST_F(FindPhrasesTest, PrintsAnswersRankedOrSortedOrCounted) {
  // --unsorted: as found, by the rarest word's commonness (its place in
  // its length: the only nine-letter word is the commonest of them), then
  // alphabetically; the words of an answer commonest first. --sorted: the
  // same answers alphabetically.
  EXPECT_EQ(Find({"-d", *path_, "--words", "2", "--unsorted", ";dormitory"}).out,
            "dormitory\ndirty room\ndirt roomy\ndirty moor\ntrio dormy\ndormy riot\n");
  EXPECT_EQ(Find({"-d", *path_, "--words", "2", ";dormitory"}).out,
            "dirt roomy\ndirty moor\ndirty room\ndormitory\ndormy riot\ntrio dormy\n");
  EXPECT_EQ(Find({"-d", *path_, "--words", "2", "-c", ";dormitory"}).out, "6\n");
  EXPECT_EQ(Find({"-d", *path_, "--words", "2", "-e", "5,4", ";dormitory"}).out,
            "dirty moor\ndirty room\ndormy riot\ndormy trio\nroomy dirt\n");
  EXPECT_EQ(Find({"-d", *path_, "--words", "2", "--all-orders", "--unsorted", ";ratsat"}).out,
            "art sat\nrat sat\nsat art\nsat rat\nsat tar\ntar sat\n");
  EXPECT_EQ(Find({"-d", *path_, "--words", "3", "--unsorted", "-e", "2,1,2", ";itisa"}).out,
            "at i is\nis a it\nis i at\nit a is\n");
  EXPECT_EQ(Find({"-d", *path_, "--words", "2", "--without", "y", ";dormitory"}).status, kFoundNothing);
  EXPECT_EQ(Find({"-d", *path_, "--words", "2", "-e", "4,5", "d*"}).out, "dirt dirty\ndirt dormy\ndirt roomy\n");
}

TEST_F(FindPhrasesTest, TheLimitKeepsTheFirstAnswers) {
  const FindRun limited = Find({"-d", *path_, "--words", "2", "--unsorted", "--limit", "2", ";dormitory"});
  EXPECT_EQ(limited.out, "dormitory\ndirty room\n");
  EXPECT_EQ(limited.err, "lom-find: stopped at the limit of 2 answers (--limit 0 for all)\n");
  EXPECT_EQ(Find({"-d", *path_, "--words", "2", "--limit", "2", ";dormitory"}).out, "dirty room\ndormitory\n");
  EXPECT_EQ(Find({"-d", *path_, "--words", "2", "-c", "--limit", "2", ";dormitory"}).out, "2\n");
  // One word: the first of the order printed.
  EXPECT_EQ(Find({"-d", *path_, "--limit", "2", "--unsorted", "*"}).out, "a\ni\n");
  EXPECT_EQ(Find({"-d", *path_, "--limit", "3", "??"}).out, "am\nat\nis\n");
  EXPECT_EQ(Find({"-d", *path_, "--limit", "3", "-c", "*"}).out, "3\n");
  EXPECT_EQ(Find({"-d", *path_, "--limit", "0", "-c", "*"}).out, "20\n");
}

TEST_F(FindPhrasesTest, RefusesWordsOutOfRangeAndLimitsThatAreNoNumbers) {
  const struct {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"--words", "0", ";ab"}, "--words takes 1 to 4, not '0'"},
      {{"--words", "5", ";ab"}, "--words takes 1 to 4, not '5'"},
      {{"--words", "two", ";ab"}, "--words takes 1 to 4, not 'two'"},
      {{"--words", "", ";ab"}, "--words takes 1 to 4, not ''"},
      {{"--words", "-1", ";ab"}, "--words takes 1 to 4, not '-1'"},
      {{";ab", "--words"}, "--words needs a value"},
      {{"--limit", "-3", ";ab"}, "--limit needs a number of answers (0 for all), not '-3'"},
      {{"--limit", "many", ";ab"}, "--limit needs a number of answers (0 for all), not 'many'"},
  };
  for (const auto& c : cases) {
    const FindRun run = Find(c.arguments);
    EXPECT_EQ(run.status, -1) << c.error;
    EXPECT_EQ(run.err, c.error);
  }
  // The program says so and exits 2.
  const std::string line = std::string(LOM_FIND) + " --words 5 ';ab' >/dev/null 2>&1";
  const int status = std::system(line.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kFindFailed);
  // Malformed patterns are told as for single words.
  const FindRun bad = Find({"-d", *path_, "--words", "2", ";a(b"});
  EXPECT_EQ(bad.status, kFindFailed);
  EXPECT_EQ(bad.out, "");
  EXPECT_FALSE(bad.err.empty());
}

// The default dictionary: the clue's answer, and the same bytes on one
// thread and on three, in both orders.
TEST(FindPhrasesDefaultTest, FindsTheAnswerAndThreadsChangeNothing) {
  const std::string words = std::filesystem::path(LOM_FIND).parent_path() / "words.qdx";
  const FindRun answer = Find({"-d", words, "--words", "2", "-e", "5,4", ";dormitory"});
  EXPECT_EQ(answer.status, kFoundMatches);
  EXPECT_NE(answer.out.find("\ndirty room\n"), std::string::npos) << answer.out;
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--words", "2", "--limit", "0", ";conversati."},
        std::vector<std::string>{"--words", "3", "--unsorted", "--limit", "5000", ";assimilation"},
        std::vector<std::string>{"--words", "2", "--unsorted", "--all-orders", "c*x*y"}}) {
    std::vector<std::string> one = {"-d", words, "-j", "1"};
    std::vector<std::string> three = {"-d", words, "-j", "3"};
    one.insert(one.end(), options.begin(), options.end());
    three.insert(three.end(), options.begin(), options.end());
    const FindRun a = Find(one);
    EXPECT_EQ(a.status, kFoundMatches) << options.back();
    EXPECT_EQ(Find(three).out, a.out) << options.back();
  }
}

}  // namespace
}  // namespace lom::test
