// The `*` search of the default dictionary in the real main window: the
// pattern typed, Start pressed, every one of its 285,961 words listed. For a
// sorted and an unsorted list it prints the whole search's time and the
// longest gap between two rounds of event processing (measured by a timer
// that fires at every round), the median of several runs. The processor time
// of the search is given too: on a machine shared with other work the clock
// time says as much about the others as about the window.
//
//   QT_QPA_PLATFORM=offscreen build/bin/window_search_benchmark [RUNS]
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <vector>

#include "platform/DesktopLookupRoutes.h"
#include "platform/HelpWindow.h"
#include "platform/QtClipboard.h"
#include "platform/QtMessageBoxes.h"
#include "services/AppServices.h"
#include "ui/MatchListModel.h"
#include "ui/SearchView.h"
#include "ui/templates/TemplateControls.h"

namespace {

struct Run {
  double totalMs;
  double processorMs;
  double longestGapMs;
  int listed;
};

Run Search(lom::SearchView& view) {
  view.PatternBox()->setEditText("*");
  QElapsedTimer clock;
  std::vector<qint64> rounds;
  QTimer ticker;
  ticker.setInterval(0);
  QObject::connect(&ticker, &QTimer::timeout, [&] { rounds.push_back(clock.nsecsElapsed()); });
  ticker.start();
  const std::clock_t processorStart = std::clock();
  clock.start();
  view.StartButton()->click();
  const qint64 end = clock.nsecsElapsed();
  const double processorMs = 1000.0 * static_cast<double>(std::clock() - processorStart) / CLOCKS_PER_SEC;
  ticker.stop();
  rounds.push_back(end);
  qint64 longest = rounds.front();
  for (std::size_t i = 1; i < rounds.size(); ++i) longest = std::max(longest, rounds[i] - rounds[i - 1]);
  return {end / 1e6, processorMs, longest / 1e6, view.Matches().Count()};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  lom::QtMessageBoxes messages;
  lom::QtClipboard clipboard;
  lom::HelpWindow help;
  lom::DesktopLookupRoutes lookup;
  lom::AppServices services("lom.hlp", "/nonexistent/lom.ini", "/", {messages, clipboard, help, lookup});
  for (const bool sorted : {true, false}) {
    lom::SearchView view(services, "/nonexistent/lom.ini", LOM_DEFAULT_DICTIONARY);
    view.Session().SetSorted(sorted);
    services.ReadSettings(&view);
    view.Create();
    view.resize(400, 600);
    view.Show();
    std::vector<double> totals, processor, gaps;
    int listed = 0;
    for (int i = 0; i < runs; ++i) {
      const Run run = Search(view);
      totals.push_back(run.totalMs);
      processor.push_back(run.processorMs);
      gaps.push_back(run.longestGapMs);
      listed = run.listed;
    }
    std::printf(
        "%-8s  %d matches  whole search %7.1f ms (processor %7.1f ms)  longest gap between rounds %6.1f ms  "
        "(median of %d)\n",
        sorted ? "sorted" : "unsorted", listed, Median(totals), Median(processor), Median(gaps), runs);
  }
  return 0;
}
