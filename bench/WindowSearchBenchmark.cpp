// The main window's searches, in the real window: `*` from Start, every word
// of the dictionary listed, sorted and unsorted; and live results, the time
// from the last keystroke of a pattern to its matches listed without Enter.
// Each figure is the median of several runs; for the `*` search it also gives
// the longest gap between two rounds of the window's event processing
// (measured by a timer that fires at every round), which is how long the
// window could not answer the user.
//
//   QT_QPA_PLATFORM=offscreen build/bin/window_search_benchmark [RUNS] [DICTIONARY]
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/DesktopLookupRoutes.h"
#include "platform/HelpWindow.h"
#include "platform/QtClipboard.h"
#include "platform/QtMessageBoxes.h"
#include "services/AppServices.h"
#include "ui/MatchListModel.h"
#include "ui/MatchListView.h"
#include "ui/SearchView.h"

namespace {

struct Timing {
  double ms = 0;
  double longestGapMs = 0;
  int listed = 0;
};

// Processes events until `done` holds, timing it and the longest gap between
// two rounds of events.
Timing Until(const std::function<void()>& start, const std::function<bool()>& done) {
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longest = 0;
  QTimer ticker;
  ticker.setInterval(0);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    last = now;
  });
  ticker.start();
  clock.start();
  start();
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
  const qint64 end = clock.nsecsElapsed();
  longest = std::max(longest, end - last);
  return {end / 1e6, longest / 1e6, 0};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A view of its own, with live results on or off.
std::unique_ptr<lom::SearchView> MakeView(lom::AppServices& services, const QString& profile, const char* dictionary,
                                          bool sorted, bool live) {
  QFile file(profile);
  file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  file.write(QStringLiteral("[View]\nSorted=%1\nLiveResults=%2\n").arg(sorted).arg(live).toUtf8());
  file.close();
  auto view = std::make_unique<lom::SearchView>(services, profile.toStdString(), dictionary);
  services.ReadSettings(view.get());
  view->Create();
  view->resize(400, 600);
  view->Show();
  return view;
}

bool Settled(const lom::SearchView& view, int expected) {
  return view.State() == lom::SearchState::Ready && view.Session().IsSearching() == false &&
         const_cast<lom::SearchView&>(view).Matches().Count() == expected &&
         !const_cast<lom::SearchView&>(view).Matches().HasPending();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const char* dictionary = argc > 2 ? argv[2] : LOM_DEFAULT_DICTIONARY;
  QTemporaryDir folder;
  const QString profile = folder.filePath("lom.ini");
  qputenv("XDG_CACHE_HOME", folder.filePath("cache").toUtf8());
  lom::QtMessageBoxes messages;
  lom::QtClipboard clipboard;
  lom::HelpWindow help;
  lom::DesktopLookupRoutes lookup;
  lom::AppServices services("lom.hlp", profile.toStdString(), "/", {messages, clipboard, help, lookup});
  std::printf("%s\n", dictionary);

  for (const bool sorted : {true, false}) {
    auto view = MakeView(services, profile, dictionary, sorted, false);
    const int words = static_cast<int>(view->Store()->WordCount());
    std::vector<double> totals, gaps;
    for (int i = 0; i < runs; ++i) {
      view->PatternBox()->setEditText("*");
      const Timing t = Until([&] { view->StartButton()->click(); }, [&] { return Settled(*view, words); });
      totals.push_back(t.ms);
      gaps.push_back(t.longestGapMs);
    }
    std::printf("%-8s `*`: %d matches listed in %7.1f ms, longest gap between rounds %5.1f ms (median of %d)\n",
                sorted ? "sorted" : "unsorted", view->Matches().Count(), Median(totals), Median(gaps), runs);
  }

  // Live results: the pattern typed, then nothing until its matches are listed.
  auto view = MakeView(services, profile, dictionary, true, true);
  for (const char* pattern : {"c?t", "c*t", ";tsiner*"}) {
    // How many there are: a search from Start first.
    view->PatternBox()->setEditText(pattern);
    Until([&] { view->StartButton()->click(); }, [&] { return view->State() == lom::SearchState::Ready; });
    const int expected = view->Matches().Count();
    std::vector<double> latencies;
    for (int i = 0; i < runs; ++i) {
      view->PatternBox()->setEditText("[]");  // a pattern with no match, so that the next edit is one
      Until([] {}, [&] { return view->State() == lom::SearchState::Ready && view->Matches().Count() == 0; });
      latencies.push_back(
          Until([&] { view->PatternBox()->setEditText(pattern); }, [&] { return Settled(*view, expected); }).ms);
    }
    std::printf("live     `%s`: %d matches listed %7.1f ms after the last keystroke (median of %d)\n", pattern,
                expected, Median(latencies), runs);
  }
  return 0;
}
