// The `*` search of the default dictionary into the window's match list: the
// search core's batches go to a MatchListModel shown in the window's list view
// on the offscreen platform, and in rounds the pending matches are flushed and
// the window's events run, as the window does during a search. A round comes
// after round-ms milliseconds of work, or sooner once largest-round matches
// are pending (0: no limit). Here the search runs on the list's own thread,
// so that the figures are the list's alone.
//
// For a sorted list, an unsorted one, and a sorted one whose every row the
// user selects once half the dictionary is listed, it prints the total time,
// the rounds, and the longest gap: from the end of one round of event
// processing to the end of the next, the longest an input event can wait. The
// longest flush and the longest event processing (the view's layout and
// painting) are shown apart. Each figure is the median of the repetitions.
//
//   build/bin/list_benchmark [round-ms ...] [--largest-round=N] [--repetitions=N]
//   (defaults: 20 30 50, 10000, 3)
#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "search/SearchCore.h"
#include "search/WordStoreBuilder.h"
#include "ui/MatchListModel.h"
#include "ui/RowListView.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

struct Figures {
  double total = 0;
  double rounds = 0;
  double longestGap = 0;
  double longestFlush = 0;
  double longestEvents = 0;
};

struct Case {
  const char* name;
  bool sorted;
  bool selectHalfway;
};

class ListRun : public lom::SearchSink {
 public:
  ListRun(std::shared_ptr<const lom::WordStore> store, lom::MatchListModel& model, lom::RowListView& view)
      : store_(std::move(store)), model_(model), view_(view) {}

  Figures Search(const Case& c, int roundMs, int largestRound) {
    model_.Clear(store_);
    QCoreApplication::processEvents();
    figures_ = Figures();
    sorted_ = c.sorted;
    round_ = std::chrono::milliseconds(roundMs);
    largestRound_ = largestRound;
    selectAt_ = c.selectHalfway ? static_cast<int>(store_->WordCount() / 2) : -1;
    matches_ = pending_ = 0;
    lom::SearchRequest request;
    request.store = store_;
    request.pattern = "*";
    lom::SearchCore core(request);
    const Clock::time_point start = Clock::now();
    lastRound_ = start;
    core.Run(*this, 1);
    Round();
    figures_.total = Milliseconds(Clock::now() - start);
    if (model_.Count() != matches_) {
      std::fprintf(stderr, "the list holds %d rows for %ld matches\n", model_.Count(), matches_);
      std::exit(1);
    }
    return figures_;
  }

  void AddMatches(const lom::WordId* ids, std::size_t count) override {
    model_.Add(ids, count, sorted_);
    matches_ += static_cast<long>(count);
    pending_ += static_cast<int>(count);
    if (Clock::now() - lastRound_ >= round_ || (largestRound_ > 0 && pending_ >= largestRound_)) {
      Round();
      pending_ = 0;
    }
  }

 private:
  void Round() {
    const Clock::time_point flushStart = Clock::now();
    model_.Flush(view_.selectionModel());
    const Clock::time_point eventsStart = Clock::now();
    if (selectAt_ >= 0 && model_.Count() >= selectAt_) {
      view_.selectAll();
      selectAt_ = -1;
    }
    QCoreApplication::processEvents();
    const Clock::time_point end = Clock::now();
    ++figures_.rounds;
    figures_.longestFlush = std::max(figures_.longestFlush, Milliseconds(eventsStart - flushStart));
    figures_.longestEvents = std::max(figures_.longestEvents, Milliseconds(end - eventsStart));
    figures_.longestGap = std::max(figures_.longestGap, Milliseconds(end - lastRound_));
    lastRound_ = end;
  }

  std::shared_ptr<const lom::WordStore> store_;
  lom::MatchListModel& model_;
  lom::RowListView& view_;
  Figures figures_;
  Clock::time_point lastRound_;
  Clock::duration round_{};
  int largestRound_ = 0;
  bool sorted_ = true;
  long matches_ = 0;
  int pending_ = 0;
  int selectAt_ = -1;
};

// The same search with no list at all: what scanning alone costs.
double ScanOnly(const std::shared_ptr<const lom::WordStore>& store) {
  struct Nothing : lom::SearchSink {
    void AddMatches(const lom::WordId*, std::size_t) override {}
  } nothing;
  lom::SearchRequest request;
  request.store = store;
  request.pattern = "*";
  lom::SearchCore core(request);
  const Clock::time_point start = Clock::now();
  core.Run(nothing, 1);
  return Milliseconds(Clock::now() - start);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

Figures Medians(const std::vector<Figures>& runs) {
  auto median = [&](double Figures::*figure) {
    std::vector<double> values;
    for (const Figures& run : runs) values.push_back(run.*figure);
    return Median(values);
  };
  return {median(&Figures::total), median(&Figures::rounds), median(&Figures::longestGap),
          median(&Figures::longestFlush), median(&Figures::longestEvents)};
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);

  std::vector<int> roundLengths;
  int largestRound = 10000;
  int repetitions = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const std::string largestOption = "--largest-round=";
    const std::string repetitionsOption = "--repetitions=";
    if (argument.rfind(largestOption, 0) == 0) {
      largestRound = std::atoi(argument.c_str() + largestOption.size());
    } else if (argument.rfind(repetitionsOption, 0) == 0) {
      repetitions = std::max(1, std::atoi(argument.c_str() + repetitionsOption.size()));
    } else {
      roundLengths.push_back(std::atoi(argument.c_str()));
    }
  }
  if (roundLengths.empty()) roundLengths = {20, 30, 50};

  const lom::DictionaryLoad load = lom::LoadDictionary(LOM_DEFAULT_DICTIONARY);
  if (!load.Loaded()) {
    std::fprintf(stderr, "cannot load the default dictionary %s\n", LOM_DEFAULT_DICTIONARY);
    return 1;
  }
  const std::shared_ptr<const lom::WordStore> store = lom::BuildWordStore(load.dictionary, 2).store;

  lom::MatchListModel model;
  lom::RowListView view;
  view.setSelectionMode(QAbstractItemView::ExtendedSelection);
  view.setModel(&model);
  view.resize(320, 480);
  view.show();
  QCoreApplication::processEvents();

  std::printf("scanning alone: %.1f ms\n", ScanOnly(store));
  std::printf("largest round: %d matches; medians of %d repetitions\n\n", largestRound, repetitions);
  std::printf("%-20s %6s %10s %7s %12s %14s %15s\n", "list", "round", "total", "rounds", "longest gap", "longest flush",
              "longest events");
  ListRun run(store, model, view);
  const Case cases[] = {{"sorted", true, false}, {"unsorted", false, false}, {"sorted, Select All", true, true}};
  for (int roundMs : roundLengths) {
    for (const Case& c : cases) {
      std::vector<Figures> runs;
      for (int i = 0; i < repetitions; ++i) runs.push_back(run.Search(c, roundMs, largestRound));
      const Figures f = Medians(runs);
      std::printf("%-20s %3d ms %7.1f ms %7.0f %9.1f ms %11.1f ms %12.1f ms\n", c.name, roundMs, f.total, f.rounds,
                  f.longestGap, f.longestFlush, f.longestEvents);
    }
  }
  return 0;
}
