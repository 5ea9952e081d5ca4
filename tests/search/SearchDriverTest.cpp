// The search driver through its view: states and captions, the length loop,
// Stop and Continue at the kept position, a close request, and Start arriving
// again from inside a running search.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "search/MatchOrder.h"
#include "search/SearchDriver.h"
#include "tests/search/FakeSearchObserver.h"
#include "tests/support/CraftedDictionary.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

// Words of 3 to 6 letters; the 3125 five-letter words over a, c, d, o, t take
// several batches of the reader.
std::vector<std::string> DriverWords() {
  std::vector<std::string> words = {"cat", "cot", "dog", "cut", "act", "Cat", "coat", "cast", "taco", "cart",
                                    "carrot", "basket", "closet"};
  const char letters[] = "acdot";
  for (int i = 0; i < 3125; ++i) {
    std::string word;
    for (int k = 0, n = i; k < 5; ++k, n /= 5) word += letters[n % 5];
    words.push_back(word);
  }
  return words;
}

// What `c*t` must list in dictionary order: by length, then as listed.
std::vector<std::string> WordsOfCStarT() {
  std::vector<std::string> words = DriverWords(), found;
  std::stable_sort(words.begin(), words.end(),
                   [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  for (const std::string& w : words) {
    if ((w.front() == 'c' || w.front() == 'C') && w.back() == 't') found.push_back(w);
  }
  return found;
}

class SearchDriverTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { path_ = new std::string(WriteTestDictionary(DriverWords())); }
  static void TearDownTestSuite() { delete path_; }
  void SetUp() override { ASSERT_TRUE(LoadDictionary(path_->c_str())); }
  void TearDown() override { LoadDictionary(nullptr); }

  void Prepare(const std::string& pattern, bool sorted = false) {
    driver_.SetSorted(sorted);
    driver_.SetPattern(pattern);
    driver_.CompilePattern();
    ASSERT_EQ(driver_.State(), SearchState::Ready) << driver_.Matcher().ErrorText();
  }

  // The matches of a search run without interruption.
  std::vector<std::string> Uninterrupted(const std::string& pattern) {
    FakeSearchObserver view;
    SearchDriver driver(view);
    driver.SetSorted(false);
    driver.SetPattern(pattern);
    driver.CompilePattern();
    driver.SearchCommand();
    return view.matches;
  }

  static std::string* path_;
  FakeSearchObserver view_;
  SearchDriver driver_{view_};
};

std::string* SearchDriverTest::path_ = nullptr;

TEST_F(SearchDriverTest, TheStartButtonFollowsWhetherThePatternCompiles) {
  driver_.SetPattern("c(t");
  driver_.CompilePattern();
  EXPECT_EQ(driver_.State(), SearchState::NotReady);
  EXPECT_EQ(view_.caption, kStartCaption);
  EXPECT_FALSE(view_.startEnabled);
  EXPECT_TRUE(view_.patternBoxEnabled);

  driver_.SetPattern("c(t)");
  driver_.CompilePattern();
  EXPECT_EQ(driver_.State(), SearchState::Ready);
  EXPECT_TRUE(view_.startEnabled);
}

TEST_F(SearchDriverTest, WithoutADictionaryEveryCompileAsksTheCheckAndStaysNotReady) {
  view_.dictionaryValid = false;
  for (int i = 1; i <= 3; ++i) {
    driver_.SetPattern("cat");
    driver_.CompilePattern();
    EXPECT_EQ(view_.dictionaryChecks, i);
    EXPECT_EQ(driver_.State(), SearchState::NotReady);
    EXPECT_FALSE(view_.startEnabled);
  }
}

TEST_F(SearchDriverTest, ASearchListsEveryLengthInDictionaryOrder) {
  Prepare("c*t");
  view_.lengthTexts.clear();
  driver_.SearchCommand();
  EXPECT_EQ(view_.matches, WordsOfCStarT());
  EXPECT_EQ(view_.lengthTexts, (std::vector<std::string>{"(3)", "(4)", "(5)", "(6)", ""}));
  EXPECT_EQ(view_.progressPosition, 100);
  EXPECT_EQ(view_.progressTotal, 100);
  EXPECT_EQ(driver_.State(), SearchState::Ready);
  EXPECT_EQ(view_.caption, kStartCaption);
  EXPECT_EQ(view_.focus, "pattern");
  EXPECT_EQ(view_.history, std::vector<std::string>{"c*t"});
}

TEST_F(SearchDriverTest, SortedMatchesStandInOneAlphabeticalOrder) {
  Prepare("c*t", true);
  driver_.SearchCommand();
  std::vector<std::string> expected = WordsOfCStarT();
  std::stable_sort(expected.begin(), expected.end(), MatchLess());
  EXPECT_EQ(view_.matches, expected);
}

TEST_F(SearchDriverTest, EachSearchPutsItsPatternAtTheTopOfTheHistory) {
  for (const char* pattern : {"cat", "c*t", "cat"}) {
    Prepare(pattern);
    driver_.SearchCommand();
  }
  EXPECT_EQ(view_.history, (std::vector<std::string>{"cat", "c*t", "cat"}));
  EXPECT_EQ(view_.matches, (std::vector<std::string>{"cat", "Cat"}));
}

TEST_F(SearchDriverTest, ExpansionsStandForAtAndHash) {
  driver_.SetExpansions("[ou]", "");
  Prepare("c@t");
  driver_.SearchCommand();
  EXPECT_EQ(view_.matches, (std::vector<std::string>{"cot", "cut"}));
  EXPECT_EQ(view_.history, std::vector<std::string>{"c@t"}) << "the history keeps the pattern as typed";
}

TEST_F(SearchDriverTest, AnEmptyRangeClearsTheListAndEndsReady) {
  Prepare("c*t");
  driver_.SearchCommand();
  driver_.Matcher().SetMinimumLetters(10);
  driver_.Matcher().SetMaximumLetters(12);
  driver_.SetPattern("c.t");
  driver_.CompilePattern();
  view_.lengthTexts.clear();
  driver_.SearchCommand();
  EXPECT_TRUE(view_.matches.empty());
  EXPECT_EQ(view_.lengthTexts, std::vector<std::string>{""});
  EXPECT_EQ(driver_.State(), SearchState::Ready);
}

// Stopping at any step and continuing lists every match once: none twice, none lost.
TEST_F(SearchDriverTest, StopAndContinueAtEveryStepListEveryMatchOnce) {
  const std::vector<std::string> expected = Uninterrupted("c*t");
  Prepare("c*t");
  driver_.SearchCommand();
  const int rounds = view_.eventRounds;
  ASSERT_GT(rounds, 10);

  for (int stopAt = 1; stopAt <= rounds; ++stopAt) {
    FakeSearchObserver view;
    SearchDriver driver(view);
    driver.SetSorted(false);
    driver.SetPattern("c*t");
    driver.CompilePattern();
    view.onEvents = [&](int round) {
      if (round == stopAt) driver.SearchCommand();
    };
    driver.SearchCommand();
    ASSERT_EQ(driver.State(), SearchState::Stopped) << stopAt;
    EXPECT_EQ(view.caption, kContinueCaption);
    EXPECT_TRUE(view.startEnabled);
    EXPECT_TRUE(view.patternBoxEnabled);
    EXPECT_EQ(view.focus, "pattern");
    const std::size_t listed = view.matches.size();

    driver.SearchCommand();
    ASSERT_EQ(driver.State(), SearchState::Ready);
    ASSERT_EQ(view.matches, expected) << "stopped at round " << stopAt << " with " << listed << " listed";
    EXPECT_EQ(view.clears, 1) << "Continue keeps the list";
  }
}

TEST_F(SearchDriverTest, EscapeStopsOnlyARunningSearch) {
  Prepare("c*t");
  driver_.Cancel();
  EXPECT_EQ(driver_.State(), SearchState::Ready);
  view_.onEvents = [&](int round) {
    if (round == 3) driver_.Cancel();
  };
  driver_.SearchCommand();
  EXPECT_EQ(driver_.State(), SearchState::Stopped);
}

TEST_F(SearchDriverTest, EditingThePatternWhileStoppedStartsOver) {
  Prepare("c*t");
  view_.onEvents = [&](int round) {
    if (round == 4) driver_.SearchCommand();
  };
  driver_.SearchCommand();
  ASSERT_EQ(driver_.State(), SearchState::Stopped);
  view_.onEvents = nullptr;

  ASSERT_FALSE(view_.lengthTexts.empty());
  EXPECT_NE(view_.lengthTexts.back(), "") << "the stopped search can go on at its length";

  driver_.SetPattern("d*");
  driver_.CompilePattern();
  EXPECT_EQ(driver_.State(), SearchState::Ready);
  EXPECT_EQ(view_.caption, kStartCaption);
  EXPECT_EQ(view_.lengthTexts.back(), "") << "nothing can go on there now";
  driver_.SearchCommand();
  EXPECT_EQ(view_.matches, Uninterrupted("d*"));
  EXPECT_EQ(view_.history, (std::vector<std::string>{"d*", "c*t"}));
}

TEST_F(SearchDriverTest, ACloseRequestEndsTheSearchAfterItsStepAndClosesTheView) {
  Prepare("c*t");
  std::size_t listedAtRequest = 0;
  view_.onEvents = [&](int round) {
    if (round != 5) return;
    EXPECT_TRUE(driver_.IsSearching());
    driver_.RequestClose();
    listedAtRequest = view_.matches.size();
  };
  driver_.SearchCommand();
  EXPECT_EQ(view_.closes, 1);
  EXPECT_EQ(view_.matches.size(), listedAtRequest) << "no match after the request was seen";
  EXPECT_EQ(driver_.State(), SearchState::Closing);
  EXPECT_EQ(view_.caption, kContinueCaption);
}

// Commands processed in one round of events can start the search again while
// its loop is still running; one loop, and one only, goes on.
TEST_F(SearchDriverTest, StopThenContinueInOneRoundKeepsOneLoop) {
  const std::vector<std::string> expected = Uninterrupted("c*t");
  Prepare("c*t");
  view_.onEvents = [&](int round) {
    if (round % 3 != 0) return;
    driver_.SearchCommand();
    driver_.SearchCommand();
  };
  driver_.SearchCommand();
  EXPECT_EQ(view_.maxDepth, 1) << "a second loop ran inside the first";
  EXPECT_EQ(view_.matches, expected);
  EXPECT_EQ(driver_.State(), SearchState::Ready);
}

TEST_F(SearchDriverTest, ACloseRequestWinsOverALaterStart) {
  Prepare("c*t");
  view_.onEvents = [&](int round) {
    if (round != 2) return;
    driver_.RequestClose();
    driver_.SearchCommand();
    driver_.SetPattern("d*");
    driver_.CompilePattern();
  };
  driver_.SearchCommand();
  EXPECT_EQ(view_.maxDepth, 1);
  EXPECT_EQ(view_.closes, 1);
  EXPECT_EQ(driver_.State(), SearchState::Closing);
}

TEST_F(SearchDriverTest, StopEditAndStartInOneRoundRunsTheNewSearchInTheSameLoop) {
  Prepare("c*t");
  view_.onEvents = [&](int round) {
    if (round != 6) return;
    driver_.SearchCommand();
    driver_.SetPattern("d*");
    driver_.CompilePattern();
    driver_.SearchCommand();
  };
  driver_.SearchCommand();
  EXPECT_EQ(view_.maxDepth, 1);
  EXPECT_EQ(view_.matches, Uninterrupted("d*"));
  EXPECT_EQ(view_.history, (std::vector<std::string>{"d*", "c*t"}));
  EXPECT_EQ(driver_.State(), SearchState::Ready);
}

// The pattern box is disabled during a search, but a control can still
// report a change (a combo box does, as it loses the focus): it must not
// change the pattern under the running search.
TEST_F(SearchDriverTest, ACompileDuringASearchChangesNothing) {
  Prepare("c*t");
  view_.onEvents = [&](int round) {
    if (round != 2) return;
    driver_.SetPattern("d*");
    driver_.CompilePattern();
  };
  driver_.SearchCommand();
  EXPECT_EQ(view_.matches, WordsOfCStarT());
  EXPECT_EQ(driver_.State(), SearchState::Ready);
}

TEST_F(SearchDriverTest, EditingWhileStoppedInsideTheLoopGivesUpThePosition) {
  Prepare("c*t");
  view_.onEvents = [&](int round) {
    if (round != 6) return;
    driver_.SearchCommand();
    driver_.SetPattern("d*");
    driver_.CompilePattern();
  };
  driver_.SearchCommand();
  const std::size_t listed = view_.matches.size();
  EXPECT_EQ(driver_.State(), SearchState::Ready);
  EXPECT_LT(listed, WordsOfCStarT().size()) << "the loop went on with the new pattern";
}

// A length whose block cannot be read on keeps the matches found before the
// failure, is reported to the view, and the search goes on with the next
// length. A length whose header counts no words lists none, with the progress
// bar full; a block there that holds words is reported too.
TEST_F(SearchDriverTest, AFailingLengthIsReportedAndSkippedAfterItsMatches) {
  // x = 111 is written into slot 2's block, then dropped from the table, so
  // the block runs into a branch the code does not assign.
  QdxContents contents =
      CraftDictionary({{0, 1, 0, -1}, {'a', 2, 0b10, 0}, {'b', 3, 0b110, 1}, {'x', 3, 0b111, 2}}, 5);
  contents.words[2] = {"ab", "ax", "ba"};
  contents.words[3] = {"aab", "bba"};
  contents.words[4] = {"abab"};
  std::string file = EncodeQdx(contents);
  file[SymbolRecordAt(5, 'x') + 1] = 0;
  ASSERT_TRUE(LoadDictionary(WriteTemporary(file, "failing.qdx").c_str()));
  Prepare("*");
  driver_.SearchCommand();
  EXPECT_EQ(view_.matches, (std::vector<std::string>{"ab", "aab", "bba", "abab"}));
  EXPECT_EQ(driver_.State(), SearchState::Ready);
  using Damage = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(view_.damage, (Damage{{2, "the block of 2-letter words holds bits that are no word of that length"}}));

  PatchI32(file, qdx::WordCountsAt(5) + 4 * 3, 0);
  ASSERT_TRUE(LoadDictionary(WriteTemporary(file, "uncounted.qdx").c_str()));
  driver_.CompilePattern();
  view_.lengthTexts.clear();
  view_.damage.clear();
  driver_.SearchCommand();
  EXPECT_EQ(view_.matches, (std::vector<std::string>{"ab", "abab"}));
  EXPECT_EQ(view_.lengthTexts, (std::vector<std::string>{"(2)", "(3)", "(4)", ""}));
  ASSERT_EQ(view_.damage.size(), 2u);
  EXPECT_EQ(view_.damage[1],
            (std::pair<int, std::string>{3, "the block of 3-letter words holds words where the header counts 0"}));

  // The last block cut off by the end of the file: abab and baba take 11 bits
  // each, so the first of its two units holds abab whole.
  contents.words[4] = {"abab", "baba", "aaaa"};
  const std::string whole = EncodeQdx(contents);
  ASSERT_TRUE(LoadDictionary(WriteTemporary(whole.substr(0, whole.size() - 2), "cut.qdx").c_str()));
  driver_.CompilePattern();
  view_.damage.clear();
  driver_.SearchCommand();
  EXPECT_EQ(view_.matches, (std::vector<std::string>{"ab", "ax", "ba", "aab", "bba", "abab"}));
  EXPECT_EQ(view_.damage, (Damage{{4, "the file ends inside the block of 4-letter words"}}));
}

}  // namespace
}  // namespace lom::test
