// PhraseSearch: answers of up to four dictionary words, printed joined by
// spaces, whose letters together fit the pattern: "dirty room" for
// `;dormitory`. One search of a word store, run on as many threads as it is
// given, stopped and continued at will, as SearchCore is for single words.
//
// For a pattern that is an anagram part alone (AnagramLetters.h) the answers
// are made from letter counts: only the words whose letters fit are taken
// (PhraseWords.h), and sets of them are built word by word, each word's
// letters taken from what is left, until none is; the last word, whose
// letters are then known, is looked up by their hash. Every other pattern
// is matched against the joined letters of every set of words whose letters
// add up to a length it allows: the cost grows as the words tried to the
// power of the words in an answer, which the limit bounds (see below).
//
// A set of words is tried once, as indices in commonness order, never
// falling. It is printed in each order that fits the enumeration, or, with
// none, in every order when all orders are asked for, else once, in the
// first order that passes, commonest word first. --with, --without and
// letter variables apply to the joined letters.
//
// Answers rank by their rarest word's commonness (Commonness.h), then by
// dictionary order (the words' ranks in printed order). The search goes
// tier by tier of commonness (PhraseWords.h): each pass finds the answers
// whose rarest word is in its tier, sorts them and hands them to the sink,
// so the commonest answers come at once and the whole list is in rank
// order. A pass's words are shared among the threads by its rarest word.
//
// Stop makes the workers leave within a thousand steps and Run return;
// what the pass found for the rarest words it finished is kept, and the
// next Run goes on from there. With a limit the search stops once that
// many answers are out; a higher limit and another Run give the next ones.
// A pass keeps no more answers than the limit leaves room for, and never
// more than the request's mostKept: beyond them, the pass is found again once they are
// out, keeping only the answers that rank after them.
#ifndef LOM_SEARCH_PHRASESEARCH_H
#define LOM_SEARCH_PHRASESEARCH_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "search/AnagramLetters.h"
#include "search/MatchFilter.h"
#include "search/PhraseWords.h"
#include "search/WordStore.h"

namespace lom {

inline constexpr int kMaxPhraseWords = 4;

// One answer: its words in printed order and its text, the words' display
// texts (Windows-1252) joined by spaces, valid during the sink's call.
struct Phrase {
  WordId ids[kMaxPhraseWords] = {};
  int words = 0;
  std::string_view text;
};

// Where a phrase search's answers go: from the thread that called Run, in
// rank order.
class PhraseSink {
 public:
  virtual ~PhraseSink() = default;
  virtual void AddPhrases(const Phrase* phrases, std::size_t count) = 0;
  // The share of the search done, 0 to 1, said after each pass.
  virtual void ShowProgress(double /*fraction*/) {}
};

struct PhraseRequest {
  // Holding every length up to `longest`.
  std::shared_ptr<const WordStore> store;
  // The pattern with @ and # expanded, in the store's character set.
  std::string pattern;
  int shortest = 1;  // letters of the whole answer
  int longest = qdx::kMaxWordLetters;
  MatchFilterOptions filter;
  int words = 2;  // the most words in an answer, 1 to kMaxPhraseWords
  bool allOrders = false;
  std::size_t limit = 0;  // answers before the search stops; 0: no limit
  // Answers a pass keeps at once, whatever the limit (24 bytes each, half
  // as many again while they are gathered).
  std::size_t mostKept = std::size_t{1} << 20;
};

class PhraseSearch {
 public:
  // Steps (words tried) a worker takes between looks at Stop.
  static constexpr unsigned kStepsBetweenLooks = 1024;
  // Answers handed to the sink at a time.
  static constexpr std::size_t kBatch = 256;

  explicit PhraseSearch(PhraseRequest request);
  ~PhraseSearch();
  PhraseSearch(const PhraseSearch&) = delete;
  PhraseSearch& operator=(const PhraseSearch&) = delete;

  bool Compiled() const { return compiled_; }
  const char* ErrorText() const { return errorText_; }
  // Whether the pattern was taken as an anagram's letters.
  bool ByLetterCounts() const { return byCounts_; }

  // Searches until every answer is out, the limit is reached or Stop is
  // called, on up to `threads` threads (this one among them); true when
  // every answer is out.
  bool Run(PhraseSink& sink, int threads);
  // Any thread: the running Run returns soon, and a Run after it returns at
  // once, until Resume.
  void Stop() { stop_.store(true, std::memory_order_relaxed); }
  void Resume() { stop_.store(false, std::memory_order_relaxed); }
  bool Stopping() const { return stop_.load(std::memory_order_relaxed); }
  bool Complete() const;
  // The answers out so far, and whether the limit stopped the search.
  std::size_t Delivered() const { return delivered_; }
  bool LimitReached() const;
  // A higher limit (0: none) for the next Run.
  void SetLimit(std::size_t limit) { limit_ = limit; }
  // Any thread: the share of the search done, 0 to 1.
  double Progress() const { return progress_.load(std::memory_order_relaxed); }

 private:
  struct Found;
  struct Pass;
  struct Worker;

  void Prepare();
  // Finds the pass's answers for the rarest words it has not done.
  void Collect(Pass& pass, int threads);
  void Work(Worker& worker, Pass& pass);
  // Every set with `rarest` as its rarest word, into worker.found; false
  // when stopped.
  bool TryRarest(Worker& worker, std::uint32_t rarest);
  bool Extend(Worker& worker, int depth, const std::uint32_t* candidates, std::size_t count);
  // The anagram's last word, at `depth`, of index up to `highest`.
  bool LastWord(Worker& worker, int depth, std::uint32_t highest);
  void TryLast(Worker& worker, int depth, std::uint32_t index);
  // The last word of an answer to a `*` anagram or any other pattern.
  bool LastHolding(Worker& worker, int depth, std::uint32_t highest);
  // Whether the word's letters can be taken from what is left, and takes
  // them; Give puts them back.
  bool Take(Worker& worker, int depth, std::uint32_t index);
  void Give(Worker& worker, int depth, std::uint32_t index);
  // Whether the word could be taken as the word at `depth`.
  bool Fits(Worker& worker, int depth, std::uint32_t index);
  // Counts a step; false once Stop was called.
  bool Looks(Worker& worker);
  // Whether the chosen words make an answer, and whether more may join them.
  bool Ends(const Worker& worker, int words) const;
  bool GoesOn(const Worker& worker, int words) const;
  // The anagram has no `*`: the answer takes exactly its letters.
  bool Exact() const { return byCounts_ && !anagram_.extra; }
  bool LastDepth(int depth) const { return depth + 1 == maxWords_; }
  bool Earlier(const Found& a, const Found& b) const;
  // The chosen set's orders that pass, as answers.
  void Answer(Worker& worker, int words);
  bool OrderPasses(Worker& worker, const std::uint32_t* order, int words);
  // Keeps the pass's found answers within Room.
  void Trim(Pass& pass);
  std::size_t Room() const;
  // Hands the sorted pass's answers on, within the limit; false when it stopped.
  bool Deliver(Pass& pass, PhraseSink& sink);
  double WeightOf(std::uint32_t rarest) const;

  PhraseRequest request_;
  const WordStore* store_ = nullptr;
  bool compiled_ = false;
  const char* errorText_ = "";
  bool byCounts_ = false;
  AnagramLetters anagram_;
  MatchFilter filter_;  // --with and letter variables, on the joined letters
  bool filterActive_ = false;
  bool refused_[256] = {};  // --without, per letter code
  std::vector<LetterVariable> variables_;
  std::string compiledPattern_;  // for the matcher, when the pattern is no anagram
  int lowestTotal_ = 1;          // letters of the whole answer
  int highestTotal_ = 0;
  std::uint32_t requiredMask_[qdx::kMaxSlots + 1] = {};  // per total, the letters it must hold
  int maxWords_ = 1;
  int longestWord_ = 0;
  std::unique_ptr<PhraseWords> words_;

  std::vector<Pass> passes_;
  std::size_t pass_ = 0;  // the first pass not wholly delivered
  std::vector<std::unique_ptr<Worker>> workers_;
  std::mutex mutex_;  // guards the pass's found answers and done words during Collect
  std::atomic<bool> stop_{false};
  std::size_t limit_ = 0;
  std::size_t delivered_ = 0;
  double totalWeight_ = 0;
  double doneWeight_ = 0;
  std::atomic<double> progress_{0};
  std::string texts_;  // the delivery's texts
};

}  // namespace lom

#endif
