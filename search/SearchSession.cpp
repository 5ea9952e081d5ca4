// The search session's states (see SearchSession.h).
#include "search/SearchSession.h"

#include "pattern/PatternExpansion.h"

namespace lom {

void SearchSession::SetExpansions(std::string at, std::string hash) {
  atExpansion_ = std::move(at);
  hashExpansion_ = std::move(hash);
}

void SearchSession::Compile(std::shared_ptr<const WordStore> store) {
  if (state_ == SearchState::Searching || state_ == SearchState::Closing) return;
  store_ = std::move(store);
  core_.reset();
  coreUsed_ = false;
  if (!store_) {
    state_ = SearchState::NotReady;
    return;
  }
  SearchRequest request;
  request.store = store_;
  request.pattern = ExpandPattern(pattern_, atExpansion_, hashExpansion_);
  request.shortest = minimumLetters_;
  request.longest = maximumLetters_;
  request.afterStep = stepHook_;
  core_ = std::make_shared<SearchCore>(std::move(request));
  state_ = core_->Compiled() ? SearchState::Ready : SearchState::NotReady;
}

const char* SearchSession::ErrorText() const { return core_ && !core_->Compiled() ? core_->ErrorText() : ""; }

SearchSession::Step SearchSession::StartCommand() {
  switch (state_) {
    case SearchState::Searching:
      state_ = SearchState::Stopped;
      if (core_) core_->Stop();
      return Step::Stop;
    case SearchState::Ready:
      // Each search starts from the first length: one that ran needs a
      // fresh position.
      if (coreUsed_) {
        const SearchState ready = state_;
        Compile(store_);
        if (state_ != ready) return Step::Nothing;
      }
      coreUsed_ = true;
      state_ = SearchState::Searching;
      core_->Resume();
      return Step::Begin;
    case SearchState::Stopped:
      state_ = SearchState::Searching;
      core_->Resume();
      return Step::Resume;
    default:  // not ready, or closing: a close request wins over a later Start
      return Step::Nothing;
  }
}

bool SearchSession::Cancel() {
  if (state_ != SearchState::Searching) return false;
  StartCommand();
  return true;
}

void SearchSession::RequestClose() {
  if (state_ != SearchState::Searching) return;
  state_ = SearchState::Closing;
  core_->Stop();
}

void SearchSession::RunEnded(bool complete) {
  if (state_ == SearchState::Searching) state_ = complete ? SearchState::Ready : SearchState::Stopped;
}

}  // namespace lom
