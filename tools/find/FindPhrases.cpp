// lom-find's search for answers of several words (see FindPhrases.h).
#include "tools/find/FindPhrases.h"

#include <algorithm>
#include <vector>

#include "dictionary/Windows1252.h"
#include "pattern/MatchEngine.h"
#include "search/MatchOrder.h"
#include "search/PhraseSearch.h"
#include "search/WordStoreCache.h"
#include "search/WorkerThreads.h"

namespace lom {
namespace {

// Receives the phrase search's batches. It only counts them for --count, keeps their texts until
// Finish when sorted, and otherwise converts each batch to UTF-8 and writes it at once.
class PhrasePrinter : public PhraseSink {
 public:
  PhrasePrinter(const FindOptions& options, FindOutput& out, PhraseSearch& search)
      : options_(options), out_(out), search_(search) {}

  void AddPhrases(const Phrase* phrases, std::size_t count) override {
    // Every phrase is counted, in each mode, since Count decides the exit status.
    count_ += static_cast<long>(count);
    if (options_.countOnly) return;
    for (std::size_t i = 0; i < count; ++i) {
      if (options_.sorted) {
        sorted_.emplace_back(phrases[i].text);
      } else {
        lines_ += Windows1252ToUtf8(phrases[i].text);
        lines_ += '\n';
      }
    }
    // In sorted mode lines_ is still empty here, so the write is of nothing; the call still stops
    // the search once the output has failed.
    Flush();
  }

  void Finish() {
    if (options_.countOnly) {
      out_.Printf("%ld\n", count_);
      return;
    }
    // Sorted answers are ordered by CompareMatches only now, after the search has delivered all of
    // them. They are written in chunks of about 64 KiB (1 << 16 bytes).
    std::sort(sorted_.begin(), sorted_.end(),
              [](const std::string& a, const std::string& b) { return CompareMatches(a, b) < 0; });
    for (const std::string& text : sorted_) {
      lines_ += Windows1252ToUtf8(text);
      lines_ += '\n';
      if (lines_.size() >= kLinesBytes) Flush();
    }
    Flush();
  }
  long Count() const { return count_; }

 private:
  static constexpr std::size_t kLinesBytes = 1 << 16;
  void Flush() {
    out_.Write(lines_);
    lines_.clear();
    // Once the output has failed, the search is stopped so no more answers are found that could
    // not be printed.
    if (out_.Failed()) search_.Stop();
  }

  const FindOptions& options_;
  FindOutput& out_;
  PhraseSearch& search_;
  std::vector<std::string> sorted_;
  std::string lines_;
  long count_ = 0;
};

}  // namespace

int FindPhrases(const FindOptions& options, const std::string& pattern,
                const std::shared_ptr<const Dictionary>& dictionary, FindOutput& out,
                const std::function<void(const std::string&)>& reportDamage, std::FILE* err) {
  const int jobs = options.jobs > 0 ? options.jobs : CoreCount();
  // Any word up to the longest answer the pattern allows may be one of its
  // words; the store need hold no longer ones.
  auto engine = std::make_unique<MatchEngine>();
  engine->SetMinimumLetters(options.shortest);
  engine->SetMaximumLetters(options.longest);
  engine->Compile(pattern, dictionary->alphabet);
  // The engine is compiled only to learn the longest answer the pattern allows. An uncompilable
  // pattern gives 1 here, and PhraseSearch reports its error below. An enumeration lowers the
  // bound further: an engine allowing 12 letters with a 7-letter enumeration gives 7.
  int longest = engine->IsCompiled() ? engine->HighestLength() : 1;
  if (options.filter.enumeration.TotalLetters() > 0) {
    longest = std::min(longest, options.filter.enumeration.TotalLetters());
  }
  // At least 1, so the store always opens a non-empty range of lengths 1 to longest.
  longest = std::max(longest, 1);
  engine.reset();
  std::string failure;
  // No store at all is reported as damage and fails the run.
  const std::shared_ptr<const WordStore> store = OpenWordStore(dictionary, 1, longest, jobs, failure);
  if (!store) {
    reportDamage(failure);
    return kFindFailed;
  }
  for (int length = 1; length <= longest; ++length) {
    // A damaged length is reported, but the search still runs over what the store could read.
    if (!store->Damage(length).empty()) reportDamage(store->Damage(length));
  }
  PhraseRequest request;
  request.store = store;
  request.pattern = pattern;
  request.shortest = options.shortest;
  // The request's longest is the lesser of the option and the bound computed above.
  request.longest = std::min(options.longest, longest);
  request.filter = options.filter;
  request.words = options.words;
  request.allOrders = options.allOrders;
  request.limit = options.limit;
  PhraseSearch search(std::move(request));
  // A pattern the phrase search cannot compile fails the run with its message on `err`.
  if (!search.Compiled()) {
    std::fprintf(err, "%s\n", search.ErrorText());
    return kFindFailed;
  }
  PhrasePrinter printer(options, out, search);
  search.Run(printer, jobs);
  printer.Finish();
  // The limit notice goes to `err`, so the answers on `out` stay clean for scripts.
  if (search.LimitReached()) {
    std::fprintf(err, "lom-find: stopped at the limit of %zu answers (--limit 0 for all)\n", options.limit);
  }
  // The status depends only on whether anything was found. A write failure is kept in `out`
  // instead.
  return printer.Count() > 0 ? kFoundMatches : kFoundNothing;
}

}  // namespace lom
