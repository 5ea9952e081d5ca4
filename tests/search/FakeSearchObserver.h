// A search view for the driver's tests: records what the driver shows and lets
// a test act from inside the event processing, as a user's clicks would.
#ifndef LOM_TESTS_SEARCH_FAKESEARCHOBSERVER_H
#define LOM_TESTS_SEARCH_FAKESEARCHOBSERVER_H

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "search/MatchOrder.h"
#include "search/SearchObserver.h"

namespace lom::test {

class FakeSearchObserver : public SearchObserver {
 public:
  bool CheckDictionary() override {
    ++dictionaryChecks;
    return dictionaryValid;
  }
  void ShowStartButton(const char* text, bool enabled) override {
    caption = text;
    startEnabled = enabled;
  }
  void EnablePatternBox(bool enabled) override { patternBoxEnabled = enabled; }
  void AddToHistory(const std::string& pattern) override { history.insert(history.begin(), pattern); }
  void ClearMatches() override {
    matches.clear();
    ++clears;
  }
  void AddMatch(const char* text, bool sorted) override {
    auto at = sorted ? std::upper_bound(matches.begin(), matches.end(), std::string(text), MatchLess()) : matches.end();
    matches.insert(at, text);
  }
  void ShowLength(const std::string& text) override { lengthTexts.push_back(text); }
  void ShowProgress(int position, int total) override {
    progressPosition = position;
    progressTotal = total;
  }
  void ProcessEvents() override {
    ++eventRounds;
    ++depth;
    maxDepth = std::max(maxDepth, depth);
    if (onEvents) onEvents(eventRounds);
    --depth;
  }
  void FocusStartButton() override { focus = "start"; }
  void FocusPatternBox() override { focus = "pattern"; }
  void CloseView() override { ++closes; }
  void ReportDamage(int length, const std::string& text) override { damage.emplace_back(length, text); }

  // What a user does while the events of round `round` (from 1) are processed.
  std::function<void(int round)> onEvents;

  bool dictionaryValid = true;
  int dictionaryChecks = 0;
  std::string caption;
  bool startEnabled = false;
  bool patternBoxEnabled = true;
  std::vector<std::string> history;
  std::vector<std::string> matches;
  int clears = 0;
  std::vector<std::string> lengthTexts;
  int progressPosition = 0;
  int progressTotal = 0;
  int eventRounds = 0;
  int depth = 0;
  int maxDepth = 0;
  std::string focus;
  int closes = 0;
  std::vector<std::pair<int, std::string>> damage;  // length, the reader's text
};

}  // namespace lom::test

#endif
