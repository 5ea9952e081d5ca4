// Waiting for the window's search from a test. The search runs on threads of
// its own and reports through the event loop, so after Start a test lets the
// event loop run until what it checks has come about: the search's end, or a
// moment where a SearchGate holds it with what it found so far listed.
#ifndef LOM_TESTS_UI_SEARCHWAIT_H
#define LOM_TESTS_UI_SEARCHWAIT_H

#include <QtTest>

#include "tests/ui/SearchGate.h"
#include "ui/MatchListModel.h"
#include "ui/SearchRunner.h"
#include "ui/SearchView.h"

namespace lom::test {

// Whether a run of the view's search is still going on its threads, or has
// ended without the window having heard so yet. A search that was stopped
// goes on for the step it was in, and its last matches still arrive.
inline bool SearchRunGoing(const SearchView& view) {
  const auto* runner = view.findChild<SearchRunner*>();
  return runner && runner->Running();
}

// The search has ended as the window sees it: nothing runs, and every match
// found is listed.
inline bool SearchEnded(SearchView& view) {
  return !view.IsSearching() && !SearchRunGoing(view) && !view.Matches().HasPending();
}

// Runs the event loop until the view's search has ended; false when it has
// not within the time given (a hang, not a slow machine).
inline bool WaitForSearch(SearchView& view, int timeoutMs = 60000) {
  return QTest::qWaitFor([&] { return SearchEnded(view); }, timeoutMs);
}

// Runs the event loop until every step the gate let through has passed and
// a worker waits at the gate again, with the matches found so far listed and
// drawn; or until the search has ended. True when the gate holds the search.
inline bool WaitAtGate(SearchView& view, const SearchGate& gate, int passedAtLeast, int timeoutMs = 60000) {
  const bool settled = QTest::qWaitFor(
      [&] {
        if (SearchEnded(view)) return true;
        if (gate.Passed() < passedAtLeast || !gate.Holding()) return false;
        // A worker posts what its step found before it waits at the gate:
        // these events bring the matches of the steps before this hold.
        QCoreApplication::sendPostedEvents();
        return !view.Matches().HasPending();
      },
      timeoutMs);
  // The list paints the rows its last round brought.
  QCoreApplication::processEvents();
  return settled && gate.Holding();
}

// Lets `steps` more steps of the search through the gate and waits until
// the gate holds it again or it has ended; true when it is held.
inline bool LetSteps(SearchView& view, SearchGate& gate, int steps) {
  const int target = gate.Passed() + steps;
  gate.Let(steps);
  return WaitAtGate(view, gate, target);
}

}  // namespace lom::test

#endif
