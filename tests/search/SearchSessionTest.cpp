// The search session's states: what Start, Stop, Continue, Escape, editing
// the pattern and a close request do, each in each state, and that a stopped
// search goes on where it stopped; the tests on the whole match given to
// every search, and texts for them that cannot be read keeping Start off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/SearchSession.h"
#include "tests/search/StoreFixture.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

class SearchSessionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<std::string> words = {"cat", "cot", "cut", "dog", "coat"};
    for (int i = 0; i < 5000; ++i) words.push_back("c" + std::to_string(100000 + i).substr(1) + "t");
    // Digits are no letters: make the filler words of letters instead.
    for (std::string& word : words) {
      for (char& c : word) {
        if (c >= '0' && c <= '9') c = static_cast<char>('a' + (c - '0'));
      }
    }
    store_ = new std::shared_ptr<const WordStore>(StoreOf(WriteTestDictionary(words)));
  }
  static void TearDownTestSuite() { delete store_; }

  void Compile(const std::string& pattern) {
    session_.SetPattern(pattern);
    session_.Compile(*store_);
  }

  // Runs what the session asks for, as the window's runner would.
  bool RunToEnd() {
    const bool complete = session_.Core()->Run(sink_, 2);
    session_.RunEnded(complete);
    return complete;
  }

  static std::shared_ptr<const WordStore>* store_;
  SearchSession session_;
  RecordingSink sink_;
};

std::shared_ptr<const WordStore>* SearchSessionTest::store_ = nullptr;

TEST_F(SearchSessionTest, ReadyExactlyWhileThePatternCompilesAgainstADictionary) {
  session_.SetPattern("c(t");
  session_.Compile(*store_);
  EXPECT_EQ(session_.State(), SearchState::NotReady);
  EXPECT_STRNE(session_.ErrorText(), "");
  EXPECT_EQ(session_.StartCommand(), SearchSession::Step::Nothing);

  Compile("c(t)");
  EXPECT_EQ(session_.State(), SearchState::Ready);
  EXPECT_STREQ(session_.ErrorText(), "");

  session_.Compile(nullptr);
  EXPECT_EQ(session_.State(), SearchState::NotReady) << "no dictionary";
}

TEST_F(SearchSessionTest, StartStopContinueGoOnWhereTheSearchStopped) {
  Compile("c*t");
  EXPECT_EQ(session_.StartCommand(), SearchSession::Step::Begin);
  EXPECT_EQ(session_.State(), SearchState::Searching);
  EXPECT_EQ(session_.StartCommand(), SearchSession::Step::Stop);
  EXPECT_EQ(session_.State(), SearchState::Stopped);
  EXPECT_FALSE(RunToEnd()) << "the core saw the stop";
  EXPECT_EQ(session_.State(), SearchState::Stopped);
  EXPECT_TRUE(sink_.ids.empty());

  EXPECT_EQ(session_.StartCommand(), SearchSession::Step::Resume);
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(session_.State(), SearchState::Ready);
  const std::vector<std::string> all = DecodedMatches((*store_)->Source(), "c*t");
  EXPECT_EQ(sink_.Texts(**store_), all);

  // A new search starts from the first length again.
  sink_ = RecordingSink();
  EXPECT_EQ(session_.StartCommand(), SearchSession::Step::Begin);
  EXPECT_TRUE(RunToEnd());
  EXPECT_EQ(sink_.Texts(**store_), all);
}

TEST_F(SearchSessionTest, EscapeStopsOnlyARunningSearch) {
  Compile("c*t");
  EXPECT_FALSE(session_.Cancel());
  EXPECT_EQ(session_.State(), SearchState::Ready);
  session_.StartCommand();
  EXPECT_TRUE(session_.Cancel());
  EXPECT_EQ(session_.State(), SearchState::Stopped);
}

TEST_F(SearchSessionTest, EditingWhileStoppedGivesUpThePositionAndWhileSearchingChangesNothing) {
  Compile("c*t");
  session_.StartCommand();
  Compile("d*");
  EXPECT_EQ(session_.State(), SearchState::Searching) << "no compile under a running search";
  EXPECT_EQ(session_.Pattern(), "d*");
  session_.StartCommand();
  RunToEnd();
  ASSERT_EQ(session_.State(), SearchState::Stopped);
  EXPECT_TRUE(sink_.ids.empty());

  session_.Compile(*store_);
  EXPECT_EQ(session_.State(), SearchState::Ready);
  sink_ = RecordingSink();
  EXPECT_EQ(session_.StartCommand(), SearchSession::Step::Begin);
  RunToEnd();
  EXPECT_EQ(sink_.Texts(**store_), (std::vector<std::string>{"dog"}));
}

TEST_F(SearchSessionTest, ACloseRequestStopsTheSearchAndWinsOverALaterStart) {
  Compile("c*t");
  session_.RequestClose();
  EXPECT_EQ(session_.State(), SearchState::Ready) << "only a running search is closed by the session";
  session_.StartCommand();
  session_.RequestClose();
  EXPECT_EQ(session_.State(), SearchState::Closing);
  EXPECT_FALSE(RunToEnd());
  EXPECT_TRUE(sink_.ids.empty());
  EXPECT_EQ(session_.State(), SearchState::Closing);
  EXPECT_EQ(session_.StartCommand(), SearchSession::Step::Nothing);
  Compile("d*");
  EXPECT_EQ(session_.State(), SearchState::Closing);
}

TEST_F(SearchSessionTest, TheSettingsReachTheSearch) {
  session_.SetExpansions("[ou]", "");
  session_.SetMinimumLetters(0);
  EXPECT_EQ(session_.MinimumLetters(), 1);
  session_.SetMaximumLetters(99);
  EXPECT_EQ(session_.MaximumLetters(), 32);
  Compile("c@t");
  session_.StartCommand();
  RunToEnd();
  EXPECT_EQ(sink_.Texts(**store_), (std::vector<std::string>{"cot", "cut"}));
  EXPECT_EQ(session_.Pattern(), "c@t") << "the pattern stays as typed";

  session_.SetMinimumLetters(4);
  Compile("c*");
  sink_ = RecordingSink();
  session_.StartCommand();
  RunToEnd();
  EXPECT_EQ(sink_.Texts(**store_).front(), "coat");
}

// Each search is given the tests, the second Start (which compiles afresh)
// as much as the first.
TEST_F(SearchSessionTest, TheTestsOnTheWholeMatchReachEverySearch) {
  session_.SetWithLetters("o");
  Compile("c?t");
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    sink_ = RecordingSink();
    ASSERT_EQ(session_.StartCommand(), SearchSession::Step::Begin);
    RunToEnd();
    EXPECT_EQ(sink_.Texts(**store_), (std::vector<std::string>{"cot"}));
  }

  session_.SetWithLetters("");
  session_.SetWithoutLetters("a u");  // blanks between letters are no letters
  session_.SetEnumeration(" (3) ");
  session_.SetLetterVariables(true);
  Compile("c1*");
  EXPECT_EQ(session_.State(), SearchState::Ready) << session_.ErrorText();
  sink_ = RecordingSink();
  session_.StartCommand();
  RunToEnd();
  EXPECT_EQ(sink_.Texts(**store_), (std::vector<std::string>{"cot"}));
  EXPECT_EQ(session_.EnumerationText(), " (3) ") << "kept as typed";
}

// The window's test of each match's text (its search by meaning): while it
// cannot be given the session waits, saying why; given, it keeps only what
// it passes.
TEST_F(SearchSessionTest, ATextTestKeepsWhatItPassesAndWaitsWhileUnready) {
  session_.SetTextTest(nullptr, "Looking up \"feline\" in WordNet");
  Compile("c?t");
  EXPECT_EQ(session_.State(), SearchState::NotReady);
  EXPECT_STREQ(session_.ErrorText(), "Looking up \"feline\" in WordNet");
  EXPECT_EQ(session_.StartCommand(), SearchSession::Step::Nothing);

  session_.SetTextTest([](std::string_view text) { return text == "cat" || text == "cut"; });
  Compile("c?t");
  ASSERT_EQ(session_.State(), SearchState::Ready) << session_.ErrorText();
  ASSERT_EQ(session_.StartCommand(), SearchSession::Step::Begin);
  RunToEnd();
  EXPECT_EQ(sink_.Texts(**store_), (std::vector<std::string>{"cat", "cut"}));
}

// Words above 1 make the search a phrase search, which gives its answers a
// limit at a time: Continue after the limit gives as many more.
TEST_F(SearchSessionTest, SeveralWordsSearchPhrasesALimitAtATime) {
  struct Counter : PhraseSink {
    std::size_t count = 0;
    void AddPhrases(const Phrase*, std::size_t n) override { count += n; }
  } counter;
  session_.SetWords(9);
  EXPECT_EQ(session_.Words(), 4);
  session_.SetWords(0);
  EXPECT_EQ(session_.Words(), 1);
  session_.SetWords(2);
  Compile("c*t");
  ASSERT_EQ(session_.State(), SearchState::Ready) << session_.ErrorText();
  ASSERT_TRUE(session_.Phrases());
  EXPECT_FALSE(session_.Core());
  ASSERT_EQ(session_.StartCommand(), SearchSession::Step::Begin);
  session_.RunEnded(session_.Phrases()->Run(counter, 2));
  EXPECT_EQ(session_.State(), SearchState::Stopped);
  EXPECT_TRUE(session_.AtPhraseLimit());
  EXPECT_EQ(counter.count, SearchSession::kPhraseLimit);
  ASSERT_EQ(session_.StartCommand(), SearchSession::Step::Resume);
  session_.RunEnded(session_.Phrases()->Run(counter, 2));
  EXPECT_EQ(counter.count, 2 * SearchSession::kPhraseLimit);

  // A pattern error is told as for single words.
  Compile("c(t");
  EXPECT_EQ(session_.State(), SearchState::NotReady);
  EXPECT_STRNE(session_.ErrorText(), "");
}

// A text that cannot be read keeps Start off, with the reason, until it is
// mended; the pattern's own error is told first.
TEST_F(SearchSessionTest, UnreadableTestsKeepTheSessionNotReadyUntilMended) {
  struct Case {
    const char* enumeration;
    const char* with;
    const char* without;
    const char* error;  // what the message holds; null when Ready
  };
  const Case cases[] = {
      {"5,,4", "", "", "The enumeration '5,,4'"},
      {"(5,2", "", "", "The enumeration '(5,2'"},
      {"0", "", "", "no letters"},
      {"", "e3", "", "With takes letters only, not 'e3'"},
      {"", "", "x-y", "Without takes letters only, not 'x-y'"},
      {"5-4", "ee", "z", nullptr},
      {"  ", "", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enumeration) + " | " + c.with + " | " + c.without);
    session_.SetEnumeration(c.enumeration);
    session_.SetWithLetters(c.with);
    session_.SetWithoutLetters(c.without);
    Compile("c*");
    if (c.error == nullptr) {
      EXPECT_EQ(session_.State(), SearchState::Ready);
      EXPECT_STREQ(session_.ErrorText(), "");
      continue;
    }
    EXPECT_EQ(session_.State(), SearchState::NotReady);
    EXPECT_NE(std::string(session_.ErrorText()).find(c.error), std::string::npos) << session_.ErrorText();
    EXPECT_EQ(session_.StartCommand(), SearchSession::Step::Nothing);
    Compile("c(");
    EXPECT_EQ(std::string(session_.ErrorText()).find(c.error), std::string::npos) << session_.ErrorText();
    EXPECT_STRNE(session_.ErrorText(), "");
  }
}

}  // namespace
}  // namespace lom::test
