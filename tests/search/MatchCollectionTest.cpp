// The list of matches: sorted batches merged into one alphabetical order, the
// unsorted order kept, and where every row of before a merge stands after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "search/MatchCollection.h"
#include "search/MatchOrder.h"
#include "tests/search/StoreFixture.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

// Texts that sort apart only by case, accents or the characters that are no
// letters, and two thousand more.
std::vector<std::string> CollectionWords() {
  std::vector<std::string> words = {"cat",  "Cat",  "CAT", "café",    "cafe",  "Café",  "ca-fe", "ca fe",
                                    "ca't", "c-at", "cot", "o'clock", "zebra", "Zebra", "abc"};
  std::mt19937 random(7);
  for (int i = 0; i < 2000; ++i) {
    std::string word;
    const int length = 3 + static_cast<int>(random() % 5);
    for (int k = 0; k < length; ++k) word += static_cast<char>('a' + random() % 6);
    words.push_back(word);
  }
  return words;
}

class MatchCollectionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    store_ = new std::shared_ptr<const WordStore>(StoreOf(WriteTestDictionary(CollectionWords())));
  }
  static void TearDownTestSuite() { delete store_; }
  void SetUp() override {
    ASSERT_TRUE(*store_);
    list_.Reset(*store_);
  }

  std::string TextOf(WordId id) const {
    WordText text;
    return std::string((*store_)->Text(id, text));
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> texts;
    for (std::size_t row = 0; row < list_.Count(); ++row) texts.push_back(TextOf(list_.At(row)));
    return texts;
  }

  static std::shared_ptr<const WordStore>* store_;
  MatchCollection list_;
};

std::shared_ptr<const WordStore>* MatchCollectionTest::store_ = nullptr;

// Batches of every size, in store order as a search hands them over, flushed
// at random: the list is what a stable sort of all by CompareMatches gives.
TEST_F(MatchCollectionTest, SortedBatchesStandInOneAlphabeticalOrder) {
  const WordId count = (*store_)->WordCount();
  std::vector<WordId> ids(count);
  std::iota(ids.begin(), ids.end(), 0);
  std::mt19937 random(11);
  for (std::size_t at = 0; at < ids.size();) {
    const std::size_t size = std::min<std::size_t>(ids.size() - at, 1 + random() % 1500);
    list_.Add(ids.data() + at, size, true);
    at += size;
    if (random() % 3 == 0) list_.Flush();
  }
  list_.Flush();
  std::vector<std::string> expected;
  for (WordId id : ids) expected.push_back(TextOf(id));
  std::stable_sort(expected.begin(), expected.end(), MatchLess());
  EXPECT_EQ(Listed(), expected);
}

TEST_F(MatchCollectionTest, UnsortedMatchesKeepTheirOrder) {
  const std::vector<WordId> ids = {9, 3, 14, 0, 2};
  list_.Add(ids.data(), 2, false);
  list_.Add(ids.data() + 2, 3, false);
  EXPECT_EQ(list_.Count(), 0u) << "nothing is listed before a flush";
  list_.Flush();
  ASSERT_EQ(list_.Count(), 5u);
  for (std::size_t row = 0; row < ids.size(); ++row) EXPECT_EQ(list_.At(row), ids[row]);
}

// Every row of before a merge, and every row the merge placed, can be found
// again: what a list's views and selection follow.
TEST_F(MatchCollectionTest, RowsOfBeforeAMergeAreFoundAfterIt) {
  std::vector<WordId> first, second;
  for (WordId id = 0; id < (*store_)->WordCount(); ++id) (id % 3 == 0 ? first : second).push_back(id);
  list_.Add(first.data(), first.size(), true);
  list_.Flush();
  const std::vector<WordId> before = [&] {
    std::vector<WordId> rows;
    for (std::size_t row = 0; row < list_.Count(); ++row) rows.push_back(list_.At(row));
    return rows;
  }();
  list_.Add(second.data(), second.size(), true);
  const MatchCollection::FlushSteps steps = list_.AppendPending();
  EXPECT_EQ(steps.first, before.size());
  EXPECT_EQ(steps.base, before.size());
  std::vector<WordId> appended;
  for (std::size_t row = steps.base; row < steps.total; ++row) appended.push_back(list_.At(row));
  ASSERT_TRUE(list_.MergeSortedTail(steps.base));
  for (std::size_t row = 0; row < before.size(); ++row) ASSERT_EQ(list_.At(list_.RowAfterFlush(row)), before[row]);
  for (std::size_t j = 0; j < appended.size(); ++j) ASSERT_EQ(list_.At(list_.NewRowPlace(j)), appended[j]);
}

// Sorted matches after unsorted ones each go to one definite place, and a
// sorted batch that sorts after the whole list moves nothing.
TEST_F(MatchCollectionTest, SortedAfterUnsortedAndBatchesThatMoveNothing) {
  std::vector<WordId> ids((*store_)->WordCount());
  std::iota(ids.begin(), ids.end(), 0);
  std::vector<WordId> byText = ids;
  std::stable_sort(byText.begin(), byText.end(),
                   [&](WordId a, WordId b) { return CompareMatches(TextOf(a), TextOf(b)) < 0; });
  list_.Add(byText.data(), 10, true);
  list_.Flush();
  list_.Add(byText.data() + 10, 10, true);
  const MatchCollection::FlushSteps steps = list_.AppendPending();
  EXPECT_FALSE(list_.MergeSortedTail(steps.base)) << "already in place";
  EXPECT_EQ(list_.RowAfterFlush(3), 3u);

  list_.Reset(*store_);
  list_.Add(ids.data(), 50, false);
  list_.Add(ids.data() + 50, 50, true);
  list_.Flush();
  EXPECT_EQ(list_.Count(), 100u);
}

}  // namespace
}  // namespace lom::test
