// The default dictionary the build makes, read back through the reader: it
// must hold every word of the scowl lists it is made from (American and
// shared spellings and the American variant spellings of variant_1 and
// variant_2, levels up to 80, every kind), less their possessive forms,
// each once, with the commonest first within each length, and its header must
// say so. What the lists hold is worked out here from the files themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/QdxFormat.h"
#include "dictionary/Windows1252.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

constexpr int kRarestLevel = 80;
// The lists' names before the hyphen: the varieties the default is made of.
constexpr const char* kVarieties[] = {"english", "american", "variant_1", "variant_2"};

bool OfTheDefault(const std::string& variety) {
  return std::find(std::begin(kVarieties), std::end(kVarieties), variety) != std::end(kVarieties);
}

// Each word of the lists (Windows-1252) and the commonest level it has there.
std::map<std::string, int> ReadLists(const std::string& folder) {
  std::map<std::string, int> levels;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    const std::string name = file.path().filename().string();
    const std::size_t dot = name.rfind('.');
    if (!OfTheDefault(name.substr(0, name.find('-')))) continue;
    const int level = std::stoi(name.substr(dot + 1));
    if (level > kRarestLevel) continue;
    std::ifstream in(file.path(), std::ios::binary);
    std::string line, word;
    while (std::getline(in, line)) {
      if (line.size() >= 2 && line.compare(line.size() - 2, 2, "'s") == 0) continue;
      EXPECT_TRUE(Utf8ToWindows1252(line, word)) << line;
      auto [at, added] = levels.emplace(word, level);
      if (!added && level < at->second) at->second = level;
    }
  }
  return levels;
}

int Letters(const std::string& word) {
  int letters = 0;
  for (unsigned char c : word) letters += IsLetter1252(c) ? 1 : 0;
  return letters;
}

TEST(DefaultDictionaryTest, HoldsEveryWordOfItsListsOnceCommonestFirst) {
  const std::map<std::string, int> levels = ReadLists(LOM_SCOWL_FOLDER);
  ASSERT_GT(levels.size(), 280000u);
  // Spellings of the list the default replaced, which only the variant lists hold.
  for (const char* variant : {"absinth", "abridgement"}) EXPECT_EQ(levels.count(variant), 1u) << variant;

  const std::shared_ptr<const Dictionary> loaded = LoadTestDictionary(LOM_DEFAULT_DICTIONARY);
  ASSERT_NE(loaded, nullptr);
  const Dictionary& d = *loaded;
  EXPECT_STREQ(d.description, "American English, huge");
  const DictionaryWords read = ReadDictionaryWords(d);
  ASSERT_EQ(read.error, "");

  std::map<std::string, int> missing = levels;
  long tooLong = 0;
  for (const auto& [word, level] : levels) tooLong += Letters(word) > qdx::kMaxWordLetters ? 1 : 0;
  long entries = 0;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    SCOPED_TRACE(length);
    int lastLevel = 0;
    for (const std::string& word : read.byLength[length]) {
      const auto found = missing.find(word);
      ASSERT_NE(found, missing.end()) << "not in the lists, or read twice: " << Windows1252ToUtf8(word);
      ASSERT_GE(found->second, lastLevel) << Windows1252ToUtf8(word) << " comes after rarer words";
      lastLevel = found->second;
      missing.erase(found);
    }
    EXPECT_EQ(d.WordCount(length), static_cast<int>(read.byLength[length].size()));
    entries += d.WordCount(length);
  }
  // Only the few words of more than 31 letters are left out.
  EXPECT_LE(tooLong, 10);
  EXPECT_EQ(missing.size(), static_cast<std::size_t>(tooLong));
  EXPECT_EQ(SummarizeDictionary(d).entries, entries);
}

}  // namespace
}  // namespace lom::test
