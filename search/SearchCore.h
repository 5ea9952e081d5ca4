// SearchCore: one search of a word store with one pattern, run on as many
// threads as it is given, stopped and continued at will. The window and
// lom-find both search through it.
//
// The words of the lengths to search are cut into pieces of a few thousand
// rows, in store order. Worker threads take the next piece that is left and
// scan it with a matcher of their own: the rows that lack a letter the
// pattern requires are passed over on their letter masks, the others go to
// the matcher (and none does, for a pattern that tests no letter). What they
// find goes to the sink in store order, piece after piece, whatever thread
// found it and whenever: matches of one length before those of the next,
// each length in the dictionary's order, exactly what one thread finds. The
// earliest piece not yet done streams its matches as it goes, so the first
// matches show while later lengths are still being searched.
//
// A search may also read the dictionary's file itself, when there is no
// store of its words yet and building one would cost more than the search:
// then each length is one piece, which a worker decodes with a reader of its
// own and tests word by word, and the matches reach the sink with their
// texts. The order, the progress and the damage are told as for a store.
//
// Either way each word the pattern matches is put to the request's filter
// (MatchFilter.h) before it counts as found; an enumeration also narrows the
// lengths searched to the one it allows, and row limits (--max-grade) the
// rows of each length to its first ones.
//
// Stop makes every worker leave its piece at the next step (a thousand rows
// or so; a length of the file, whole) and Run return; what each piece has found and how far it got are
// kept, and the next Run goes on from there, so that no match is lost or
// given twice. Matches found beyond the first unfinished piece wait for it.
#ifndef LOM_SEARCH_SEARCHCORE_H
#define LOM_SEARCH_SEARCHCORE_H

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "search/MatchFilter.h"
#include "search/WordStore.h"

namespace lom {

class MatchEngine;

// Where a search's results go. Its calls come from the thread that runs the
// search or from its workers, but one at a time, in order.
class SearchSink {
 public:
  virtual ~SearchSink() = default;
  // Matches, in store order (ascending ids). A sink out of memory throws
  // std::bad_alloc having taken none of them: they come again later.
  virtual void AddMatches(const WordId* ids, std::size_t count) = 0;
  // Matches of a search of the file (SearchRequest::file), which the store
  // does not hold, with their display texts (Windows-1252), valid during the
  // call. A sink that reads the words' texts from the store must take these
  // itself; one that only counts or keeps ids need not.
  virtual void AddReadMatches(const WordId* ids, const std::string_view* /*texts*/, std::size_t count) {
    AddMatches(ids, count);
  }
  // The length now searched (the shortest not yet done) and how many of its
  // words have been looked at.
  virtual void ShowProgress(int /*length*/, std::uint32_t /*done*/, std::uint32_t /*total*/) {}
  // The block of a length could not be read whole: said after the matches
  // read before the damage, before those of the next length.
  virtual void ReportDamage(int /*length*/, const std::string& /*text*/) {}
};

struct SearchRequest {
  // The words, or, when `file` is open, only their counts: each length's
  // rows as the dictionary's header counts them, the store's word ids.
  std::shared_ptr<const WordStore> store;
  // The store's dictionary's file, open, when the words are to be read from
  // it; the workers read it side by side, and the caller closes it after Run.
  int file = -1;
  // The pattern with @ and # expanded, in the store's character set.
  std::string pattern;
  int shortest = 1;  // the Minimum and Maximum letters settings
  int longest = qdx::kMaxWordLetters;
  // The tests on whole matches beyond the pattern; a match they refuse is
  // not reported. With letter variables, the pattern's digits are read as
  // they say (LetterVariables.h), and a pattern whose digits cannot be is
  // not compiled.
  MatchFilterOptions filter;
  // How many of each length's first rows are searched, by length; a length
  // beyond the vector, and every length when it is empty, is searched whole.
  // A length's words up to a grade are its first rows (DictionaryGrades.h),
  // so a bound on the grade costs nothing: the rows past it are never read.
  std::vector<std::uint32_t> rowLimits;
  // Called by each worker after each step, outside every lock: what a test
  // holds a search at, to act while it is under way.
  std::function<void()> afterStep;
};

class SearchCore {
 public:
  // Rows a worker scans between looks at Stop, and rows in a piece.
  static constexpr std::uint32_t kStepRows = 1024;
  static constexpr std::uint32_t kPieceRows = 16 * kStepRows;
  // How long a run goes on the calling thread alone before it starts the
  // others: longer than starting them takes, short beside what a user sees.
  static constexpr std::chrono::microseconds kAloneTime{1000};

  // Compiles the pattern to learn the lengths; the store must hold them.
  explicit SearchCore(SearchRequest request);
  ~SearchCore();
  SearchCore(const SearchCore&) = delete;
  SearchCore& operator=(const SearchCore&) = delete;

  bool Compiled() const { return compiled_; }
  const char* ErrorText() const { return errorText_; }
  int Lowest() const { return lowest_; }
  int Highest() const { return highest_; }

  // Searches until every length is done or Stop is called, on up to
  // `threads` threads (this one among them); true when every length is
  // done. The sink must stay until it returns.
  bool Run(SearchSink& sink, int threads);
  // Any thread: the running Run returns soon, and a Run after it returns at
  // once, until Resume.
  void Stop() { stop_.store(true, std::memory_order_relaxed); }
  bool Stopping() const { return stop_.load(std::memory_order_relaxed) || retreat_.load(std::memory_order_relaxed); }
  void Resume() { stop_.store(false, std::memory_order_relaxed); }
  bool Complete() const;
  // The search could not go on for want of memory, even on one thread: Run
  // returned incomplete, and what was delivered is all there is.
  bool OutOfMemory() const { return outOfMemory_; }

 private:
  struct Piece {
    int length = 0;
    std::uint32_t begin = 0;  // rows of the length
    std::uint32_t end = 0;
    std::uint32_t next = 0;  // the first row not yet scanned
    bool taken = false;      // a worker is at it
    std::vector<WordId> found;
    // Read from the file: the matches' texts one after another, where each
    // ends, and what stopped the reading of the length.
    std::string texts;
    std::vector<std::uint32_t> textEnds;
    std::string damage;
    bool read = false;
    std::size_t delivered = 0;
    bool lastOfLength = false;
    bool damageTold = false;
  };
  struct Worker;

  // The worker's matcher, compiled on its first use, set to `length`.
  MatchEngine& EngineFor(Worker& worker, int length);
  // Scans the piece from where it stands, step by step, until it is done
  // or the search stops.
  void Scan(Worker& worker, Piece& piece, SearchSink& sink);
  // Reads the piece's length from the file and tests every word, then
  // gives the piece what it found.
  void Read(Worker& worker, Piece& piece, SearchSink& sink);
  bool Done(const Piece& piece) const { return reading_ ? piece.read : piece.next == piece.end; }
  const std::string& DamageOf(const Piece& piece) const {
    return reading_ ? piece.damage : request_.store->Damage(piece.length);
  }
  // Hands the sink whatever is ready in order; only one thread at a time
  // does, the others leave it to that one.
  void Deliver(SearchSink& sink);
  void DeliverReady(SearchSink& sink, std::unique_lock<std::mutex>& lock);
  // One worker's share of a run, on its thread.
  void Work(int worker, SearchSink& sink);
  // The rows of a length the search takes: the store's, or fewer.
  std::uint32_t RowsSearched(int length) const;
  // Whether the filter keeps the store's word at `row` of `block`.
  bool Keeps(const LengthBlock& block, WordId first, std::uint32_t row) const;

  SearchRequest request_;
  MatchFilter filter_;
  bool compiled_ = false;
  const char* errorText_ = "";
  int lowest_ = 1;
  int highest_ = 0;
  std::vector<Piece> pieces_;
  std::vector<std::unique_ptr<Worker>> workers_;
  std::atomic<bool> stop_{false};

  // Guards the pieces' progress and what was delivered.
  std::mutex mutex_;
  std::size_t nextPiece_ = 0;  // the next piece to hand out
  std::size_t head_ = 0;       // the first piece not wholly delivered
  bool delivering_ = false;
  bool deliverAgain_ = false;
  // The delivery's room, taken once.
  std::vector<WordId> batch_;
  std::vector<std::string_view> batchTexts_;  // when reading the file
  bool reading_ = false;
  std::vector<int> done_;
  // A worker ran out of memory scanning, or the sink did taking matches: the
  // piece or the matches go back, the workers leave, and the run is taken
  // up again on one thread, which needs the least.
  bool workerFailed_ = false;
  std::atomic<bool> retreat_{false};
  bool outOfMemory_ = false;
  // The pattern tests no letter: a length's rows are all taken, or all
  // passed over, unseen.
  bool everyWord_ = false;
  // A run starts on the calling thread alone, until this time: a search
  // that ends by then costs no thread start.
  bool alone_ = false;
  std::chrono::steady_clock::time_point aloneUntil_;
  bool AloneTimeOver() const { return alone_ && std::chrono::steady_clock::now() >= aloneUntil_; }
};

}  // namespace lom

#endif
