// Word stores for the search's tests, and what a search of one must list,
// worked out the plain way: every word decoded by the reader and put to the
// matcher one by one.
#ifndef LOM_TESTS_SEARCH_STOREFIXTURE_H
#define LOM_TESTS_SEARCH_STOREFIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"
#include "search/SearchCore.h"
#include "search/WordStore.h"
#include "search/WordStoreBuilder.h"

namespace lom::test {

// The store of the dictionary at `path`; null, with a test failure, when the
// file cannot be loaded.
inline std::shared_ptr<const WordStore> StoreOf(const std::string& path, int threads = 1) {
  const DictionaryLoad load = LoadDictionary(path);
  if (!load.Loaded()) {
    ADD_FAILURE() << "cannot load " << path << ": " << load.Describe();
    return nullptr;
  }
  WordStoreBuild build = BuildWordStore(load.dictionary, threads);
  if (!build.store) ADD_FAILURE() << build.failure;
  return build.store;
}

// The display texts of the dictionary's words that match, in the order of
// the file: the reader decoding, the matcher testing each word.
inline std::vector<std::string> DecodedMatches(const Dictionary& dictionary, const std::string& pattern,
                                               int shortest = 1, int longest = 32) {
  std::vector<std::string> found;
  auto matcher = std::make_unique<MatchEngine>();
  matcher->SetMinimumLetters(shortest);
  matcher->SetMaximumLetters(longest);
  matcher->Compile(pattern, dictionary.alphabet);
  if (!matcher->IsCompiled()) return found;
  WordReader reader(dictionary);
  for (int length = matcher->LowestLength(); length <= matcher->HighestLength(); ++length) {
    if (!reader.SeekLength(length)) continue;
    matcher->SetLength(length);
    for (;;) {
      const WordReader::Result result =
          reader.NextMatch([&matcher](const LetterCode* word) { return matcher->MatchWord(word); });
      if (result == WordReader::Result::Matched) found.emplace_back(reader.MatchText());
      if (result == WordReader::Result::EndOfBlock || result == WordReader::Result::ReadFailed) break;
    }
  }
  return found;
}

// A search of the dictionary's own file (SearchRequest::file) with the ids
// of `store`'s words, which the store need not hold; the file stays open
// while this lives.
class FileSearch {
 public:
  explicit FileSearch(const WordStore& store) {
    std::string failure;
    file_ = OpenWordsFile(store.Source(), failure);
    EXPECT_GE(file_, 0) << failure;
    counts_ = std::make_shared<WordStore>(store.SharedSource(), CountedRows(store.Source()));
  }
  ~FileSearch() {
    if (file_ >= 0) ::close(file_);
  }
  FileSearch(const FileSearch&) = delete;
  FileSearch& operator=(const FileSearch&) = delete;

  SearchRequest Request(const std::string& pattern) const {
    SearchRequest request;
    request.store = counts_;
    request.file = file_;
    request.pattern = pattern;
    return request;
  }

 private:
  int file_ = -1;
  std::shared_ptr<const WordStore> counts_;
};

// A sink that keeps everything it hears, in order.
struct RecordingSink : SearchSink {
  std::vector<WordId> ids;
  std::vector<std::string> readTexts;  // the texts of matches read from the file
  // Damage, with how many matches came before it.
  std::vector<std::pair<std::size_t, std::string>> damage;
  std::vector<int> lengths;  // each length as progress first named it

  void AddMatches(const WordId* found, std::size_t count) override { ids.insert(ids.end(), found, found + count); }
  void AddReadMatches(const WordId* found, const std::string_view* texts, std::size_t count) override {
    ids.insert(ids.end(), found, found + count);
    readTexts.insert(readTexts.end(), texts, texts + count);
  }
  void ShowProgress(int length, std::uint32_t done, std::uint32_t total) override {
    EXPECT_LE(done, total);
    if (lengths.empty() || lengths.back() != length) lengths.push_back(length);
  }
  void ReportDamage(int length, const std::string& text) override {
    damage.emplace_back(ids.size(), std::to_string(length) + ": " + text);
  }
  std::vector<std::string> Texts(const WordStore& store) const {
    std::vector<std::string> texts;
    for (WordId id : ids) {
      WordText text;
      texts.emplace_back(store.Text(id, text));
    }
    return texts;
  }
};

}  // namespace lom::test

#endif
