// Runs one lom-find search, or the dictionary summary or check, over the same
// engines and search driver as the desktop program, so the terminal lists
// exactly the words, in exactly the order, that the window would.
//
// Damage is never passed off as an answer: a block that cannot be read whole,
// or a file that does not match its checksum, is reported on the error
// stream, naming the file and the length, after which the words that were
// read are still printed and the status is 2, as grep's is after an error.
#include "tools/find/FindCommand.h"

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/CurrentDictionary.h"
#include "dictionary/DictionaryCheck.h"
#include "dictionary/Windows1252.h"
#include "pattern/MatchEngine.h"
#include "pattern/PatternDisassembler.h"
#include "search/MatchOrder.h"
#include "pattern/PatternExpansion.h"
#include "search/SearchDriver.h"
#include "settings/SettingsKeys.h"
#include "tools/common/ProgramDirectory.h"
#include "tools/find/FindList.h"
#include "tools/find/FindOutput.h"
#include "tools/find/ParallelSearch.h"

namespace lom {
namespace {

// Messages about the dictionary name it, as the error stream of a script
// that searches several would need.
class DamageReport {
 public:
  DamageReport(const std::string& path, std::FILE* err) : path_(path), err_(err) {}

  void Report(const std::string& text) {
    damaged_ = true;
    std::fprintf(err_, "lom-find: %s: %s\n", path_.c_str(), text.c_str());
  }
  // A checksum that is there and does not hold.
  void ReportChecksum(ChecksumState state) {
    if (state != ChecksumState::None && state != ChecksumState::Correct) Report(DescribeChecksumState(state));
  }
  bool Damaged() const { return damaged_; }

 private:
  const std::string& path_;
  std::FILE* err_;
  bool damaged_ = false;
};

// The search driver's view for the terminal: matches in dictionary order go
// out as they are found; sorted ones are kept, then sorted once at the end,
// which lists them as the window's sorted insertions would. Once the output
// cannot be written the search stops.
class ConsoleView : public SearchObserver {
 public:
  ConsoleView(FindOutput& out, DamageReport& damage, bool countOnly)
      : out_(out), damage_(damage), countOnly_(countOnly) {}

  void SetDriver(SearchDriver* driver) { driver_ = driver; }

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
  void ProcessEvents() override {
    if (out_.Failed() && driver_) driver_->Cancel();
  }
  void FocusStartButton() override {}
  void FocusPatternBox() override {}
  void CloseView() override {}
  void ReportDamage(int, const std::string& text) override { damage_.Report(text); }

  void Finish() {
    std::stable_sort(kept_.begin(), kept_.end(), MatchLess());
    for (const std::string& text : kept_) {
      if (out_.Failed()) break;
      Print(text);
    }
    if (countOnly_) out_.Printf("%ld\n", count_);
  }
  long count() const { return count_; }

  void Print(std::string_view text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
      out_.Write(text);
    } else {
      out_.Write(Windows1252ToUtf8(text));
    }
    out_.Write("\n");
  }

  long& Count() { return count_; }

 private:
  FindOutput& out_;
  DamageReport& damage_;
  SearchDriver* driver_ = nullptr;
  bool countOnly_;
  long count_ = 0;
  std::vector<std::string> kept_;
};

int PrintInfo(const std::string& path, FindOutput& out) {
  const Dictionary& d = CurrentDictionary();
  const DictionarySummary summary = SummarizeDictionary(d);
  out.Printf("Dictionary:  %s\n", path.c_str());
  out.Printf("Description: %s\n", Windows1252ToUtf8(d.description).c_str());
  out.Printf("Entries:     %ld\n", summary.entries);
  out.Printf("Shortest:    %d\n", summary.shortest);
  out.Printf("Longest:     %d\n", summary.longest);
  const ChecksumState checksum = DictionaryChecksum();
  out.Printf("Checksum:    %s\n", checksum == ChecksumState::Correct ? "correct"
                                   : checksum == ChecksumState::None  ? "none"
                                                                      : DescribeChecksumState(checksum));
  out.Printf("Words by length:\n");
  for (int length = 1; length < d.slotCount; ++length) {
    out.Printf("  %2d  %d\n", length, d.wordCounts[length]);
  }
  return kFoundMatches;
}

int PrintCheck(const std::string& path, FindOutput& out, DamageReport& damage) {
  const DictionaryCheckReport report = CheckCurrentDictionary();
  for (const DamagedLength& length : report.damaged) damage.Report(length.text);
  if (report.Sound()) {
    out.Printf("%s: sound: %ld words in %d lengths; %s\n", path.c_str(), report.words, report.lengths,
               DescribeChecksumState(report.checksum));
  } else {
    out.Printf("%s: damaged: %zu of %d lengths cannot be read whole; %s\n", path.c_str(), report.damaged.size(),
               report.lengths, DescribeChecksumState(report.checksum));
  }
  return report.Sound() ? kFoundMatches : kFindFailed;
}

// The pattern as the search takes it, in Windows-1252.
std::string SearchPattern(const FindOptions& options) {
  std::string pattern;
  if (!Utf8ToWindows1252(options.pattern, pattern) && !options.pattern.empty()) {
    // A character the character set lacks is no letter of any dictionary: it
    // stands for any one letter, as it would typed in the window.
    pattern = Utf8ToWindows1252Lossy(options.pattern);
  }
  return pattern;
}

// --explain: the code the search would run, as the disassembler writes it,
// compiled against the dictionary's alphabet with the expansions in place.
int Explain(const FindOptions& options, FindOutput& out, std::FILE* err) {
  auto engine = std::make_unique<MatchEngine>();
  engine->Compile(ExpandPattern(SearchPattern(options), options.at, options.hash), CurrentDictionary().alphabet);
  if (!engine->IsCompiled()) {
    std::fprintf(err, "%s\n", engine->ErrorText());
    return kFindFailed;
  }
  out.Printf("%s\n", DisassemblePattern(engine->PatternCode(), MatchEngine::kCodeSize).c_str());
  return kFoundMatches;
}

int Search(const FindOptions& options, FindOutput& out, DamageReport& damage, std::FILE* err) {
  const std::string pattern = SearchPattern(options);

  ConsoleView view(out, damage, options.countOnly);
  SearchDriver driver(view);
  view.SetDriver(&driver);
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
  const int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::thread::hardware_concurrency());
  if (jobs > 1) {
    ParallelSearchOptions parallel;
    parallel.pattern = ExpandPattern(pattern, options.at, options.hash);
    parallel.shortest = options.shortest;
    parallel.longest = options.longest;
    parallel.sorted = options.sorted;
    parallel.countOnly = options.countOnly;
    parallel.jobs = jobs;
    ParallelSearchOutput output;
    output.print = [&](std::string_view text) { view.Print(text); };
    output.reportDamage = [&](const std::string& text) { damage.Report(text); };
    output.failed = [&] { return out.Failed(); };
    view.Count() = RunParallelSearch(parallel, output);
    if (options.countOnly) out.Printf("%ld\n", view.count());
    return view.count() > 0 ? kFoundMatches : kFoundNothing;
  }
  driver.SearchCommand();
  view.Finish();
  return view.count() > 0 ? kFoundMatches : kFoundNothing;
}

}  // namespace

int RunFind(const FindOptions& options, std::FILE* outFile, std::FILE* err) {
  const std::string path = options.dictionary.empty() ? ProgramDirectory() + "words.qdx" : options.dictionary;
  if (options.list) {
    FindOutput out(outFile);
    return out.Finish(err, ListDictionaries(options, path, out, err));
  }
  if (!LoadDictionary(path.c_str())) {
    const bool noName = !options.unknownName.empty() && DictionaryLoadResult() == LoadResult::NoSuchFile;
    std::fprintf(err, "lom-find: cannot load the dictionary %s: %s%s\n", path.c_str(), DescribeDictionaryLoad().c_str(),
                 noName ? ", and no installed dictionary has that name (lom-find --list lists them)" : "");
    return kFindFailed;
  }
  FindOutput out(outFile);
  DamageReport damage(path, err);
  damage.ReportChecksum(DictionaryChecksum());
  int status;
  if (options.check) {
    status = PrintCheck(path, out, damage);
  } else if (options.info) {
    status = PrintInfo(path, out);
  } else if (options.explain) {
    status = Explain(options, out, err);
  } else {
    status = Search(options, out, damage, err);
  }
  if (damage.Damaged()) status = kFindFailed;
  return out.Finish(err, status);
}

int PrintUsage(std::FILE* outFile, std::FILE* err) {
  FindOutput out(outFile);
  out.Write(FindUsage());
  out.Write("\n"
            "  -d, --dictionary NAME|FILE\n"
            "                         an installed dictionary by name (see --list), or a file\n"
            "                         (default: words.qdx beside lom-find)\n"
            "  -s, --shortest N       the fewest letters a match may have (default 1)\n");
  out.Printf("  -l, --longest N        the most letters a match may have (default %d)\n", keys::kDefaultLongest);
  out.Write("  --at TEXT, --hash TEXT the texts that replace @ and # in the pattern\n"
            "  --sorted, --unsorted   one alphabetical list (default), or by length in dictionary order\n"
            "  -c, --count            print only the number of matches\n"
            "  -j, --jobs N           search lengths on N threads (default: one per core); the output\n"
            "                         is the same whatever N\n"
            "  --info, --check        describe the dictionary, or read it whole and say if it is sound\n"
            "  --list                 list the installed dictionaries with their word counts\n"
            "  --explain              print the pattern's compiled code instead of searching\n"
            "  --version              show the version\n");
  return out.Finish(err, kFoundMatches);
}

}  // namespace lom
