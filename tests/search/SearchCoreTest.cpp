// The search core: what it lists on any number of threads, in order, Stop and
// Continue at any step, progress, and damage in its place.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ostream>
#include <string>
#include <vector>

#include "dictionary/QdxFormat.h"
#include "search/SearchCore.h"
#include "tests/search/StoreFixture.h"
#include "tests/support/CraftedDictionary.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

// Words of 3 to 6 letters; the 46,656 six-letter words over a, c, d, o, r, t
// make several pieces of their length.
std::vector<std::string> CoreWords() {
  std::vector<std::string> words = {"cat",  "cot",  "dog",  "Cut",    "act",    "o'clock", "coat",
                                    "cast", "taco", "cart", "carrot", "Basket", "closet",  "café"};
  const char letters[] = "acdort";
  for (int i = 0; i < 46656; ++i) {
    std::string word;
    for (int k = 0, n = i; k < 6; ++k, n /= 6) word += letters[n % 6];
    words.push_back(word);
  }
  return words;
}

class SearchCoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    store_ = new std::shared_ptr<const WordStore>(StoreOf(WriteTestDictionary(CoreWords())));
  }
  static void TearDownTestSuite() { delete store_; }

  static SearchRequest Request(const std::string& pattern) {
    SearchRequest request;
    request.store = *store_;
    request.pattern = pattern;
    return request;
  }

  static std::vector<std::string> Expected(const std::string& pattern) {
    return DecodedMatches((*store_)->Source(), pattern);
  }

  static std::shared_ptr<const WordStore>* store_;
};

std::shared_ptr<const WordStore>* SearchCoreTest::store_ = nullptr;

struct ThreadsCase {
  const char* pattern;
  int threads;
};

// A failure names its case, not the case's bytes.
void PrintTo(const ThreadsCase& c, std::ostream* out) { *out << c.pattern << " on " << c.threads; }

class SearchCoreThreadsTest : public SearchCoreTest, public ::testing::WithParamInterface<ThreadsCase> {};

// Whatever the threads, the matches come in the order one reader finds them.
TEST_P(SearchCoreThreadsTest, ListsWhatTheReaderFindsInItsOrder) {
  ASSERT_TRUE(*store_);
  SearchCore core(Request(GetParam().pattern));
  ASSERT_TRUE(core.Compiled()) << core.ErrorText();
  RecordingSink sink;
  EXPECT_TRUE(core.Run(sink, GetParam().threads));
  EXPECT_TRUE(core.Complete());
  EXPECT_EQ(sink.Texts(**store_), Expected(GetParam().pattern));
  EXPECT_TRUE(std::is_sorted(sink.ids.begin(), sink.ids.end()));

  // Reading the file instead of the store gives the same words, by the same
  // ids, with their texts.
  const FileSearch file(**store_);
  SearchCore reading(file.Request(GetParam().pattern));
  RecordingSink read;
  EXPECT_TRUE(reading.Run(read, GetParam().threads));
  EXPECT_EQ(read.ids, sink.ids);
  EXPECT_EQ(read.readTexts, Expected(GetParam().pattern));
}

std::vector<ThreadsCase> ThreadsCases() {
  std::vector<ThreadsCase> cases;
  for (const char* pattern :
       {"*", "c*t", "......", ";tac", "*a*c*", "c[ao]t", "(;ca)*", "d*o", "*zq", "[]", ";.", "*'*", "caf.",
        // Tests no letter, yet matches only words of 2 and 3 letters of the 2 to 4 it reads.
        "..(*;.);...."}) {
    for (int threads : {1, 2, 3, 8}) cases.push_back({pattern, threads});
  }
  return cases;
}

std::string ThreadsCaseName(const ::testing::TestParamInfo<ThreadsCase>& info) {
  std::string name;
  for (const char* c = info.param.pattern; *c; ++c) {
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return "p" + std::to_string(info.index / 4) + "_" + name + "_on_" + std::to_string(info.param.threads);
}

INSTANTIATE_TEST_SUITE_P(Patterns, SearchCoreThreadsTest, ::testing::ValuesIn(ThreadsCases()), ThreadsCaseName);

// Stopped after any step and run again, on one thread or several, the search
// lists each match once: none lost, none twice, in order.
TEST_F(SearchCoreTest, StopAndRunAgainAtEveryStepListEveryMatchOnce) {
  const std::vector<std::string> expected = Expected("*");
  for (int threads : {1, 3}) {
    for (int stopAt = 1;; ++stopAt) {
      SearchRequest request = Request("*");
      std::atomic<int> steps{0};
      SearchCore* running = nullptr;
      request.afterStep = [&] {
        if (++steps == stopAt) running->Stop();
      };
      SearchCore core(std::move(request));
      running = &core;
      RecordingSink sink;
      const bool first = core.Run(sink, threads);
      if (first) {
        // Every step was taken before the stop could be asked for.
        ASSERT_GT(stopAt, 40) << "the search had too few steps";
        break;
      }
      EXPECT_FALSE(core.Complete());
      EXPECT_FALSE(core.Run(sink, threads)) << "a stopped search stays stopped until resumed";
      core.Resume();
      EXPECT_TRUE(core.Run(sink, threads));
      ASSERT_EQ(sink.Texts(**store_), expected) << "stopped after step " << stopAt << " on " << threads;
    }
  }
}

TEST_F(SearchCoreTest, ProgressNamesEachLengthOnceShortestFirst) {
  SearchCore core(Request("*"));
  RecordingSink sink;
  core.Run(sink, 3);
  EXPECT_EQ(sink.lengths, (std::vector<int>{3, 4, 6}));
}

TEST_F(SearchCoreTest, AnEmptyRangeIsDoneAtOnce) {
  SearchRequest request = Request("c.t");
  request.shortest = 10;
  request.longest = 12;
  SearchCore core(std::move(request));
  ASSERT_TRUE(core.Compiled());
  RecordingSink sink;
  EXPECT_TRUE(core.Run(sink, 2));
  EXPECT_TRUE(sink.ids.empty());
  EXPECT_TRUE(sink.lengths.empty());
}

TEST_F(SearchCoreTest, APatternThatDoesNotCompileSaysWhy) {
  SearchCore core(Request("c(t"));
  EXPECT_FALSE(core.Compiled());
  EXPECT_STRNE(core.ErrorText(), "");
}

// A length whose block cannot be read on keeps the words read before the
// damage; the damage is told after them, before the next length's matches.
TEST(SearchCoreDamageTest, DamageIsToldAfterTheMatchesOfItsLength) {
  // x = 111 is written into slot 2's block, then dropped from the table, so
  // the block runs into a branch the code does not assign.
  QdxContents contents = CraftDictionary({{0, 1, 0, -1}, {'a', 2, 0b10, 0}, {'b', 3, 0b110, 1}, {'x', 3, 0b111, 2}}, 5);
  contents.words[2] = {"ab", "ax", "ba"};
  contents.words[3] = {"aab", "bba"};
  contents.words[4] = {"abab"};
  std::string file = EncodeQdx(contents);
  file[SymbolRecordAt(5, 'x') + 1] = 0;
  const std::shared_ptr<const WordStore> store = StoreOf(WriteTemporary(file, "failing.qdx"));
  ASSERT_TRUE(store);
  const FileSearch fromFile(*store);
  for (bool reading : {false, true}) {
    for (int threads : {1, 2}) {
      SearchRequest request = fromFile.Request("*");
      if (!reading) {
        request.store = store;
        request.file = -1;
      }
      SearchCore core(std::move(request));
      RecordingSink sink;
      EXPECT_TRUE(core.Run(sink, threads));
      EXPECT_EQ(reading ? sink.readTexts : sink.Texts(*store), (std::vector<std::string>{"ab", "aab", "bba", "abab"}))
          << reading;
      using Damage = std::vector<std::pair<std::size_t, std::string>>;
      EXPECT_EQ(sink.damage, (Damage{{1, "2: the block of 2-letter words holds bits that are no word of that length"}}))
          << reading;
    }
  }
}

}  // namespace
}  // namespace lom::test
