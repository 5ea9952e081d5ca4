// The search driver: turns the pattern box's text into a compiled pattern and
// runs a search with it over the current dictionary, length by length, handing
// every match to the view. One button drives it: Start, Stop, Continue.
//
// A search runs on the user-interface thread. After every reader step it lets
// the waiting window events run and then looks at its state again; that is how
// Stop, Continue, a close request and every other command reach a running
// search. Commands that arrive there run nested inside the search, and one of
// them can be another Start: only one loop ever runs over the search position.
// A nested Start or Continue sets the state back to Searching and leaves the
// work to the loop already running; a new search started there replaces the
// position, and the running loop picks the new one up. A close request wins
// over anything that follows it.
#ifndef LOM_SEARCH_SEARCHDRIVER_H
#define LOM_SEARCH_SEARCHDRIVER_H

#include <cstdint>
#include <memory>
#include <string>

#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"
#include "search/SearchObserver.h"

namespace lom {

enum class SearchState : std::int32_t {
  NotReady = 0,   // no valid dictionary, or the pattern does not compile
  Ready = 1,      // a new search can be started
  Searching = 2,  // the search loop is running
  Stopped = 3,    // interrupted; the position is kept for Continue
  Closing = 4,    // the application was asked to close during a search
};

// The Start button's captions; the mnemonic is on the t of each.
inline constexpr const char kStartCaption[] = "S&tart";
inline constexpr const char kStopCaption[] = "S&top";
inline constexpr const char kContinueCaption[] = "Con&tinue";

class SearchDriver {
 public:
  // The view is not owned and must outlive the driver.
  explicit SearchDriver(SearchObserver& view);
  ~SearchDriver();
  SearchDriver(const SearchDriver&) = delete;
  SearchDriver& operator=(const SearchDriver&) = delete;

  MatchEngine& Matcher() { return *matcher_; }

  // The pattern as typed, before `@` and `#` are expanded.
  void SetPattern(std::string pattern) { pattern_ = std::move(pattern); }
  const std::string& Pattern() const { return pattern_; }
  void SetExpansions(std::string at, std::string hash);
  const std::string& AtExpansion() const { return atExpansion_; }
  const std::string& HashExpansion() const { return hashExpansion_; }
  void SetSorted(bool sorted) { sorted_ = sorted; }
  bool Sorted() const { return sorted_; }

  // Expands and compiles the pattern: Ready or NotReady. A kept search
  // position is given up. Nothing happens while a search runs or the
  // application is closing.
  void CompilePattern();
  void SetSearchState(SearchState state);
  // Starts, stops or continues a search (the Start button, Enter).
  void SearchCommand();
  // Escape: stops a running search; otherwise nothing.
  void Cancel();
  bool IsSearching() const { return state_ == SearchState::Searching; }
  // A close request during a search: the loop closes the view after its current step.
  void RequestClose() { SetSearchState(SearchState::Closing); }

  SearchState State() const { return state_; }
  int Length() const { return length_; }
  int LastLength() const { return lastLength_; }

 private:
  void BeginSearch();
  void SeekFrom(int length);
  void RunLoop();

  SearchObserver& view_;
  SearchState state_ = static_cast<SearchState>(-1);  // none yet: the first state always shows
  int length_ = 0;
  int lastLength_ = 0;
  // The reader holds a reference to the matcher: made after it, destroyed before it.
  std::unique_ptr<MatchEngine> matcher_;
  std::unique_ptr<WordReader> reader_;
  std::string pattern_;
  std::string atExpansion_;
  std::string hashExpansion_;
  bool sorted_ = true;
  bool loopRunning_ = false;
  // Changes whenever a new search replaces the position.
  unsigned positionGeneration_ = 0;
};

}  // namespace lom

#endif
