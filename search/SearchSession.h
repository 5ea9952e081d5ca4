// SearchSession: the state of the window's search, driven by one button,
// Start, Stop, Continue, apart from the window and its threads.
//
// It holds what a search is made of (the pattern as typed, the texts of @
// and #, the order, the length limits, the word store) and the search begun
// or kept for Continue, a SearchCore. It never runs the core itself: the
// window runs it on its worker threads, and tells the session when that run
// has returned. The window alone decides what the user sees of each state.
#ifndef LOM_SEARCH_SEARCHSESSION_H
#define LOM_SEARCH_SEARCHSESSION_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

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
  // The compiler's message while the pattern does not compile, else empty.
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

 private:
  static int ClampLength(int n) { return n <= 1 ? 1 : n >= 32 ? 32 : n; }

  SearchState state_ = SearchState::NotReady;
  std::string pattern_;
  std::string atExpansion_;
  std::string hashExpansion_;
  bool sorted_ = true;
  int minimumLetters_ = 1;
  int maximumLetters_ = 32;
  std::shared_ptr<const WordStore> store_;
  std::function<void()> stepHook_;
  // Compiled by the last Compile; runs once, then a new search compiles anew.
  std::shared_ptr<SearchCore> core_;
  bool coreUsed_ = false;
};

}  // namespace lom

#endif
