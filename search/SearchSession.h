// SearchSession: the state of the window's search, driven by one button,
// Start, Stop, Continue, apart from the window and its threads.
//
// It holds what a search is made of (the pattern as typed, the texts of @
// and #, the tests on the whole match, the order, the length limits, the
// word store) and the search begun
// or kept for Continue, a SearchCore. It never runs the core itself: the
// window runs it on its worker threads, and tells the session when that run
// has returned. The window alone decides what the user sees of each state.
#ifndef LOM_SEARCH_SEARCHSESSION_H
#define LOM_SEARCH_SEARCHSESSION_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "search/MatchFilter.h"
#include "search/PhraseSearch.h"
#include "search/SearchCore.h"
#include "search/WordStore.h"

namespace lom {

enum class SearchState : std::int32_t {
  NotReady = 0,   // no dictionary, or the pattern does not compile
  Ready = 1,      // a new search can be started
  Searching = 2,  // the search runs
  Stopped = 3,    // interrupted; the position is kept for Continue
  Closing = 4,    // the application was asked to close during a search
};

class SearchSession {
 public:
  // What the Start command asks of the caller.
  enum class Step {
    Nothing,  // not ready, or closing
    Stop,     // stop the running search
    Begin,    // a new search: clear the list, put the pattern in the history, run
    Resume,   // run the stopped search on
  };

  // The pattern as typed, before `@` and `#` are expanded.
  void SetPattern(std::string pattern) { pattern_ = std::move(pattern); }
  const std::string& Pattern() const { return pattern_; }
  void SetExpansions(std::string at, std::string hash);
  const std::string& AtExpansion() const { return atExpansion_; }
  const std::string& HashExpansion() const { return hashExpansion_; }
  // The tests on the whole match (MatchFilter.h), as the window's fields
  // give them. The enumeration is read as typed ("(5,2,4)", "5-4", blank for
  // none); the letters are Windows-1252, blanks between them ignored. A text
  // that cannot be read keeps the session NotReady, ErrorText saying why.
  void SetEnumeration(std::string text);
  void SetWithLetters(std::string_view letters);
  void SetWithoutLetters(std::string_view letters);
  void SetLetterVariables(bool on) { filter_.letterVariables = on; }
  // A test of each match's text that the session knows nothing of, such as
  // the window's search by meaning (MatchFilterOptions::textTest), or null
  // for none. While `unready` is not empty the test cannot be given yet or
  // at all (a meaning still being looked up, or one with no entry): the
  // session stays NotReady, ErrorText saying `unready`.
  void SetTextTest(std::function<bool(std::string_view text)> test, std::string unready = {});
  const std::string& EnumerationText() const { return enumerationText_; }
  // Why the enumeration cannot be read, or empty.
  const std::string& EnumerationError() const { return enumerationError_; }
  // The tests each search is given, as far as they could be read.
  const MatchFilterOptions& Filter() const { return filter_; }
  // The most words in an answer, 1 to 4: with more than one, a search is a
  // PhraseSearch (answers are texts), with 1 a SearchCore (words of the store).
  void SetWords(int words) { words_ = words <= 1 ? 1 : words >= kMaxPhraseWords ? kMaxPhraseWords : words; }
  int Words() const { return words_; }
  // Answers a phrase search gives at a time: Continue after it stopped at
  // the limit gives as many more.
  static constexpr std::size_t kPhraseLimit = 1000;
  void SetSorted(bool sorted) { sorted_ = sorted; }
  bool Sorted() const { return sorted_; }
  // The Minimum and Maximum letters settings, clamped to 1..32.
  void SetMinimumLetters(int n) { minimumLetters_ = ClampLength(n); }
  void SetMaximumLetters(int n) { maximumLetters_ = ClampLength(n); }
  int MinimumLetters() const { return minimumLetters_; }
  int MaximumLetters() const { return maximumLetters_; }
  // Given to every search from the next Compile on (SearchRequest::afterStep).
  void SetStepHook(std::function<void()> hook) { stepHook_ = std::move(hook); }

  // Expands and compiles the pattern for `store` (null when no dictionary is
  // open): Ready or NotReady. A kept search position is given up. Nothing
  // happens while a search runs or the application is closing.
  void Compile(std::shared_ptr<const WordStore> store);
  SearchState State() const { return state_; }
  bool IsSearching() const { return state_ == SearchState::Searching; }
  // While NotReady with a dictionary: the compiler's message when the
  // pattern does not compile, else what is wrong with the enumeration or the
  // letters; empty when Ready.
  const char* ErrorText() const;
  const std::shared_ptr<const WordStore>& Store() const { return store_; }

  // Start, Stop or Continue, as the state has it; the caller does the rest.
  Step StartCommand();
  // Escape: stops a running search; true when it did.
  bool Cancel();
  // A close request during a search: the caller closes once the run returns.
  void RequestClose();
  // The run of the core that Begin or Resume asked for has returned; Ready
  // when it searched every length.
  void RunEnded(bool complete);

  // The search begun or kept; null before the first Start. Shared with
  // whoever runs it, so that a run given up may end after the session has
  // moved on.
  const std::shared_ptr<SearchCore>& Core() { return core_; }
  // The phrase search begun or kept, instead of the core, when Words() > 1.
  const std::shared_ptr<PhraseSearch>& Phrases() { return phrases_; }
  // The phrase search stopped because it gave its limit of answers.
  bool AtPhraseLimit() const { return phrases_ && phrases_->LimitReached(); }

 private:
  static int ClampLength(int n) { return n <= 1 ? 1 : n >= 32 ? 32 : n; }
  void StopSearch();
  void ResumeSearch();
  // The first of the filter's texts that cannot be read, or empty.
  const std::string& FilterError() const;

  SearchState state_ = SearchState::NotReady;
  std::string pattern_;
  std::string atExpansion_;
  std::string hashExpansion_;
  std::string enumerationText_;
  MatchFilterOptions filter_;
  // Why each text could not be read; empty when it could.
  std::string enumerationError_;
  std::string withError_;
  std::string withoutError_;
  std::string textTestError_;
  bool sorted_ = true;
  int minimumLetters_ = 1;
  int maximumLetters_ = 32;
  std::shared_ptr<const WordStore> store_;
  std::function<void()> stepHook_;
  // Compiled by the last Compile; runs once, then a new search compiles anew.
  std::shared_ptr<SearchCore> core_;
  std::shared_ptr<PhraseSearch> phrases_;
  bool coreUsed_ = false;
  int words_ = 1;
};

}  // namespace lom

#endif
