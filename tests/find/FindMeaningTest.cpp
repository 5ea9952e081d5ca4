// lom-find's search by meaning: which matches it keeps and in what order,
// over a small dictionary and Debian's WordNet database, and what it says
// when the meaning or the database fails it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/TestDictionaries.h"
#include "tools/find/FindCommand.h"
#include "wordnet/WordNetDatabase.h"

namespace lom {
namespace {

using test::WriteTestDictionary;

struct MeaningRun {
  int status;
  std::string out;
  std::string err;
};

std::string ReadBack(std::FILE* file) {
  std::string text;
  std::rewind(file);
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
  return text;
}

MeaningRun FindMeaning(std::vector<std::string> arguments, const std::string& wordnet = kDefaultWordNetFolder) {
  FindOptions options;
  std::string error;
  if (!ParseFindArguments(arguments, "", options, error)) return {-1, "", error};
  options.wordnetFolder = wordnet;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  MeaningRun run{RunFind(options, out, err), ReadBack(out), ReadBack(err)};
  std::fclose(out);
  std::fclose(err);
  return run;
}

const std::vector<std::string> kWords = {"eagle",  "eagles", "hawk",   "owl",   "robin", "cat",
                                         "raptor", "birds",  "falcon", "owled", "Harpy", "kestrel"};

// The closest first (another word for it, then kinds of it, then kinds of
// those and more general terms), alphabetical among equals; the same from
// the file at the first search and from the store after, on any threads.
TEST(FindMeaningTest, KeepsRelatedMatchesClosestFirst) {
  ASSERT_EQ(WordNetDatabase().Check().status, LookupStatus::NoEntry) << "run scripts/setup (package wordnet-base)";
  const std::string path = WriteTestDictionary(kWords, "Meaning test words");
  const struct {
    std::vector<std::string> arguments;
    const char* out;
  } cases[] = {
      {{"-m", "bird of prey"}, "raptor\neagle\neagles\nhawk\nowl\nbirds\nfalcon\nHarpy\nkestrel\n"},
      {{"-m", "Birds of Prey", "?????"}, "eagle\nbirds\nHarpy\n"},
      {{"-m", "bird of prey", "-e", "6"}, "raptor\neagles\nfalcon\n"},
      {{"-m", "bird of prey", "-c", "*"}, "9\n"},
      {{"-m", "hawk", "--why", "k*"}, "kestrel\ta kind of falcon, a kind of hawk\n"},
  };
  for (const auto& c : cases) {
    for (const char* jobs : {"1", "4"}) {
      std::vector<std::string> arguments = {"-d", path, "-j", jobs};
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      const MeaningRun run = FindMeaning(arguments);
      EXPECT_EQ(run.out, c.out) << c.arguments[1] << " -j " << jobs << "\n" << run.err;
      EXPECT_EQ(run.status, kFoundMatches);
    }
  }
}

TEST(FindMeaningTest, SaysWhenTheMeaningOrTheDatabaseFails) {
  const std::string path = WriteTestDictionary(kWords, "Meaning test words");
  MeaningRun run = FindMeaning({"-d", path, "-m", "qxzzyv"});
  EXPECT_EQ(run.status, kFoundNothing);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "lom-find: WordNet has no entry for \"qxzzyv\"\n");

  run = FindMeaning({"-d", path, "-m", "hawk"}, "/nonexistent/wordnet");
  EXPECT_EQ(run.status, kFindFailed);
  EXPECT_NE(run.err.find("there is no WordNet database in /nonexistent/wordnet"), std::string::npos) << run.err;

  run = FindMeaning({"-d", path, "-m", std::string(300, 'a')});
  EXPECT_EQ(run.status, kFindFailed);
  EXPECT_NE(run.err.find("longer than 249 characters"), std::string::npos) << run.err;

  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"-d", path, "--why", "*"}, {"-d", path, "-m", "  "}, {"-d", path, "-m"}}) {
    EXPECT_EQ(FindMeaning(arguments).status, -1) << arguments.back();
  }
}

}  // namespace
}  // namespace lom
