// lom-find's search by meaning: which matches it keeps and in what order,
// over a small dictionary and Debian's WordNet database, and what it says
// when the meaning or the database fails it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/find/FindRun.h"
#include "tests/support/TestDictionaries.h"
#include "tools/find/FindCommand.h"
#include "wordnet/WordNetDatabase.h"

namespace lom {
namespace {

using test::Find;
using test::FindRun;
using test::WriteTestDictionary;

// Debian's database unless told.
FindRun FindMeaning(const std::vector<std::string>& arguments, const std::string& wordnet = kDefaultWordNetFolder) {
  return Find(arguments, "", wordnet);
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
      const FindRun run = FindMeaning(arguments);
      EXPECT_EQ(run.out, c.out) << c.arguments[1] << " -j " << jobs << "\n" << run.err;
      EXPECT_EQ(run.status, kFoundMatches);
    }
  }
}

// Easy clues of real puzzles, each a definition and the pattern the
// crossing words leave: the answer must be among the first ten answers of
// the default dictionary. How many make the first three is printed.
TEST(FindMeaningTest, AnswersEasyCluesAmongTheFirstTen) {
  ASSERT_EQ(WordNetDatabase().Check().status, LookupStatus::NoEntry) << "run scripts/setup (package wordnet-base)";
  const std::string words = (std::filesystem::path(LOM_FIND).parent_path() / "words.qdx").string();
  const struct {
    const char* definition;
    const char* pattern;
    const char* answer;
  } clues[] = {
      {"bird of prey", "?a???", "eagle"},
      {"dog", "?e????", "beagle"},
      {"river", "?i??", "Nile"},
      {"flower", "??i??", "daisy"},
      {"tree", "?a?", "oak"},
      {"colour", "?e?", "red"},
      {"fish", "?a????", "salmon"},
      {"fruit", "??p??", "apple"},
      {"gem", "?u??", "ruby"},
      {"happy", "?l??", "glad"},
      {"big", "??r??", "large"},
      {"fast", "??i??", "swift"},
      {"car", "??t?", "auto"},
      {"boat", "?a???", "yacht"},
      {"metal", "?r??", "iron"},
      {"musical instrument", "?i???", "piano"},
      {"dance", "?a???", "waltz"},
      {"cheese", "?r??", "brie"},
      {"planet", "?a??", "Mars"},
      {"weapon", "?w???", "sword"},
      {"vegetable", "?a?????", "cabbage"},
      {"insect", "?n?", "ant"},
      {"angry", "?r???", "irate"},
      {"house", "?o??", "home"},
      {"spice", "?a??", "mace"},
      {"pig", "?o?", "hog"},
      {"horse", "?a??", "mare"},
      {"container", "?o?", "box"},
      {"stone", "?o??", "rock"},
  };
  int firstThree = 0;
  for (const auto& clue : clues) {
    const FindRun run = FindMeaning({"-d", words, "-m", clue.definition, clue.pattern});
    ASSERT_EQ(run.status, kFoundMatches) << clue.definition << ": " << run.err;
    std::vector<std::string> answers;
    for (std::size_t at = 0, end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1)
      answers.push_back(run.out.substr(at, end - at));
    // A grid has no capitals: "Brie" answers as brie does.
    const auto lower = [](std::string text) {
      for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return text;
    };
    const auto found = std::find_if(answers.begin(), answers.end(),
                                    [&](const std::string& answer) { return lower(answer) == lower(clue.answer); });
    const long place = found == answers.end() ? -1 : static_cast<long>(found - answers.begin());
    EXPECT_TRUE(place >= 0 && place < 10) << clue.definition << " (" << clue.pattern << "): " << clue.answer << " is "
                                          << (place < 0 ? "missing" : std::to_string(place + 1) + "th");
    if (place >= 0 && place < 3) ++firstThree;
  }
  std::printf("%d of %zu answers among the first three\n", firstThree, std::size(clues));
  RecordProperty("FirstThree", firstThree);
}

TEST(FindMeaningTest, SaysWhenTheMeaningOrTheDatabaseFails) {
  const std::string path = WriteTestDictionary(kWords, "Meaning test words");
  FindRun run = FindMeaning({"-d", path, "-m", "qxzzyv"});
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
