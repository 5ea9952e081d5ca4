// The default dictionary the build makes: every word of the Debian list,
// less its possessive forms, must come back through the reader, in the list's
// order within each length and with its exact text, and the header must say
// so. The expected words are worked out here from the list itself, with the
// character set's own idea of a letter rather than the builder's code.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dictionary/CurrentDictionary.h"
#include "dictionary/QdxFormat.h"
#include "dictionary/Windows1252.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

struct ListWords {
  std::vector<std::string> byLength[qdx::kMaxSlots];  // Windows-1252
  long kept = 0;
  long tooManyLetters = 0;
};

// The list as the build filters it: lines ending in 's dropped.
bool ReadFilteredList(const char* path, ListWords& list) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line, word;
  while (std::getline(in, line)) {
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, "'s") == 0) continue;
    if (!Utf8ToWindows1252(line, word)) return false;
    int letters = 0;
    for (unsigned char c : word) letters += IsLetter1252(c) ? 1 : 0;
    if (letters > qdx::kMaxWordLetters) {
      ++list.tooManyLetters;
      continue;
    }
    list.byLength[letters].push_back(word);
    ++list.kept;
  }
  return true;
}

// The first place where two word sequences differ, for a readable failure.
std::string FirstDifference(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  for (std::size_t i = 0; i < expected.size() && i < actual.size(); ++i) {
    if (expected[i] != actual[i]) {
      return "word " + std::to_string(i) + ": expected \"" + Windows1252ToUtf8(expected[i]) + "\", read \"" +
             Windows1252ToUtf8(actual[i]) + "\"";
    }
  }
  if (expected.size() == actual.size()) return "";
  return "expected " + std::to_string(expected.size()) + " words, read " + std::to_string(actual.size());
}

TEST(DefaultDictionaryTest, HoldsEveryWordOfTheFilteredList) {
  ListWords list;
  ASSERT_TRUE(ReadFilteredList(LOM_WORDLIST, list)) << "cannot read " << LOM_WORDLIST;
  ASSERT_GT(list.kept, 0);

  ASSERT_TRUE(LoadDictionary(LOM_DEFAULT_DICTIONARY)) << DescribeLoadResult(DictionaryLoadResult());
  const Dictionary& d = CurrentDictionary();
  EXPECT_STREQ(d.description, "American English word list (wamerican-huge), without possessive forms");
  // Only the few words of more than 31 letters are left out.
  EXPECT_LE(list.tooManyLetters, 10);
  const DictionarySummary summary = SummarizeDictionary(d);
  EXPECT_EQ(summary.entries, list.kept);
  EXPECT_EQ(summary.shortest, 1);
  EXPECT_EQ(summary.longest, qdx::kMaxWordLetters);

  const DictionaryWords read = ReadDictionaryWords();
  ASSERT_EQ(read.error, "");
  for (int length = 0; length < qdx::kMaxSlots; ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(d.WordCount(length), static_cast<int>(list.byLength[length].size()));
    EXPECT_EQ(FirstDifference(list.byLength[length], read.byLength[length]), "");
  }
}

}  // namespace
}  // namespace lom::test
