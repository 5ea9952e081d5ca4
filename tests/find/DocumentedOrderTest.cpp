// What the README says of two corners of lom-find's answers, held to it: the
// order of characters that are not letters, and the sub-pattern a shorter
// anagram run never leaves out.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/TestDictionaries.h"
#include "tools/find/FindCommand.h"

namespace lom::test {
namespace {

// lom-find's output for the pattern over a dictionary of `words`, with the
// built-in defaults.
std::string Found(const std::vector<std::string>& words, const std::string& pattern) {
  FindOptions options;
  std::string error;
  if (!ParseFindArguments({"-d", WriteTestDictionary(words), "--", pattern}, "", options, error)) return error;
  std::FILE* out = std::tmpfile();
  RunFind(options, out, stderr);
  std::string text;
  std::rewind(out);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  std::fclose(out);
  return text;
}

// "c-at < ca fe < ca't < ca-fe < cafe < cat": by byte at the first level.
TEST(DocumentedOrderTest, CharactersThatAreNotLettersSortByTheirByte) {
  EXPECT_EQ(Found({"cat", "cafe", "ca-fe", "ca fe", "ca't", "c-at"}, "*"), "c-at\nca fe\nca't\nca-fe\ncafe\ncat\n");
}

// "*;a(b)" lists b, ab and ba, never a; "*;ab" lists a too.
TEST(DocumentedOrderTest, AShorterAnagramRunNeverLeavesOutASubPattern) {
  const std::vector<std::string> words = {"a", "b", "ab", "ba", "abc", "c"};
  EXPECT_EQ(Found(words, "*;a(b)"), "ab\nb\nba\n");
  EXPECT_EQ(Found(words, "*;ab"), "a\nab\nb\nba\n");
}

}  // namespace
}  // namespace lom::test
