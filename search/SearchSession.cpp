// The search session's states (see SearchSession.h).
#include "search/SearchSession.h"

#include <cctype>

#include "dictionary/Windows1252.h"
#include "pattern/PatternExpansion.h"
#include "search/Enumeration.h"

namespace lom {
namespace {

// The letters of a With or Without field, blanks put aside: a solver may
// well type "e s" for e and s. Anything else that is no letter is refused,
// named in `error` with the field's caption, as lom-find names its option.
std::string ReadLetters(std::string_view typed, const char* caption, std::string& error) {
  std::string letters;
  error.clear();
  for (const char c : typed) {
    if (c == ' ' || c == '\t') continue;
    if (!IsLetter1252(static_cast<unsigned char>(c))) {
      error = std::string(caption) + " takes letters only, not '" + std::string(typed) + "'";
      return {};
    }
    letters += c;
  }
  return letters;
}

}  // namespace

void SearchSession::SetExpansions(std::string at, std::string hash) {
  atExpansion_ = std::move(at);
  hashExpansion_ = std::move(hash);
}

void SearchSession::SetEnumeration(std::string text) {
  enumerationText_ = std::move(text);
  enumerationError_.clear();
  const bool blank = enumerationText_.find_first_not_of(" \t") == std::string::npos;
  if (blank) {
    filter_.enumeration = Enumeration{};
    return;
  }
  // A sentence of the status line, as the compiler's messages are.
  if (!ParseEnumeration(enumerationText_, filter_.enumeration, enumerationError_) && !enumerationError_.empty()) {
    enumerationError_[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(enumerationError_[0])));
  }
}

void SearchSession::SetWithLetters(std::string_view letters) {
  filter_.withLetters = ReadLetters(letters, "With", withError_);
}

void SearchSession::SetWithoutLetters(std::string_view letters) {
  filter_.withoutLetters = ReadLetters(letters, "Without", withoutError_);
}

void SearchSession::SetTextTest(std::function<bool(std::string_view text)> test, std::string unready) {
  filter_.textTest = std::move(test);
  textTestError_ = std::move(unready);
}

const std::string& SearchSession::FilterError() const {
  if (!enumerationError_.empty()) return enumerationError_;
  if (!withError_.empty()) return withError_;
  return withoutError_.empty() ? textTestError_ : withoutError_;
}

void SearchSession::Compile(std::shared_ptr<const WordStore> store) {
  if (state_ == SearchState::Searching || state_ == SearchState::Closing) return;
  store_ = std::move(store);
  core_.reset();
  phrases_.reset();
  coreUsed_ = false;
  if (!store_) {
    state_ = SearchState::NotReady;
    return;
  }
  if (words_ > 1) {
    PhraseRequest request;
    request.store = store_;
    request.pattern = ExpandPattern(pattern_, atExpansion_, hashExpansion_);
    request.shortest = minimumLetters_;
    request.longest = maximumLetters_;
    request.filter = filter_;
    request.words = words_;
    request.limit = kPhraseLimit;
    phrases_ = std::make_shared<PhraseSearch>(std::move(request));
    state_ = phrases_->Compiled() && FilterError().empty() ? SearchState::Ready : SearchState::NotReady;
    return;
  }
  SearchRequest request;
  request.store = store_;
  request.pattern = ExpandPattern(pattern_, atExpansion_, hashExpansion_);
  request.shortest = minimumLetters_;
  request.longest = maximumLetters_;
  request.filter = filter_;
  request.afterStep = stepHook_;
  core_ = std::make_shared<SearchCore>(std::move(request));
  state_ = core_->Compiled() && FilterError().empty() ? SearchState::Ready : SearchState::NotReady;
}

const char* SearchSession::ErrorText() const {
  if (state_ != SearchState::NotReady) return "";
  if (phrases_) return phrases_->Compiled() ? FilterError().c_str() : phrases_->ErrorText();
  if (!core_) return "";
  return core_->Compiled() ? FilterError().c_str() : core_->ErrorText();
}

void SearchSession::StopSearch() {
  if (core_) core_->Stop();
  if (phrases_) phrases_->Stop();
}

void SearchSession::ResumeSearch() {
  if (core_) core_->Resume();
  if (phrases_) {
    // Stopped at its limit, a phrase search gives as many answers more.
    if (phrases_->LimitReached()) phrases_->SetLimit(phrases_->Delivered() + kPhraseLimit);
    phrases_->Resume();
  }
}

SearchSession::Step SearchSession::StartCommand() {
  switch (state_) {
    case SearchState::Searching:
      state_ = SearchState::Stopped;
      StopSearch();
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
      ResumeSearch();
      return Step::Begin;
    case SearchState::Stopped:
      state_ = SearchState::Searching;
      ResumeSearch();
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
  StopSearch();
}

void SearchSession::RunEnded(bool complete) {
  if (state_ == SearchState::Searching) state_ = complete ? SearchState::Ready : SearchState::Stopped;
}

}  // namespace lom
