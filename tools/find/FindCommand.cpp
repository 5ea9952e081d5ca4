// Runs one lom-find search, or the dictionary summary, over the same engines
// and search driver as the desktop program, so the terminal lists exactly the
// words, in exactly the order, that the window would.
#include "tools/find/FindCommand.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/CurrentDictionary.h"
#include "dictionary/Windows1252.h"
#include "search/MatchOrder.h"
#include "search/SearchDriver.h"
#include "tools/common/ProgramDirectory.h"

namespace lom {
namespace {

// The search driver's view for the terminal: matches in dictionary order go
// out as they are found; sorted ones are kept, then sorted once at the end,
// which lists them as the window's sorted insertions would.
class ConsoleView : public SearchView {
 public:
  ConsoleView(std::FILE* out, bool countOnly) : out_(out), countOnly_(countOnly) {}

  bool CheckDictionary() override { return DictionaryLoaded(); }
  void ShowStartButton(const char*, bool) override {}
  void EnablePatternBox(bool) override {}
  void AddToHistory(const std::string&) override {}
  void ClearMatches() override { kept_.clear(); }
  void AddMatch(const char* text, bool sorted) override {
    ++count_;
    if (countOnly_) return;
    if (sorted) {
      kept_.emplace_back(text);
    } else {
      Print(text);
    }
  }
  void ShowLength(const std::string&) override {}
  void ShowProgress(int, int) override {}
  void ProcessEvents() override {}
  void FocusStartButton() override {}
  void FocusPatternBox() override {}
  void CloseView() override {}

  void Finish() {
    std::stable_sort(kept_.begin(), kept_.end(), MatchLess());
    for (const std::string& text : kept_) Print(text);
    if (countOnly_) std::fprintf(out_, "%ld\n", count_);
  }
  long count() const { return count_; }

 private:
  void Print(std::string_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
      std::fwrite(text.data(), 1, text.size(), out_);
    } else {
      const std::string line = Windows1252ToUtf8(text);
      std::fwrite(line.data(), 1, line.size(), out_);
    }
    std::fputc('\n', out_);
  }

  std::FILE* out_;
  bool countOnly_;
  long count_ = 0;
  std::vector<std::string> kept_;
};

int PrintInfo(const std::string& path, std::FILE* out) {
  const Dictionary& d = CurrentDictionary();
  const DictionarySummary summary = SummarizeDictionary(d);
  std::fprintf(out, "Dictionary:  %s\n", path.c_str());
  std::fprintf(out, "Description: %s\n", Windows1252ToUtf8(d.description).c_str());
  std::fprintf(out, "Entries:     %ld\n", summary.entries);
  std::fprintf(out, "Shortest:    %d\n", summary.shortest);
  std::fprintf(out, "Longest:     %d\n", summary.longest);
  std::fprintf(out, "Words by length:\n");
  for (int length = 1; length < d.slotCount; ++length) {
    std::fprintf(out, "  %2d  %d\n", length, d.wordCounts[length]);
  }
  return kFoundMatches;
}

}  // namespace

int RunFind(const FindOptions& options, std::FILE* out, std::FILE* err) {
  const std::string path = options.dictionary.empty() ? ProgramDirectory() + "words.qdx" : options.dictionary;
  if (!LoadDictionary(path.c_str())) {
    std::fprintf(err, "lom-find: cannot load the dictionary %s: %s\n", path.c_str(),
                 DescribeLoadResult(DictionaryLoadResult()));
    return kFindFailed;
  }
  if (options.info) return PrintInfo(path, out);

  std::string pattern;
  if (!Utf8ToWindows1252(options.pattern, pattern) && !options.pattern.empty()) {
    // A character the character set lacks is no letter of any dictionary: it
    // stands for any one letter, as it would typed in the window.
    pattern = Utf8ToWindows1252Lossy(options.pattern);
  }

  ConsoleView view(out, options.countOnly);
  SearchDriver driver(view);
  driver.Matcher().SetMinimumLetters(options.shortest);
  driver.Matcher().SetMaximumLetters(options.longest);
  driver.SetExpansions(options.at, options.hash);
  driver.SetSorted(options.sorted);
  driver.SetPattern(pattern);
  driver.CompilePattern();
  if (driver.State() != SearchState::Ready) {
    std::fprintf(err, "%s\n", driver.Matcher().ErrorText());
    return kFindFailed;
  }
  driver.SearchCommand();
  view.Finish();
  return view.count() > 0 ? kFoundMatches : kFoundNothing;
}

}  // namespace lom
