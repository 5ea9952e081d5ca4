// The shared alphabetical order of matches.
#include <gtest/gtest.h>

#include "search/MatchOrder.h"

namespace lom::test {
namespace {

TEST(MatchOrderTest, IgnoresCaseAndAccentsFirst) {
  // Each text sorts before the next.
  const char* ordered[] = {"a-b",   "ab",  "apple", "Banana",   "cafe", "caf\xE9",
                           "cafes", "Cat", "cat",   "\xC9mile", "zebra"};
  for (std::size_t i = 0; i + 1 < std::size(ordered); ++i) {
    EXPECT_LT(CompareMatches(ordered[i], ordered[i + 1]), 0) << ordered[i] << " / " << ordered[i + 1];
    EXPECT_GT(CompareMatches(ordered[i + 1], ordered[i]), 0) << ordered[i + 1] << " / " << ordered[i];
  }
  EXPECT_EQ(CompareMatches("same", "same"), 0);
}

}  // namespace
}  // namespace lom::test
