// The control of a search for answers of several words over the default
// dictionary: answers in rank order, the first before the search is done;
// the limit, raised afterwards; Stop and Run again; and threads. None of
// them may lose, repeat or reorder an answer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "pattern/MatchEngine.h"
#include "search/Commonness.h"
#include "search/PhraseSearch.h"
#include "tests/search/StoreFixture.h"

namespace lom::test {
namespace {

class Recording : public PhraseSink {
 public:
  explicit Recording(const PhraseSearch* search = nullptr) : search_(search) {}
  void AddPhrases(const Phrase* phrases, std::size_t count) override {
    if (search_ && texts.empty()) progressAtFirst = search_->Progress();
    for (std::size_t i = 0; i < count; ++i) {
      texts.emplace_back(phrases[i].text);
      ids.emplace_back(phrases[i].ids, phrases[i].ids + phrases[i].words);
    }
  }
  std::vector<std::string> texts;
  std::vector<std::vector<WordId>> ids;
  double progressAtFirst = -1;

 private:
  const PhraseSearch* search_;
};

class PhraseControlTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { store_ = new std::shared_ptr<const WordStore>(StoreOf(LOM_DEFAULT_DICTIONARY, 2)); }
  static void TearDownTestSuite() { delete store_; }

  static PhraseRequest Request(const std::string& pattern, int words, std::size_t limit = 0) {
    PhraseRequest request;
    request.store = *store_;
    request.pattern = pattern;
    request.words = words;
    request.limit = limit;
    return request;
  }
  static std::vector<std::string> Answers(PhraseRequest request, int threads) {
    PhraseSearch search(std::move(request));
    Recording sink;
    search.Run(sink, threads);
    return sink.texts;
  }

  static std::shared_ptr<const WordStore>* store_;
};

std::shared_ptr<const WordStore>* PhraseControlTest::store_ = nullptr;

TEST_F(PhraseControlTest, RanksByTheRarestWordAndGivesTheFirstAnswersEarly) {
  ASSERT_TRUE(*store_);
  PhraseSearch search(Request(";conversation", 2));
  Recording sink(&search);
  ASSERT_TRUE(search.Run(sink, 1));
  ASSERT_GT(sink.texts.size(), 900u);
  EXPECT_LT(sink.progressAtFirst, 0.5);
  const WordStore& store = **store_;
  std::uint32_t last = 0;
  for (const std::vector<WordId>& ids : sink.ids) {
    std::uint32_t rarest = 0;
    for (const WordId id : ids) rarest = std::max(rarest, CommonnessKey(store, id));
    EXPECT_GE(rarest, last);
    last = rarest;
  }
}

TEST_F(PhraseControlTest, RefusesWhatItCannotSearch) {
  ASSERT_TRUE(*store_);
  for (const int words : {0, 5}) {
    const PhraseSearch search(Request(";dormitory", words));
    EXPECT_FALSE(search.Compiled()) << words;
    EXPECT_STREQ(search.ErrorText(), "an answer has from 1 to 4 words");
  }
  MatchEngine engine;
  for (const char* pattern : {";dorm[itory", "(;ab", "a;b;c"}) {
    engine.Compile(pattern, (*store_)->Letters());
    ASSERT_FALSE(engine.IsCompiled()) << pattern;
    PhraseSearch search(Request(pattern, 2));
    EXPECT_FALSE(search.Compiled()) << pattern;
    EXPECT_STREQ(search.ErrorText(), engine.ErrorText()) << pattern;
    Recording sink;
    EXPECT_FALSE(search.Run(sink, 1));
  }
  PhraseRequest variables = Request(";dorm1tory", 2);
  variables.filter.letterVariables = true;
  EXPECT_FALSE(PhraseSearch(variables).Compiled());
}

// The limit stops the search after that many answers; raised, the search
// goes on with the next, even where a pass kept only what the limit
// needed and must be found again.
TEST_F(PhraseControlTest, ALimitRaisedGoesOnWithTheNextAnswers) {
  ASSERT_TRUE(*store_);
  // 942 answers in all; countless ones, of which a pass keeps only what
  // the limit leaves room for.
  for (const char* pattern : {";conversation", ";e*"}) {
    const std::vector<std::string> whole = Answers(Request(pattern, 2, 3000), 2);
    ASSERT_GT(whole.size(), 900u) << pattern;
    PhraseSearch search(Request(pattern, 2, 10));
    Recording sink;
    EXPECT_FALSE(search.Run(sink, 2));
    EXPECT_TRUE(search.LimitReached());
    EXPECT_EQ(sink.texts.size(), 10u);
    EXPECT_EQ(sink.texts, std::vector<std::string>(whole.begin(), whole.begin() + 10)) << pattern;
    search.SetLimit(500);
    EXPECT_FALSE(search.Run(sink, 1));
    search.SetLimit(3000);
    search.Run(sink, 2);
    EXPECT_EQ(sink.texts, whole) << pattern;
    EXPECT_EQ(search.Delivered(), whole.size());
  }
}

// Without a limit a pass keeps only so many answers at once, and is found
// again for the next ones: the answers are those of a pass that kept all.
TEST_F(PhraseControlTest, APassKeptInPartsGivesEveryAnswerOnce) {
  ASSERT_TRUE(*store_);
  const std::vector<std::string> whole = Answers(Request(";conversation", 3), 2);
  PhraseRequest parts = Request(";conversation", 3);
  parts.mostKept = 20000;
  EXPECT_EQ(Answers(parts, 2), whole);
}

// Stopped again and again from another thread, and run again each time,
// the search gives what one run gives. (How soon a Stop is answered is
// measured by phrase_benchmark, not here: a timed test fails on a loaded
// machine or under a sanitizer.)
TEST_F(PhraseControlTest, StoppedAndRunAgainGivesWhatOneRunGives) {
  ASSERT_TRUE(*store_);
  const std::vector<std::string> whole = Answers(Request(";conversation", 3), 1);
  ASSERT_GT(whole.size(), 100000u);
  PhraseSearch search(Request(";conversation", 3));
  Recording sink;
  int runs = 0;
  while (!search.Complete() && runs < 10000) {
    std::thread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      search.Stop();
    });
    search.Run(sink, runs % 2 + 1);
    stopper.join();
    search.Resume();
    ++runs;
  }
  EXPECT_GT(runs, 2);
  EXPECT_TRUE(search.Complete());
  EXPECT_EQ(sink.texts, whole);
}

TEST_F(PhraseControlTest, ThreadsGiveWhatOneThreadGives) {
  ASSERT_TRUE(*store_);
  for (const char* pattern : {";punishments", ";conversati..", "c*x*y", ";qz*"}) {
    const std::vector<std::string> one = Answers(Request(pattern, 2, 20000), 1);
    EXPECT_FALSE(one.empty()) << pattern;
    EXPECT_EQ(Answers(Request(pattern, 2, 20000), 3), one) << pattern;
  }
}

}  // namespace
}  // namespace lom::test
