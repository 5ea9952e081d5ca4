// The search driver's state machine and its length loop (see SearchDriver.h).
#include "search/SearchDriver.h"

#include "dictionary/CurrentDictionary.h"
#include "search/NextPatternMatch.h"
#include "pattern/PatternExpansion.h"

namespace lom {

SearchDriver::SearchDriver(SearchObserver& view)
    : view_(view), matcher_(std::make_unique<MatchEngine>()), reader_(std::make_unique<WordReader>()) {}

SearchDriver::~SearchDriver() { reader_.reset(); }

void SearchDriver::SetExpansions(std::string at, std::string hash) {
  atExpansion_ = std::move(at);
  hashExpansion_ = std::move(hash);
}

void SearchDriver::CompilePattern() {
  // The pattern cannot change under a running search, however a control
  // happens to report it; and once the application is closing nothing typed
  // can start anything.
  if (state_ == SearchState::Searching || state_ == SearchState::Closing) return;
  if (!view_.CheckDictionary()) {
    SetSearchState(SearchState::NotReady);
    return;
  }
  matcher_->Compile(ExpandPattern(pattern_, atExpansion_, hashExpansion_), CurrentDictionary().alphabet);
  SetSearchState(matcher_->IsCompiled() && DictionaryLoaded() ? SearchState::Ready : SearchState::NotReady);
}

void SearchDriver::SetSearchState(SearchState state) {
  if (state == state_) return;
  state_ = state;
  const char* caption = state == SearchState::Searching ? kStopCaption
                        : state == SearchState::Stopped || state == SearchState::Closing ? kContinueCaption
                                                                                         : kStartCaption;
  view_.ShowStartButton(caption, state != SearchState::NotReady);
  view_.EnablePatternBox(state != SearchState::Searching);
  // The length shows only while it is searched or a stopped search can go
  // on there; a search given up leaves no figure behind.
  if (state == SearchState::Ready || state == SearchState::NotReady) view_.ShowLength("");
}

void SearchDriver::Cancel() {
  if (state_ == SearchState::Searching) SetSearchState(SearchState::Stopped);
}

void SearchDriver::SearchCommand() {
  switch (state_) {
    case SearchState::Searching:
      SetSearchState(SearchState::Stopped);
      return;
    case SearchState::Ready:
      BeginSearch();
      break;
    case SearchState::Stopped:
      break;
    default:  // not ready, or closing: a close request wins over a later Start
      return;
  }
  SetSearchState(SearchState::Searching);
  view_.FocusStartButton();
  // Started again from inside a running search: that loop goes on.
  if (!loopRunning_) RunLoop();
}

void SearchDriver::BeginSearch() {
  view_.AddToHistory(pattern_);
  view_.ClearMatches();
  lastLength_ = matcher_->HighestLength();
  SeekFrom(matcher_->LowestLength());
  ++positionGeneration_;
}

// The first length from `length` on that has words to read.
void SearchDriver::SeekFrom(int length) {
  for (length_ = length; length_ <= lastLength_; ++length_) {
    if (reader_->SeekLength(length_)) {
      matcher_->SetLength(length_);
      return;
    }
    if (reader_->BlockDamage() != WordReader::Damage::None) view_.ReportDamage(length_, reader_->DescribeDamage());
  }
}

void SearchDriver::RunLoop() {
  loopRunning_ = true;
  unsigned generation = positionGeneration_;
  bool lengthStarted = false;
  int total = 0;
  for (;;) {
    if (length_ > lastLength_) {
      SetSearchState(SearchState::Ready);
      view_.FocusPatternBox();
      break;
    }
    if (!lengthStarted) {
      view_.ShowLength("(" + std::to_string(length_) + ")");
      total = CurrentDictionary().WordCount(length_);
      lengthStarted = true;
    }
    // A block the header counts empty is read too: the reader hands out no
    // word of it, and tells whether it does end at once.
    if (total > 0) view_.ShowProgress(reader_->WordsRead(), total);
    const WordReader::Result result = NextPatternMatch(*reader_, *matcher_);
    if (result == WordReader::Result::ReadFailed) view_.ReportDamage(length_, reader_->DescribeDamage());
    if (result == WordReader::Result::EndOfBlock || result == WordReader::Result::ReadFailed) {
      view_.ShowProgress(100, 100);
      SeekFrom(length_ + 1);
      lengthStarted = false;
      continue;
    }
    if (result == WordReader::Result::Matched) view_.AddMatch(reader_->MatchText(), sorted_);

    view_.ProcessEvents();
    if (state_ == SearchState::Closing) {
      loopRunning_ = false;
      view_.CloseView();
      return;
    }
    if (state_ == SearchState::Stopped) {
      view_.FocusPatternBox();
      break;
    }
    // The pattern was compiled again: the position is given up.
    if (state_ != SearchState::Searching) break;
    if (generation != positionGeneration_) {
      generation = positionGeneration_;
      lengthStarted = false;
    }
  }
  loopRunning_ = false;
}

}  // namespace lom
