// lom-find: its options, its output and its exit statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/CurrentDictionary.h"
#include "pattern/PatternErrors.h"
#include "tests/support/TestDictionaries.h"
#include "tools/find/FindCommand.h"

namespace lom::test {
namespace {

std::string ReadAll(std::FILE* f) {
  std::string text;
  std::rewind(f);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  return text;
}

struct FindRun {
  int status;
  std::string out;
  std::string err;
};

FindRun Find(std::vector<std::string> arguments) {
  FindOptions options;
  std::string error;
  if (!ParseFindArguments(arguments, options, error)) return {-1, "", error};
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  FindRun run{RunFind(options, out, err), ReadAll(out), ReadAll(err)};
  std::fclose(out);
  std::fclose(err);
  LoadDictionary(nullptr);
  return run;
}

class FindCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    path_ = new std::string(WriteTestDictionary({"cot", "cat", "Cut", "act", "café", "cafe", "coat", "taco",
                                                 "it's", "a", "rococo"},
                                                "Find test words"));
  }
  static void TearDownTestSuite() { delete path_; }
  static std::string* path_;
};

std::string* FindCommandTest::path_ = nullptr;

TEST_F(FindCommandTest, ListsMatchesSortedOrInDictionaryOrder) {
  EXPECT_EQ(Find({"-d", *path_, "c.t"}).out, "cat\ncot\nCut\n");
  EXPECT_EQ(Find({"-d", *path_, "--unsorted", "c*"}).out, "cot\ncat\nCut\ncafé\ncafe\ncoat\n");
  EXPECT_EQ(Find({"-d", *path_, "--sorted", "c*"}).out, "cafe\ncafé\ncat\ncoat\ncot\nCut\n");
  EXPECT_EQ(Find({"-d", *path_, "-c", "c*"}).out, "6\n");
  EXPECT_EQ(Find({"-d", *path_, ";tac"}).out, "act\ncat\n");
  // Read as UTF-8, é is one letter, which shares e's code.
  EXPECT_EQ(Find({"-d", *path_, "caf\xC3\xA9"}).out, "cafe\ncafé\n");
  EXPECT_EQ(Find({"-d", *path_, "its"}).out, "it's\n");
}

TEST_F(FindCommandTest, TakesLengthsAndExpansions) {
  EXPECT_EQ(Find({"-d", *path_, "-s", "4", "c*"}).out, "cafe\ncafé\ncoat\n");
  EXPECT_EQ(Find({"-d", *path_, "-l", "3", "--unsorted", "*"}).out, "a\ncot\ncat\nCut\nact\nit's\n");
  EXPECT_EQ(Find({"-d", *path_, "-s", "0", "-l", "99", "-c", "*"}).out, "11\n") << "clamped to 1..32";
  EXPECT_EQ(Find({"-d", *path_, "--at", "[ao]", "c@t"}).out, "cat\ncot\n");
  EXPECT_EQ(Find({"-d", *path_, "--hash", "(oc)", "r##o"}).out, "rococo\n");
}

TEST_F(FindCommandTest, ExitsZeroOneOrTwo) {
  EXPECT_EQ(Find({"-d", *path_, "c.t"}).status, kFoundMatches);
  EXPECT_EQ(Find({"-d", *path_, "xyz"}).status, kFoundNothing);

  const FindRun bad = Find({"-d", *path_, "c(t"});
  EXPECT_EQ(bad.status, kFindFailed);
  EXPECT_EQ(bad.err, std::string(errors::kSubpatternNotTerminated) + "\n");
  EXPECT_EQ(bad.out, "");

  const FindRun missing = Find({"-d", "/nonexistent/x.qdx", "c.t"});
  EXPECT_EQ(missing.status, kFindFailed);
  EXPECT_NE(missing.err.find("/nonexistent/x.qdx"), std::string::npos) << missing.err;
  EXPECT_NE(missing.err.find("cannot load"), std::string::npos) << missing.err;
}

TEST_F(FindCommandTest, InfoSummarisesTheDictionary) {
  const FindRun info = Find({"--info", "-d", *path_});
  EXPECT_EQ(info.status, kFoundMatches);
  EXPECT_NE(info.out.find("Description: Find test words\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Entries:     11\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Shortest:    1\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Longest:     6\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("   3  5\n"), std::string::npos) << info.out;
}

struct ArgumentCase {
  std::vector<std::string> arguments;
  const char* error;  // null: accepted
};

TEST(FindArgumentsTest, AcceptsOrExplains) {
  const ArgumentCase cases[] = {
      {{"c.t"}, nullptr},
      {{"-d", "x.qdx", "--unsorted", "-c", "c.t"}, nullptr},
      {{"--info"}, nullptr},
      {{"--", "-ab"}, nullptr},
      {{}, "no pattern given"},
      {{"a", "b"}, "one pattern only (quote a pattern that holds spaces or *)"},
      {{"-s"}, "-s needs a value"},
      {{"-l", "many", "a"}, "-l needs a number, not 'many'"},
      {{"--frobnicate", "a"}, "unknown option --frobnicate"},
  };
  for (const ArgumentCase& c : cases) {
    FindOptions options;
    std::string error;
    EXPECT_EQ(ParseFindArguments(c.arguments, options, error), c.error == nullptr) << error;
    if (c.error) {
      EXPECT_EQ(error, c.error);
    }
  }
}

// The program itself, on the default dictionary beside it.
TEST(FindProgramTest, FindsThreeLetterWordsInTheDefaultDictionary) {
  std::FILE* pipe = popen(LOM_FIND " 'c?t'", "r");
  ASSERT_NE(pipe, nullptr);
  const std::string out = ReadAll(pipe);
  EXPECT_EQ(pclose(pipe), 0);
  for (const char* word : {"cat\n", "cot\n", "cut\n"}) EXPECT_NE(out.find(word), std::string::npos) << out;
}

}  // namespace
}  // namespace lom::test
