// Runs one lom-find search, or the dictionary summary or check, over the same
// engines and search core as the desktop program, so the terminal lists
// exactly the words, in exactly the order, that the window would. The
// dictionary's words come from its word store, kept in a cache between runs
// (WordStoreCache.h); --check and --info read the dictionary itself. Where
// there is no cache yet, the search reads the file, which costs less than
// building the store would, and the store is built and cached after it: in a
// process of its own that the caller does not wait for, when the options say
// so (the program's own runs), else at once.
//
// Damage is never passed off as an answer: a block that cannot be read whole,
// or a file that does not match its checksum, is reported on the error
// stream, naming the file and the length, after which the words that were
// read are still printed and the status is 2, as grep's is after an error.
#include "tools/find/FindCommand.h"

#include <unistd.h>

#include <algorithm>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryCheck.h"
#include "dictionary/Windows1252.h"
#include "pattern/MatchEngine.h"
#include "pattern/PatternDisassembler.h"
#include "pattern/PatternExpansion.h"
#include "search/LetterVariables.h"
#include "search/SearchCore.h"
#include "search/WordStoreBuilder.h"
#include "search/WordStoreCache.h"
#include "search/WorkerThreads.h"
#include "settings/SettingsKeys.h"
#include "tools/common/ProgramDirectory.h"
#include "tools/find/CacheInBackground.h"
#include "tools/find/FindList.h"
#include "tools/find/FindOutput.h"
#include "tools/find/FindPhrases.h"
#include "tools/find/FindSink.h"
#include "tools/find/MeaningSink.h"
#include "tools/find/TerminalText.h"
#include "wordnet/RelatedWords.h"

namespace lom {
namespace {

struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// Messages about the dictionary name it, as the error stream of a script
// that searches several would need.
class DamageReport {
 public:
  DamageReport(const std::string& path, std::FILE* err) : path_(path), err_(err) {}

  void Report(const std::string& text) {
    damaged_ = true;
    std::fprintf(err_, "lom-find: %s: %s\n", EscapeForTerminal(path_).c_str(), text.c_str());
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

// "10 to 95", "none", or the state of a table that is not used.
std::string DescribeGrades(const Dictionary& d) {
  if (d.gradeState == GradeState::Damaged) return DescribeGradeState(d.gradeState);
  int lowest = 0;
  int highest = 0;
  for (int length = 1; length < d.slotCount; ++length) {
    if (d.grades.RunsBegin(length) == d.grades.RunsEnd(length)) continue;
    const int first = d.grades.RunsBegin(length)->grade;
    const int last = d.grades.RunsEnd(length)[-1].grade;
    lowest = lowest == 0 ? first : std::min(lowest, first);
    highest = std::max(highest, last);
  }
  if (lowest == 0) return "none";
  return std::to_string(lowest) + " to " + std::to_string(highest);
}

int PrintInfo(const std::string& path, const Dictionary& d, FindOutput& out) {
  const DictionarySummary summary = SummarizeDictionary(d);
  out.Printf("Dictionary:  %s\n", EscapeForTerminal(path).c_str());
  out.Printf("Description: %s\n", Windows1252ToUtf8(d.description).c_str());
  out.Printf("Entries:     %ld\n", summary.entries);
  out.Printf("Shortest:    %d\n", summary.shortest);
  out.Printf("Longest:     %d\n", summary.longest);
  const ChecksumState checksum = d.checksum;
  out.Printf("Checksum:    %s\n", checksum == ChecksumState::Correct ? "correct"
                                  : checksum == ChecksumState::None  ? "none"
                                                                     : DescribeChecksumState(checksum));
  out.Printf("Grades:      %s\n", DescribeGrades(d).c_str());
  out.Printf("Words by length:\n");
  for (int length = 1; length < d.slotCount; ++length) {
    out.Printf("  %2d  %d\n", length, d.wordCounts[length]);
  }
  return kFoundMatches;
}

int PrintCheck(const std::string& path, const Dictionary& d, FindOutput& out, DamageReport& damage) {
  const DictionaryCheckReport report = CheckDictionary(d);
  for (const DamagedLength& length : report.damaged) damage.Report(length.text);
  if (report.grades == GradeState::Damaged) damage.Report(DescribeGradeState(report.grades));
  // A file without grades is told as before.
  const std::string grades =
      report.grades == GradeState::None ? std::string() : std::string("; ") + DescribeGradeState(report.grades);
  if (report.Sound()) {
    out.Printf("%s: sound: %ld words in %d lengths; %s%s\n", EscapeForTerminal(path).c_str(), report.words,
               report.lengths, DescribeChecksumState(report.checksum), grades.c_str());
  } else {
    out.Printf("%s: damaged: %zu of %d lengths cannot be read whole; %s%s\n", EscapeForTerminal(path).c_str(),
               report.damaged.size(), report.lengths, DescribeChecksumState(report.checksum), grades.c_str());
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

// The pattern as the compiler gets it: with --variables, its digits as
// wildcards; null, or the reason it cannot be.
const char* CompiledPattern(const FindOptions& options, const std::string& pattern, const Alphabet& alphabet,
                            std::string& compiled) {
  compiled = pattern;
  if (!options.filter.letterVariables) return nullptr;
  LetterVariables found = FindLetterVariables(pattern, alphabet);
  compiled = std::move(found.pattern);
  return found.error;
}

// --explain: the code the search would run, as the disassembler writes it,
// compiled against the dictionary's alphabet with the expansions in place.
int Explain(const FindOptions& options, const Dictionary& d, FindOutput& out, std::FILE* err) {
  std::string pattern;
  if (const char* refused = CompiledPattern(options, ExpandPattern(SearchPattern(options), options.at, options.hash),
                                            d.alphabet, pattern)) {
    std::fprintf(err, "%s\n", refused);
    return kFindFailed;
  }
  auto engine = std::make_unique<MatchEngine>();
  engine->Compile(pattern, d.alphabet);
  if (!engine->IsCompiled()) {
    std::fprintf(err, "%s\n", engine->ErrorText());
    return kFindFailed;
  }
  out.Printf("%s\n", DisassemblePattern(engine->PatternCode(), MatchEngine::kCodeSize).c_str());
  return kFoundMatches;
}

// `dictionary` was read without its checksum verified: a fresh cache of its
// words needs nothing more of the file, else it is read whole.
// What a search leaves to do after its output: the dictionary whose store is
// to be built and cached, when it read the file.
struct SearchOutcome {
  int status = kFindFailed;
  std::shared_ptr<const Dictionary> uncached;
};

// The words WordNet relates to the meaning are found while the search runs.
int SearchByMeaning(const FindOptions& options, SearchCore& core, const std::shared_ptr<const WordStore>& store,
                    int jobs, FindOutput& out, std::FILE* err) {
  const std::string folder = options.wordnetFolder.empty() ? kDefaultWordNetFolder : options.wordnetFolder;
  const auto find = [&] { return FindRelatedWords(WordNetDatabase(folder), options.meaning); };
  std::future<RelatedWords> finding;
  try {
    finding = std::async(std::launch::async, find);
  } catch (const std::system_error&) {
    // No thread to spare: the meaning is looked up after the search.
    finding = std::async(std::launch::deferred, find);
  }
  std::vector<WordId> ids;
  std::vector<std::string> texts;
  // The matches wait for the meaning's words: a sink that keeps them all.
  struct Gatherer : SearchSink {
    std::vector<WordId>& ids;
    std::vector<std::string>& texts;
    Gatherer(std::vector<WordId>& i, std::vector<std::string>& t) : ids(i), texts(t) {}
    void AddMatches(const WordId* found, std::size_t count) override { ids.insert(ids.end(), found, found + count); }
    void AddReadMatches(const WordId* found, const std::string_view* read, std::size_t count) override {
      ids.insert(ids.end(), found, found + count);
      texts.insert(texts.end(), read, read + count);
    }
  } gatherer(ids, texts);
  core.Run(gatherer, jobs);
  const RelatedWords related = finding.get();
  if (core.OutOfMemory()) {
    std::fprintf(err, "lom-find: out of memory: the search stopped after %zu matches\n", ids.size());
    return kFindFailed;
  }
  const std::string shown = EscapeForTerminal(options.meaning);
  switch (related.status) {
    case LookupStatus::Found: break;
    case LookupStatus::NoEntry:
      std::fprintf(err, "lom-find: WordNet has no entry for \"%s\"\n", shown.c_str());
      return kFoundNothing;
    case LookupStatus::TooLong:
      std::fprintf(err, "lom-find: the meaning is longer than %zu characters\n", kMaxLookupCharacters);
      return kFindFailed;
    case LookupStatus::DatabaseMissing:
      std::fprintf(err, "lom-find: there is no WordNet database in %s: %s (package wordnet-base)\n",
                   EscapeForTerminal(folder).c_str(), related.problem.c_str());
      return kFindFailed;
    case LookupStatus::DatabaseDamaged:
      std::fprintf(err, "lom-find: the WordNet database in %s is damaged: %s\n", EscapeForTerminal(folder).c_str(),
                   related.problem.c_str());
      return kFindFailed;
  }
  MeaningSink sink(store, related);
  if (texts.empty()) {
    sink.AddMatches(ids.data(), ids.size());
  } else {
    std::vector<std::string_view> views(texts.begin(), texts.end());
    sink.AddReadMatches(ids.data(), views.data(), ids.size());
  }
  sink.Print(out, options.countOnly, options.reasons, options.grades, options.limit);
  return sink.Count() > 0 ? kFoundMatches : kFoundNothing;
}

SearchOutcome Search(const FindOptions& options, std::shared_ptr<const Dictionary> dictionary, FindOutput& out,
                     DamageReport& damage, std::FILE* err) {
  SearchOutcome outcome;
  const std::string pattern = ExpandPattern(SearchPattern(options), options.at, options.hash);
  if (options.words > 1) {
    outcome.status = FindPhrases(
        options, pattern, dictionary, out, [&damage](const std::string& text) { damage.Report(text); }, err);
    return outcome;
  }
  // The pattern is compiled first: a mistake is told before any word is read,
  // and the lengths it allows are all the store must hold.
  std::string compiled;
  if (const char* refused = CompiledPattern(options, pattern, dictionary->alphabet, compiled)) {
    std::fprintf(err, "%s\n", refused);
    return outcome;
  }
  auto engine = std::make_unique<MatchEngine>();
  engine->SetMinimumLetters(options.shortest);
  engine->SetMaximumLetters(options.longest);
  engine->Compile(compiled, dictionary->alphabet);
  if (!engine->IsCompiled()) {
    std::fprintf(err, "%s\n", engine->ErrorText());
    return outcome;
  }
  // An enumeration allows one length only: the store need hold no other.
  const int only = options.filter.enumeration.TotalLetters();
  const int lowest = only > 0 ? std::max(engine->LowestLength(), only) : engine->LowestLength();
  const int highest = only > 0 ? std::min(engine->HighestLength(), only) : engine->HighestLength();
  engine.reset();
  const int jobs = options.jobs > 0 ? options.jobs : CoreCount();
  std::shared_ptr<const WordStore> store;
  if (lowest <= highest) store = ReadWordStoreCache(dictionary, lowest, highest);
  if (!store) {
    const DictionaryLoad load = LoadDictionary(dictionary->path);
    if (!load.Loaded()) {
      damage.Report("cannot be read again: " + load.Describe());
      return outcome;
    }
    dictionary = load.dictionary;
    damage.ReportChecksum(dictionary->checksum);
  }
  int file = -1;
  if (!store && lowest <= highest) {
    std::string failure;
    file = OpenWordsFile(*dictionary, failure);
    if (file < 0) {
      damage.Report(failure);
      return outcome;
    }
    store = std::make_shared<WordStore>(dictionary, CountedRows(*dictionary));
  } else if (!store) {
    store = std::make_shared<WordStore>(dictionary, WordStore::RowCounts{});
  }
  const FileCloser closer{file};

  SearchRequest request;
  request.store = store;
  request.file = file;
  request.pattern = pattern;
  request.shortest = options.shortest;
  request.longest = options.longest;
  request.filter = options.filter;
  // --max-grade: each length's words up to the grade are its first rows.
  if (options.maxGrade >= 0 && dictionary->Graded()) {
    request.rowLimits.resize(qdx::kMaxSlots);
    for (int length = 1; length < qdx::kMaxSlots; ++length) {
      request.rowLimits[length] = dictionary->grades.RowsUpTo(length, options.maxGrade, store->Rows(length));
    }
  }
  SearchCore core(std::move(request));
  if (!options.meaning.empty()) {
    outcome.status = SearchByMeaning(options, core, store, jobs, out, err);
    if (outcome.status != kFindFailed && file >= 0 && core.Complete() && !damage.Damaged() &&
        dictionary->checksumVerified) {
      outcome.uncached = dictionary;
    }
    return outcome;
  }
  const FindSink::Mode mode = options.countOnly      ? FindSink::Mode::Count
                              : options.byCommonness ? FindSink::Mode::Commonness
                              : options.sorted       ? FindSink::Mode::Sorted
                                                     : FindSink::Mode::Unsorted;
  FindSink sink(
      store, mode, out, [&damage](const std::string& text) { damage.Report(text); }, [&core] { core.Stop(); });
  if (options.grades) sink.ShowGrades();
  sink.SetLimit(static_cast<long>(options.limit));
  core.Run(sink, jobs);
  sink.Finish();
  if (core.OutOfMemory()) {
    std::fprintf(err, "lom-find: out of memory: the search stopped after %ld matches\n", sink.Count());
    return outcome;
  }
  outcome.status = sink.Count() > 0 ? kFoundMatches : kFoundNothing;
  // A damaged dictionary is never cached: every search reads it, and says so.
  if (file >= 0 && core.Complete() && !damage.Damaged() && dictionary->checksumVerified) {
    outcome.uncached = dictionary;
  }
  return outcome;
}

}  // namespace

int RunFind(const FindOptions& options, std::FILE* outFile, std::FILE* err) {
  const std::string path = options.dictionary.empty() ? ProgramDirectory() + "words.qdx" : options.dictionary;
  if (options.list) {
    FindOutput out(outFile);
    return out.Finish(err, ListDictionaries(options, path, out, err));
  }
  // A search reads the words from their cache when it can: the file's
  // checksum is verified only if the search needs the file's words.
  const bool searching = !options.check && !options.info && !options.explain;
  const DictionaryLoad load = LoadDictionary(path, searching ? ChecksumCheck::RecordOnly : ChecksumCheck::Verify);
  if (!load.Loaded()) {
    const bool noName = !options.unknownName.empty() && load.result == LoadResult::NoSuchFile;
    std::fprintf(err, "lom-find: cannot load the dictionary %s: %s%s\n", EscapeForTerminal(path).c_str(),
                 load.Describe().c_str(),
                 noName ? ", and no installed dictionary has that name (lom-find --list lists them)" : "");
    return kFindFailed;
  }
  const Dictionary& d = *load.dictionary;
  FindOutput out(outFile);
  DamageReport damage(path, err);
  if (!searching) damage.ReportChecksum(d.checksum);
  int status;
  std::shared_ptr<const Dictionary> uncached;
  if (options.check) {
    status = PrintCheck(path, d, out, damage);
  } else if (options.info) {
    status = PrintInfo(path, d, out);
  } else if (options.explain) {
    status = Explain(options, d, out, err);
  } else {
    const SearchOutcome outcome = Search(options, load.dictionary, out, damage, err);
    status = outcome.status;
    uncached = outcome.uncached;
  }
  if (damage.Damaged()) status = kFindFailed;
  status = out.Finish(err, status);
  if (uncached) {
    if (options.cacheInBackground)
      CacheWordStoreInBackground(uncached);
    else
      CacheWordStore(uncached, options.jobs > 0 ? options.jobs : CoreCount());
  }
  return status;
}

int PrintUsage(std::FILE* outFile, std::FILE* err) {
  FindOutput out(outFile);
  out.Write(FindUsage());
  out.Write(
      "\n"
      "  -d, --dictionary NAME|FILE\n"
      "                         an installed dictionary by name (see --list), or a file\n"
      "                         (default: words.qdx beside lom-find)\n"
      "  -s, --shortest N       the fewest letters a match may have (default 1)\n");
  out.Printf("  -l, --longest N        the most letters a match may have (default %d)\n", keys::kDefaultLongest);
  out.Write(
      "  --at TEXT, --hash TEXT the texts that replace @ and # in the pattern\n"
      "  -e, --enumeration N,N...\n"
      "                         only answers of words of these letter counts, in this order:\n"
      "                         , for a space, - for a hyphen, ' for an apostrophe, as\n"
      "                         5,2,4 or (5,2,4) or 5-4 or 3'1; a single number for one word\n"
      "  --with LETTERS         only words that hold each letter, as many times as given\n"
      "  --without LETTERS      only words that hold none of the letters\n"
      "  --variables            the digits 1 to 9 in the pattern stand for letters: the same\n"
      "                         digit the same letter, different digits different letters\n"
      "                         (1221 finds abba); not in ( ), [ ] or after ;\n"
      "  -m, --meaning TEXT     only the words WordNet relates to TEXT (a word or a phrase):\n"
      "                         synonyms, kinds of it, more general terms, parts, and words\n"
      "                         whose definition names it; the closest first. Without a\n"
      "                         pattern, every word\n"
      "  --why                  with --meaning, print each word's relation after a tab\n"
      "  --sorted, --unsorted   one alphabetical list (default), or by length in dictionary order\n"
      "  -c, --count            print only the number of matches\n"
      "  --words N              answers of up to N words (1 to 4, default 1), joined by\n"
      "                         spaces, whose letters together fit the pattern; the\n"
      "                         commonest first, as the rarest word of each says\n"
      "  --limit N              print at most N answers (0: all; default with --words 2\n"
      "                         to 4: 1000, the commonest); --sorted lists them\n"
      "                         alphabetically, --unsorted as found, commonest first\n"
      "  --all-orders           with --words, each answer in every order of its words, not\n"
      "                         only commonest word first (an enumeration chooses its own)\n");
  out.Write(
      "  --grades               print each match's commonness grade after a tab: its word\n"
      "                         list's level, or 101 minus its score in a scored list;\n"
      "                         lower is commoner; - for a word without one\n"
      "  --sort ORDER           commonness (commonest first, each grade alphabetical),\n"
      "                         alphabet (as --sorted) or dictionary (as --unsorted)\n"
      "  --max-grade N          only matches of grade N or commoner (words without a grade\n"
      "                         are kept)\n");
  out.Write(
      "  -j, --jobs N           search on N threads (default: one per core); the output\n"
      "                         is the same whatever N\n"
      "  --info, --check        describe the dictionary, or read it whole and say if it is sound\n"
      "  --list                 list the installed dictionaries with their word counts\n"
      "  --explain              print the pattern's compiled code instead of searching\n"
      "  --version              show the version\n");
  return out.Finish(err, kFoundMatches);
}

}  // namespace lom
