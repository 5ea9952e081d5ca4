// The whole program in-process, with long searches interrupted by seeded
// random user actions: Stop, Continue, Escape, Start from the button or the
// pattern box, Copy, Select All, other selections, typing in the pattern box
// and close requests. The searches run on their own threads and wait at a
// gate after each step: the actions arrive while a search is held there,
// between random numbers of steps let through, several in a row at times.
// After every action, at every hold and when a search ends, the view must
// agree with a model of what the user did: the state and the Start button's
// caption, which controls are enabled, the selection, the clipboard, and the
// listed matches against those of searches that ran without interruption.
//
// Each run prints its seed and, when it fails, the actions it took; setting
// LOM_STRESS_SEEDS (a comma-separated list) runs those seeds instead, each
// with sorted and with unsorted matches. The seed draws every decision the
// run takes; which decisions come up can still differ between two runs of a
// seed where the search's threads shared its steps differently.

// The dictionary headers come before any Qt header: they name parameters
// `slots`, which Qt defines as a keyword macro.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "resources/MainMenu.h"
#include "search/MatchOrder.h"
#include "search/WorkerThreads.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsUpdate.h"
#include "tests/services/FakeDesktop.h"
#include "tests/support/TestDictionaries.h"
#include "tests/ui/SearchGate.h"
#include "tests/ui/SearchWait.h"
#include "tests/ui/TemporaryCache.h"
#include "tests/ui/TestProgram.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/MatchListModel.h"
#include "ui/MatchListView.h"
#include "ui/SearchView.h"

namespace lom {
namespace {

// Distinct random words of 5 to 8 letters from ten letters: a search of
// every length takes about a hundred steps of 1024 words. `*` lists all of
// them, `*e*` half of them, and the other patterns thousands or none. No
// word is there twice, so any match listed twice is the search's doing.
constexpr int kWordCount = 95000;
constexpr char kLetters[] = "aeilnorstu";

std::vector<std::string> StressWords() {
  std::mt19937 generator(20240611u);  // every run searches the same dictionary
  std::uniform_int_distribution<int> length(5, 8);
  std::uniform_int_distribution<int> letter(0, 9);
  std::set<std::string> seen;
  std::vector<std::string> words;
  while (static_cast<int>(words.size()) < kWordCount) {
    std::string word(static_cast<std::size_t>(length(generator)), ' ');
    for (char& c : word) c = kLetters[letter(generator)];
    if (seen.insert(word).second) words.push_back(word);
  }
  return words;
}

// The patterns the user types, the long searches more often. Typing one
// stops at any of its prefixes at times, so every prefix is searched for
// too; the prefixes of `*(e)` with an open bracket do not compile.
const char* const kTargets[] = {"*", "*e*", "*", "*e*", "s*", "?a*", "......", "*(e)"};
// Searches that list many matches.
const char* const kLongSearches[] = {"*", "*e*"};

bool Compiles(const std::string& text) {
  return std::count(text.begin(), text.end(), '(') == std::count(text.begin(), text.end(), ')');
}

// What the test's patterns mean, worked out without the pattern compiler:
// `?` and `.` stand for one letter, `*` for any run of letters, a letter in
// brackets for itself.
bool GlobMatches(std::string_view pattern, std::string_view word) {
  std::string p;
  for (char c : pattern) {
    if (c != '(' && c != ')') p += c;
  }
  // can[j]: the pattern so far matches the first j letters of the word.
  std::vector<char> can(word.size() + 1, 0);
  can[0] = 1;
  for (char c : p) {
    std::vector<char> next(word.size() + 1, 0);
    for (std::size_t j = 0; j <= word.size(); ++j) {
      if (c == '*') {
        next[j] = can[j] || (j > 0 && next[j - 1]);
      } else if (j > 0 && can[j - 1]) {
        next[j] = c == '?' || c == '.' || c == word[j - 1];
      }
    }
    can.swap(next);
  }
  return can[word.size()] != 0;
}

// The matches of one pattern, from a search run without interruption.
struct Reference {
  std::vector<std::string> unsorted;  // dictionary order
  std::vector<std::string> sorted;    // alphabetical order
  const std::vector<std::string>& In(bool sortedList) const { return sortedList ? sorted : unsorted; }
};

std::map<std::string, Reference> g_references;  // by pattern text, for every prefix that compiles
QString g_dictionary;                           // written once, copied into every program directory

// Live results off: a search that started by itself would be none of the
// user's doing.
QByteArray SortedSettings(bool sorted) {
  return sorted ? "[View]\nLiveResults=0\nSorted=1\n" : "[View]\nLiveResults=0\nSorted=0\n";
}

// The whole program, listing its matches sorted or in dictionary order.
class Program : public test::TestProgram {
 public:
  explicit Program(bool sorted) : TestProgram(g_dictionary, SortedSettings(sorted)) {}
};

std::vector<std::string> Listed(SearchView& view) {
  MatchListModel& matches = view.Matches();
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(matches.Count()));
  for (int row = 0; row < matches.Count(); ++row) texts.push_back(matches.Text(row));
  return texts;
}

const char* StateName(SearchState state) {
  switch (state) {
    case SearchState::NotReady: return "NotReady";
    case SearchState::Ready: return "Ready";
    case SearchState::Searching: return "Searching";
    case SearchState::Stopped: return "Stopped";
    case SearchState::Closing: return "Closing";
  }
  return "?";
}

const char* CaptionFor(SearchState state) {
  switch (state) {
    case SearchState::Searching: return kStopCaption;
    case SearchState::Stopped:
    case SearchState::Closing: return kContinueCaption;
    default: return kStartCaption;
  }
}

// The seeded actions QTest sends keys with: a key the receiver declines is
// what several of them test, so QTest's warning about it is no news.
QtMessageHandler g_previousHandler = nullptr;
void QuietDeclinedKeys(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("Keyboard event not accepted by receiving widget"))) return;
  g_previousHandler(type, context, message);
}

// What the runs did, over all seeds: a run that never reached one of these
// would have tested nothing there.
struct Coverage {
  int actions = 0;
  int severalAtOneHold = 0;
  int stops = 0;
  int completions = 0;
  int completionsAfterStopAndContinue = 0;
  int completionsAfterEditWhileStopped = 0;
  int actionsAfterACloseRequest = 0;
  int closesDuringASearch = 0;
  int closesWhileIdle = 0;
  int copies = 0;
};
Coverage g_coverage;

// One seeded run of the program, from its start to its close.
//
// Every search of the run waits at a gate after each of its steps. The run
// goes from hold to hold: at each, the view is checked against the model,
// and then the user either lets the search go on for a random number of
// steps, or acts (once, or several times in a row); between holds the event
// loop runs until every step let through has passed and the search is held
// again, or its run has ended. The test's model of the view changes with
// each action, as the user expects it to, and Sync compares the view with
// it. A search stopped while its workers are held still has its run to end:
// before Continue, a new search or an edit, the run is let end.
class StressRun {
 public:
  StressRun(Program& program, unsigned seed, bool sorted)
      : program_(program), view_(program.View()), frame_(program.Frame()), random_(seed), sorted_(sorted) {
    actionsLeft_ = 30 + Below(30);
    QObject::connect(&frame_, &MainWindow::Closed, &context_, [this] {
      ++closedSignals_;
      Trace("frame closed");
    });
    // Taken by the search of every pattern typed from now on.
    view_.Session().SetStepHook(gate_.Hook());
  }

  // Runs until the frame has closed; the failure, or "".
  std::string Run() {
    while (failure_.empty() && closedSignals_ == 0) {
      if (!Settle()) break;
      ++holds_;
      Sync(RunGoing() ? "at a hold" : "with no run going");
      if (!failure_.empty()) break;
      if (actionsLeft_ == 0) {
        Ending();
        break;
      }
      if (RunGoing() && state_ == SearchState::Searching && Chance(50)) {
        LetSteps();
        continue;
      }
      // One action, or at times several with no step between them.
      const int count = Chance(70) ? 1 : 2 + Below(2);
      if (count > 1) ++g_coverage.severalAtOneHold;
      for (int i = 0; i < count && actionsLeft_ > 0 && failure_.empty() && closedSignals_ == 0; ++i) {
        --actionsLeft_;
        Act();
        if (closeRequested_) break;
      }
    }
    AfterTheEnd();
    return failure_;
  }

  void Report(unsigned seed) const {
    qInfo("seed %u (%s): %d actions, %d holds, %d steps, %d searches started, %d completed, closed %s", seed,
          sorted_ ? "sorted" : "unsorted", actions_, holds_, gate_.Passed(), searchesStarted_, completions_,
          closeDuringSearch_ ? "during a search" : "while idle");
  }

 private:
  // ---- the random generator
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool Chance(int percent) { return Below(100) < percent; }

  // ---- the search's steps

  bool RunGoing() const { return test::SearchRunGoing(view_); }
  bool RunEnded() { return !RunGoing() && !view_.Matches().HasPending(); }

  // Runs the event loop until every step let through has passed and the
  // gate holds the search again, with what it found listed; or until its run
  // has ended. A run that ended before it took every step let through leaves
  // none to the next.
  bool Settle() {
    const bool settled = QTest::qWaitFor(
        [this] {
          if (RunEnded()) return true;
          if (gate_.Passed() < letUntil_ || !gate_.Holding()) return false;
          // A worker posts what its step found before it waits at the gate.
          QCoreApplication::sendPostedEvents();
          return !view_.Matches().HasPending();
        },
        60000);
    if (!settled) {
      Fail("the search neither came to the gate nor ended within a minute");
      return false;
    }
    if (RunEnded()) gate_.Withdraw();
    return true;
  }

  // The user lets the search run for a while.
  void LetSteps() {
    const int steps = 1 + Below(24);
    Trace("let " + std::to_string(steps) + " steps through");
    letUntil_ = gate_.Passed() + steps;
    gate_.Let(steps);
  }

  // Lets the run go to its end: a stopped one ends within a step of each of
  // its workers.
  void FinishRun(const std::string& why) {
    if (!RunGoing()) return;
    Trace("the run is let end (" + why + ")");
    const int passedBefore = gate_.Passed();
    gate_.Let(1 << 20);
    if (!QTest::qWaitFor([this] { return RunEnded() || closedSignals_ != 0; }, 60000)) {
      Fail("the search's run did not end within a minute once let go (" + why + ")");
      return;
    }
    gate_.Withdraw();
    letUntil_ = gate_.Passed();
    if (state_ != SearchState::Searching && state_ != SearchState::Ready) {
      const int steps = gate_.Passed() - passedBefore;
      if (steps > CoreCount()) {
        Fail("the stopped search went on for " + std::to_string(steps) + " steps on " + std::to_string(CoreCount()) +
             " threads (" + why + ")");
      }
    }
  }

  // ---- the model and its checks

  // The text of the list's reference rows: which pattern's matches the list holds.
  const std::vector<std::string>* ListedReference() const {
    if (!searched_) return nullptr;
    return &g_references.at(listedPattern_).In(sorted_);
  }

  void Fail(const std::string& what) {
    if (!failure_.empty()) return;
    failure_ = what + "\nactions (hold, state before):\n";
    for (const std::string& line : trace_) failure_ += "  " + line + "\n";
  }

  void Trace(const std::string& what) {
    trace_.push_back("h" + std::to_string(holds_) + " [" + StateName(view_.Session().State()) + "] " + what);
  }

  void Sync(const std::string& where) {
    if (!failure_.empty()) return;
    const SearchState observed = view_.Session().State();
    if (state_ == SearchState::Searching && observed == SearchState::Ready) {
      state_ = SearchState::Ready;
      Completed(where);
      if (!failure_.empty()) return;
    }
    if (state_ == SearchState::Searching && observed == SearchState::Stopped && !RunGoing()) {
      const std::vector<std::string>* reference = ListedReference();
      Fail("the search of '" + listedPattern_ + "' ended stopped though nobody stopped it, with " +
           std::to_string(view_.Matches().Count()) + " of " + std::to_string(reference ? reference->size() : 0) +
           " matches listed" + (stoppedThisSearch_ ? " after a Stop and Continue" : "") + " (" + where + ")");
      return;
    }
    if (observed != state_) {
      Fail(std::string("state ") + StateName(observed) + ", expected " + StateName(state_) + " (" + where + ")");
      return;
    }
    CheckControls(where);
    CheckList(where);
    CheckSelection(where);
  }

  // Start works in every state but NotReady, save on an empty pattern, which
  // would list the whole dictionary.
  bool Startable() const {
    return state_ != SearchState::NotReady && !(state_ == SearchState::Ready && view_.Session().Pattern().empty());
  }

  void CheckControls(const std::string& where) {
    if (!failure_.empty()) return;
    const QString caption = view_.StartButton()->text();
    if (caption != QString::fromUtf8(CaptionFor(state_))) {
      Fail("the Start button reads " + caption.toStdString() + " in state " + StateName(state_) + " (" + where + ")");
    } else if (view_.StartButton()->isEnabled() != Startable()) {
      Fail(std::string("the Start button is ") + (view_.StartButton()->isEnabled() ? "enabled" : "disabled") +
           " in state " + StateName(state_) + " (" + where + ")");
    } else if (view_.PatternBox()->isEnabled() != (state_ != SearchState::Searching)) {
      Fail(std::string("the pattern box is ") + (view_.PatternBox()->isEnabled() ? "enabled" : "disabled") +
           " in state " + StateName(state_) + " (" + where + ")");
    } else if (view_.PatternBox()->currentText().toStdString() != typed_ || view_.Session().Pattern() != typed_) {
      Fail("the pattern box shows '" + view_.PatternBox()->currentText().toStdString() + "' and the search has '" +
           view_.Session().Pattern() + "', typed was '" + typed_ + "' (" + where + ")");
    } else if (view_.ControlWidget(view::kCopyButton)->isEnabled() != (selectedCount_ > 0) ||
               view_.ControlWidget(view::kLookupButton)->isEnabled() != (selectedCount_ == 1)) {
      Fail(std::string("the Copy button is ") +
           (view_.ControlWidget(view::kCopyButton)->isEnabled() ? "enabled" : "disabled") + " and the Lookup button " +
           (view_.ControlWidget(view::kLookupButton)->isEnabled() ? "enabled" : "disabled") + " with " +
           std::to_string(selectedCount_) + " matches selected (" + where + ")");
    } else if (!RunGoing() && view_.Matches().HasPending()) {
      Fail(std::string("matches wait unlisted with no run going, in state ") + StateName(state_) + " (" + where + ")");
    }
  }

  // The listed matches against the reference of their search: unsorted, its
  // first rows in order; sorted, some of its rows in its order; within one
  // search, never fewer than at the last check; and none new once the run
  // has ended or a close was requested.
  void CheckList(const std::string& where) {
    if (!failure_.empty()) return;
    const std::vector<std::string> listed = Listed(view_);
    const std::vector<std::string>* reference = ListedReference();
    if (!reference) {
      if (!listed.empty()) Fail(std::to_string(listed.size()) + " matches listed before any search (" + where + ")");
      return;
    }
    rowReference_.assign(listed.size(), 0);
    std::vector<char> present(reference->size(), 0);
    std::size_t next = 0;
    for (std::size_t row = 0; row < listed.size(); ++row) {
      std::size_t at = next;
      if (sorted_) {
        while (at < reference->size() && (*reference)[at] != listed[row]) ++at;
      } else if (at < reference->size() && (*reference)[at] != listed[row]) {
        at = reference->size();
      }
      if (at >= reference->size()) {
        Fail(DescribeMisfit(listed, row, *reference, where));
        return;
      }
      rowReference_[row] = at;
      present[at] = 1;
      next = at + 1;
    }
    // Only a run of the search lists matches (a stopped one, for the steps
    // under way when it was stopped); none after a close request.
    if (!RunGoing() || state_ == SearchState::Closing) {
      if (idleCount_ < 0) idleCount_ = static_cast<int>(listed.size());
      if (static_cast<int>(listed.size()) != idleCount_) {
        Fail(std::to_string(static_cast<int>(listed.size()) - idleCount_) + " matches were listed in state " +
             StateName(state_) + (RunGoing() ? " after the close request" : " with no run going") + " (" + where + ")");
        return;
      }
    } else {
      idleCount_ = -1;
    }
    if (checkedSerial_ == searchSerial_) {
      for (std::size_t i = 0; i < present.size() && i < present_.size(); ++i) {
        if (present_[i] && !present[i]) {
          Fail("'" + (*reference)[i] + "' was listed and is gone (" + where + ")");
          return;
        }
      }
    }
    checkedSerial_ = searchSerial_;
    present_.swap(present);
  }

  std::string DescribeMisfit(const std::vector<std::string>& listed, std::size_t row,
                             const std::vector<std::string>& reference, const std::string& where) const {
    const std::string& text = listed[row];
    std::string what = "row " + std::to_string(row) + " '" + text + "' of the matches of '" + listedPattern_ + "': ";
    const auto first = std::find(listed.begin(), listed.end(), text);
    if (first != listed.begin() + static_cast<std::ptrdiff_t>(row)) {
      what += "listed twice (first at row " + std::to_string(first - listed.begin()) + ")";
    } else if (std::find(reference.begin(), reference.end(), text) == reference.end()) {
      what += "not a match of the pattern";
    } else if (sorted_) {
      what += "out of order after '" + (row > 0 ? listed[row - 1] : std::string()) + "'";
    } else {
      what += "the search lists '" + reference[row] + "' there";
    }
    return what + " (" + where + ")";
  }

  void Completed(const std::string& where) {
    ++completions_;
    ++g_coverage.completions;
    const std::vector<std::string>* reference = ListedReference();
    const std::vector<std::string> listed = Listed(view_);
    std::string how = "a completed search";
    if (stoppedThisSearch_) how += " (stopped and continued)";
    if (restartedAfterEdit_) how += " (started over after an edit while stopped)";
    Trace(how + " lists " + std::to_string(listed.size()));
    if (!reference) {
      Fail(how + " with no search started (" + where + ")");
      return;
    }
    if (listed != *reference) {
      std::size_t row = 0;
      while (row < listed.size() && row < reference->size() && listed[row] == (*reference)[row]) ++row;
      Fail(how + " of '" + listedPattern_ + "' lists " + std::to_string(listed.size()) + " matches, " +
           std::to_string(reference->size()) + " expected; they differ first at row " + std::to_string(row) + ": '" +
           (row < listed.size() ? listed[row] : std::string("(none)")) + "' for '" +
           (row < reference->size() ? (*reference)[row] : std::string("(none)")) + "' (" + where + ")");
      return;
    }
    completedTyped_ = listedPattern_ == typed_;
    if (stoppedThisSearch_) ++g_coverage.completionsAfterStopAndContinue;
    if (restartedAfterEdit_) ++g_coverage.completionsAfterEditWhileStopped;
  }

  // The selection holds exactly the matches the user selected, wherever new
  // matches have pushed them.
  void CheckSelection(const std::string& where) {
    if (!failure_.empty()) return;
    const std::vector<int> rows = view_.SelectedIndexes();
    if (std::adjacent_find(rows.begin(), rows.end()) != rows.end()) {
      Fail("the selection holds a row twice (" + where + ")");
      return;
    }
    int count = 0;
    for (int row : rows) {
      if (row < 0 || static_cast<std::size_t>(row) >= rowReference_.size()) {
        Fail("row " + std::to_string(row) + " is selected and not listed (" + where + ")");
        return;
      }
      if (!IsSelected(rowReference_[static_cast<std::size_t>(row)])) {
        Fail("'" + view_.Matches().Text(row) + "' is selected and the user never selected it (" + where + ")");
        return;
      }
      ++count;
    }
    if (count != selectedCount_) {
      Fail(std::to_string(count) + " matches are selected, the user selected " + std::to_string(selectedCount_) + " (" +
           where + ")");
    }
  }

  bool IsSelected(std::size_t referenceRow) const { return referenceRow < selected_.size() && selected_[referenceRow]; }

  // Marks the listed rows as what the user selected.
  void ExpectSelected(const std::vector<int>& rows) {
    const std::vector<std::string>* reference = ListedReference();
    selected_.assign(reference ? reference->size() : 0, 0);
    selectedCount_ = 0;
    for (int row : rows) {
      char& mark = selected_.at(rowReference_.at(static_cast<std::size_t>(row)));
      if (!mark) ++selectedCount_;
      mark = 1;
    }
  }

  // ---- the actions

  enum class Action { Click, Enter, Escape, Copy, SelectAll, Select, Type, Close };
  static constexpr int kActionCount = 8;

  Action Choose() {
    // Weights by action, in the order of Action.
    int weights[kActionCount] = {};
    switch (state_) {
      case SearchState::Searching:
        weights[int(Action::Click)] = 3;
        weights[int(Action::Escape)] = 2;
        weights[int(Action::Type)] = 1;
        break;
      case SearchState::Stopped:
        weights[int(Action::Click)] = 9;
        weights[int(Action::Enter)] = 2;
        weights[int(Action::Type)] = 5;
        weights[int(Action::Escape)] = 1;
        break;
      case SearchState::Ready:
        // The user types a pattern before searching, and mostly a new one
        // once its search has shown all its matches.
        weights[int(Action::Click)] = completedTyped_ ? 3 : 10;
        weights[int(Action::Enter)] = completedTyped_ ? 1 : 3;
        weights[int(Action::Type)] = completedTyped_ || actions_ == 1 ? 12 : 3;
        weights[int(Action::Escape)] = 1;
        break;
      default:
        weights[int(Action::Click)] = 1;
        weights[int(Action::Enter)] = 1;
        weights[int(Action::Type)] = 5;
        break;
    }
    weights[int(Action::Copy)] = 3;
    weights[int(Action::SelectAll)] = 2;
    weights[int(Action::Select)] = 4;
    // A close ends the run: it comes at the end, and now and then before.
    weights[int(Action::Close)] = actions_ > 10 && Chance(1) ? 100 : 0;
    // The user cannot put the cursor into a disabled box.
    if (state_ == SearchState::Searching) weights[int(Action::Enter)] = 0;
    int total = 0;
    for (int weight : weights) total += weight;
    int pick = Below(total);
    for (int action = 0; action < kActionCount; ++action) {
      if (pick < weights[action]) return static_cast<Action>(action);
      pick -= weights[action];
    }
    return Action::Click;
  }

  void Act() {
    ++actions_;
    ++g_coverage.actions;
    switch (Choose()) {
      case Action::Click: ClickStart(); break;
      case Action::Enter: Click("Enter in the pattern box", [this] { PressEnter(); }); break;
      case Action::Escape: Escape(); break;
      case Action::Copy: Copy(); break;
      case Action::SelectAll: SelectAll(); break;
      case Action::Select: Select(); break;
      case Action::Type: Type(); break;
      case Action::Close: Close("a close request"); break;
    }
  }

  // The Start button by one of the ways the user has.
  void ClickStart() {
    const int way = Below(3);
    if (way == 0) return Click("Start button clicked", [this] { view_.StartButton()->click(); });
    if (way == 1)
      return Click("Space on the Start button", [this] { QTest::keyClick(view_.StartButton(), Qt::Key_Space); });
    // A mouse press takes the focus to the button before the click.
    Click("Start button clicked with the mouse", [this] {
      view_.StartButton()->setFocus(Qt::MouseFocusReason);
      view_.StartButton()->click();
    });
  }

  // Keys for the pattern box go to the combo box, which has the focus and
  // hands them to its line edit.
  void PressEnter() {
    view_.PatternBox()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(view_.PatternBox(), Qt::Key_Return);
  }

  // The Start button, or what presses it: Start, Stop or Continue by the
  // state. A search started or continued is held at the gate after its
  // first steps.
  void Click(const std::string& what, const std::function<void()>& press) {
    // A stopped run still held at the gate ends before Continue or a new
    // search, which wait for it.
    if (state_ == SearchState::Stopped || state_ == SearchState::Ready) FinishRun("before: " + what);
    if (!failure_.empty()) return;
    Trace(what);
    const SearchState before = state_;
    switch (before) {
      case SearchState::Searching:
        state_ = SearchState::Stopped;
        stoppedThisSearch_ = true;
        ++g_coverage.stops;
        break;
      case SearchState::Stopped: state_ = SearchState::Searching; break;
      case SearchState::Ready:
        state_ = SearchState::Searching;
        listedPattern_ = typed_;
        searched_ = true;
        ++searchSerial_;
        ++searchesStarted_;
        selected_.clear();
        selectedCount_ = 0;
        rowReference_.clear();
        stoppedThisSearch_ = false;
        restartedAfterEdit_ = editedWhileStopped_;
        editedWhileStopped_ = false;
        break;
      default:  // not ready, or closing: nothing starts
        break;
    }
    if (state_ == SearchState::Searching) {
      idleCount_ = -1;
      letUntil_ = gate_.Passed();
    }
    press();
    Sync("after: " + what);
  }

  void Escape() {
    const bool onList = Chance(50);
    Trace(onList ? "Escape in the match list" : "Escape on the view");
    if (state_ == SearchState::Searching) {
      state_ = SearchState::Stopped;
      stoppedThisSearch_ = true;
      ++g_coverage.stops;
    }
    QTest::keyClick(onList ? static_cast<QWidget*>(view_.MatchListView()) : &view_, Qt::Key_Escape);
    Sync("after Escape");
  }

  void Copy() {
    const bool key = Chance(50);
    Trace(key ? "Ctrl+C in the match list" : "Copy button clicked");
    const std::string before = "(the clipboard before)";
    program_.desktop.clipboard = before;
    std::string expected;
    for (std::size_t row = 0; row < rowReference_.size(); ++row) {
      if (IsSelected(rowReference_[row])) expected += view_.Matches().Text(static_cast<int>(row)) + "\n";
    }
    if (expected.empty()) expected = before;  // with nothing selected, nothing is copied
    if (key) {
      QTest::keyClick(view_.MatchListView(), Qt::Key_C, Qt::ControlModifier);
    } else {
      static_cast<QPushButton*>(view_.ControlWidget(view::kCopyButton))->click();
    }
    ++g_coverage.copies;
    if (program_.desktop.clipboard != expected) {
      Fail("the clipboard holds " + std::to_string(program_.desktop.clipboard.size()) + " bytes beginning '" +
           program_.desktop.clipboard.substr(0, 40) + "', " + std::to_string(expected.size()) +
           " expected beginning '" + expected.substr(0, 40) + "'");
      return;
    }
    Sync("after Copy");
  }

  void SelectAll() {
    const bool menu = Chance(50);
    Trace(menu ? "Select All from the menu" : "Ctrl+A in the match list");
    if (menu) {
      frame_.CommandAction(command::kSelectAll)->trigger();
    } else {
      QTest::keyClick(view_.MatchListView(), Qt::Key_A, Qt::ControlModifier);
    }
    // Every match listed now, and only those.
    CheckList("after Select All");
    if (!failure_.empty()) return;
    std::vector<int> all(rowReference_.size());
    for (std::size_t row = 0; row < all.size(); ++row) all[row] = static_cast<int>(row);
    ExpectSelected(all);
    Sync("after Select All");
  }

  void Select() {
    // How many rows are listed depends on how the search's threads shared
    // its steps: the rows are drawn from a generator of their own, so that
    // the run's other draws stay as the seed has them.
    std::mt19937 rowRandom(static_cast<unsigned>(random_()));
    auto below = [&rowRandom](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rowRandom); };
    const int count = view_.Matches().Count();
    QItemSelection selection;
    std::vector<int> rows;
    const bool some = Chance(85);
    if (count > 0 && some) {
      const int ranges = 1 + below(3);
      for (int r = 0; r < ranges; ++r) {
        const int first = below(count);
        const int last = std::min(count - 1, first + (below(2) == 0 ? 0 : below(200)));
        selection.merge(QItemSelection(view_.Matches().index(first), view_.Matches().index(last)),
                        QItemSelectionModel::Select);
        for (int row = first; row <= last; ++row) rows.push_back(row);
      }
    }
    // Clicks in the list take the focus there.
    const bool mouse = Chance(50);
    Trace("select " + std::to_string(selection.size()) + " ranges of " + std::to_string(count) + " rows" +
          (mouse ? " with the mouse" : ""));
    if (mouse) view_.MatchListView()->setFocus(Qt::MouseFocusReason);
    view_.MatchListView()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    ExpectSelected(rows);
    Sync("after changing the selection");
  }

  void Type() {
    QComboBox* box = view_.PatternBox();
    if (!box->isEnabled()) {
      // Keys at a disabled box change nothing.
      Trace("typing into the disabled pattern box");
      QTest::keyClicks(box, QStringLiteral("s*"));
      Sync("after typing into the disabled pattern box");
      return;
    }
    std::string text;
    do {
      const std::string target = kTargets[Below(static_cast<int>(std::size(kTargets)))];
      text =
          Chance(70) ? target : target.substr(0, static_cast<std::size_t>(1 + Below(static_cast<int>(target.size()))));
    } while (text == typed_);
    TypePattern(text);
  }

  // Replaces the pattern box's text, which must change, by `text`.
  void TypePattern(const std::string& text) {
    // An edit gives up a stopped search: its run ends first.
    if (state_ != SearchState::Closing) FinishRun("before typing");
    if (!failure_.empty()) return;
    QComboBox* box = view_.PatternBox();
    Trace("type '" + text + "' over '" + typed_ + "'");
    if (state_ == SearchState::Stopped) editedWhileStopped_ = true;
    completedTyped_ = false;
    if (state_ != SearchState::Closing) state_ = Compiles(text) ? SearchState::Ready : SearchState::NotReady;
    typed_ = text;
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::fromStdString(text));
    Sync("after typing");
  }

  // A close request by one of the ways the user has. During a search the
  // frame refuses, and closes once the search's run has ended, within a
  // step of each of its threads; otherwise it closes at once. Actions that
  // come before the run's end change nothing, but a second request, which
  // closes the frame at once.
  void Close(const std::string& why) {
    const int way = Below(3);
    const char* const ways[] = {"close box", "Exit command", "frame closed"};
    Trace(std::string(ways[way]) + " (" + why + ")");
    const bool searching = state_ == SearchState::Searching;
    if (!closeRequested_) countAtRequest_ = view_.Matches().Count();
    closeRequested_ = true;
    if (searching) {
      state_ = SearchState::Closing;
      closeDuringSearch_ = true;
      idleCount_ = countAtRequest_;
    }
    if (way == 0) {
      frame_.windowHandle()->close();
    } else if (way == 1) {
      frame_.CommandAction(command::kExit)->trigger();
    } else {
      frame_.close();
    }
    if (!searching) {
      ++g_coverage.closesWhileIdle;
      if (closedSignals_ == 0 || frame_.isVisible()) Fail("the frame did not close with no search running");
      return;
    }
    ++g_coverage.closesDuringASearch;
    if (closedSignals_ != 0 || !frame_.isVisible()) {
      Fail("the frame closed under a running search");
      return;
    }
    Sync("after the close request");
    for (int late = Below(3); late > 0 && failure_.empty() && closedSignals_ == 0; --late) ActAfterCloseRequest();
    if (failure_.empty() && closedSignals_ == 0) {
      FinishRun("after the close request");
      if (failure_.empty() && closedSignals_ == 0) Fail("the frame stayed open after the search's run had ended");
    }
  }

  // What the user does once the search has taken a close request, before
  // its run has ended: none of it may start, stop or continue anything, and
  // a second close request closes the frame at once.
  void ActAfterCloseRequest() {
    ++g_coverage.actionsAfterACloseRequest;
    switch (Below(5)) {
      case 0: Click("Start button clicked", [this] { view_.StartButton()->click(); }); break;
      case 1: Click("Enter in the pattern box", [this] { PressEnter(); }); break;
      case 2: Escape(); break;
      case 3: Type(); break;
      default: Close("once more"); break;
    }
    if (view_.Matches().Count() != countAtRequest_) Fail("matches were listed after the close request");
  }

  // When the actions are used up: a long search, and either a close request
  // after a few holds, or a Stop at its first hold followed by a Continue or
  // by an edit and a Start, each search to its end, and a close.
  void Ending() {
    Trace("ending");
    const char* const* longSearch = std::find(std::begin(kLongSearches), std::end(kLongSearches), typed_);
    if (state_ != SearchState::Ready || longSearch == std::end(kLongSearches)) TypePattern(OtherLongSearch());
    if (!failure_.empty()) return;
    auto start = [this] { view_.StartButton()->click(); };
    if (Chance(50)) {
      const int lets = Below(4);
      Trace("a close request is due after " + std::to_string(lets) + " lets of steps");
      Click("Start button clicked", start);
      for (int i = 0; i < lets && failure_.empty() && RunGoing(); ++i) {
        LetSteps();
        if (!Settle()) return;
        Sync("at a hold");
      }
      if (failure_.empty()) Close("the ending");
      return;
    }
    Click("Start button clicked", start);
    if (!Settle()) return;
    if (failure_.empty() && state_ == SearchState::Searching) {
      Click("Start button clicked (Stop)", [this] { view_.StartButton()->click(); });
    }
    if (failure_.empty() && state_ == SearchState::Stopped) {
      if (Chance(50)) TypePattern(OtherLongSearch());
      Click("Start button clicked", start);
    }
    if (!failure_.empty()) return;
    FinishRun("to the search's end");
    Sync("at the end of the search");
    if (failure_.empty()) Close("the ending");
  }

  std::string OtherLongSearch() const { return typed_ == kLongSearches[0] ? kLongSearches[1] : kLongSearches[0]; }

  // Once the frame has closed: it closed once, wrote its placement, and
  // took no match after a close request during a search.
  void AfterTheEnd() {
    if (!failure_.empty()) return;
    if (closedSignals_ == 0 || frame_.isVisible()) return Fail("the run ended with the frame open");
    if (closedSignals_ != 1) return Fail("the frame closed " + std::to_string(closedSignals_) + " times");
    const Placement written = program_.Written();
    const Placement restored = frame_.RestoredPlacement();
    if (written.width <= 0 || written.x != restored.x || written.y != restored.y || written.width != restored.width ||
        written.height != restored.height) {
      return Fail("the placement written is " + std::to_string(written.x) + "," + std::to_string(written.y) + " " +
                  std::to_string(written.width) + "x" + std::to_string(written.height));
    }
    if (closeDuringSearch_) {
      if (view_.Session().State() != SearchState::Closing) {
        return Fail(std::string("the search closed in state ") + StateName(view_.Session().State()));
      }
      if (view_.Matches().Count() != countAtRequest_ || view_.Matches().HasPending()) {
        return Fail(std::to_string(view_.Matches().Count() - countAtRequest_) +
                    " matches were listed after the close request");
      }
    }
    if (!program_.desktop.boxes.empty()) Fail("a message box came up: " + program_.desktop.boxes.front().text);
  }

  Program& program_;
  SearchView& view_;
  MainWindow& frame_;
  std::mt19937 random_;
  const bool sorted_;
  QObject context_;  // the connection to the frame ends with the run
  // Declared after the view's program: the gate opens when the run goes,
  // before the program's view waits for its search's run to end.
  test::SearchGate gate_;
  int letUntil_ = 0;  // the gate's passes the steps let through reach

  // The actions.
  int actionsLeft_ = 0;

  // The model.
  SearchState state_ = SearchState::Ready;  // the empty pattern compiles
  std::string typed_;
  bool searched_ = false;
  std::string listedPattern_;  // the pattern of the search whose matches are listed
  int searchSerial_ = 0;
  int checkedSerial_ = -1;
  std::vector<char> present_;              // the reference rows listed at the last check
  int idleCount_ = -1;                     // the matches listed since no run goes, or since a close request
  std::vector<std::size_t> rowReference_;  // the reference row of every listed row
  std::vector<char> selected_;             // the reference rows the user selected
  int selectedCount_ = 0;
  bool stoppedThisSearch_ = false;
  bool completedTyped_ = true;  // the empty pattern finds nothing
  bool editedWhileStopped_ = false;
  bool restartedAfterEdit_ = false;
  bool closeRequested_ = false;
  bool closeDuringSearch_ = false;
  int countAtRequest_ = 0;
  int closedSignals_ = 0;

  // What happened.
  int holds_ = 0;
  int actions_ = 0;
  int searchesStarted_ = 0;
  int completions_ = 0;
  std::vector<std::string> trace_;
  std::string failure_;
};

std::vector<unsigned> Seeds() {
  std::vector<unsigned> seeds;
  const QByteArray given = qgetenv("LOM_STRESS_SEEDS");
  for (const QByteArray& part : given.split(',')) {
    bool ok = false;
    const unsigned seed = part.trimmed().toUInt(&ok);
    if (ok) seeds.push_back(seed);
  }
  if (seeds.empty()) seeds = {7, 1931, 40213, 65537, 271828, 314159, 8675309, 1234567, 99991, 424242, 5550123, 777};
  return seeds;
}

}  // namespace

class StressTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void enterInThePatternBoxStartsOneSearch();
  void leavingThePatternBoxKeepsAStoppedSearch();
  void cleanupTestCase();
  void randomActionsDuringLongSearches_data();
  void randomActionsDuringLongSearches();
  void theRunsReachedEveryKindOfInterruption();
};

// The references: every pattern the runs can type, searched to its end in
// the program as the user does it, and checked against the dictionary's
// words filtered without the pattern compiler.
void StressTest::initTestCase() {
  QVERIFY(test::UseTemporaryCacheFolder());
  g_previousHandler = qInstallMessageHandler(QuietDeclinedKeys);
  g_dictionary = QString::fromStdString(test::WriteTestDictionary(StressWords()));
  QVERIFY(!g_dictionary.isEmpty());

  std::set<std::string> patterns = {""};  // the pattern box starts empty
  for (const char* target : kTargets) {
    for (std::size_t n = 1; n <= std::string_view(target).size(); ++n) {
      const std::string prefix(target, n);
      if (Compiles(prefix)) patterns.insert(prefix);
    }
  }
  for (bool sorted : {false, true}) {
    Program program(sorted);
    QVERIFY(program.Ready());
    program.Start();
    SearchView& view = program.View();
    std::vector<std::string> dictionaryOrder;
    const test::DictionaryWords words = test::ReadDictionaryWords(g_dictionary.toStdString());
    QVERIFY2(words.error.empty(), words.error.c_str());
    for (const std::vector<std::string>& block : words.byLength) {
      dictionaryOrder.insert(dictionaryOrder.end(), block.begin(), block.end());
    }
    QCOMPARE(static_cast<int>(dictionaryOrder.size()), kWordCount);
    for (const std::string& pattern : patterns) {
      view.PatternBox()->setEditText(QString::fromStdString(pattern));
      QCOMPARE(view.Session().State(), SearchState::Ready);
      view.StartButton()->click();
      QVERIFY(test::WaitForSearch(view));
      QCOMPARE(view.Session().State(), SearchState::Ready);
      std::vector<std::string> expected;
      for (const std::string& word : dictionaryOrder) {
        if (GlobMatches(pattern, word)) expected.push_back(word);
      }
      if (sorted) std::stable_sort(expected.begin(), expected.end(), MatchLess());
      const std::vector<std::string> listed = Listed(view);
      QVERIFY2(listed == expected, qPrintable(QStringLiteral("'%1' %2: %3 listed, %4 expected")
                                                  .arg(QString::fromStdString(pattern))
                                                  .arg(sorted ? "sorted" : "unsorted")
                                                  .arg(listed.size())
                                                  .arg(expected.size())));
      (sorted ? g_references[pattern].sorted : g_references[pattern].unsorted) = listed;
    }
    QVERIFY(program.Frame().close());
  }
  // Enough to search for that a search lists many matches.
  QVERIFY(g_references.at("*").unsorted.size() == static_cast<std::size_t>(kWordCount));
  QVERIFY(g_references.at("*e*").unsorted.size() > 20000);
  QVERIFY(g_references.at("s*").unsorted.size() > 4000);
}

void StressTest::cleanupTestCase() {
  QFile::remove(g_dictionary);
  qInstallMessageHandler(g_previousHandler);
}

// One Enter in the pattern box runs one search. The line edit leaves the key
// to its parents, where the dialog's handling of Enter presses the default
// button, Start: a handler of the view's own would press it a second time,
// undoing a Stop or an Escape during the first search at once.
void StressTest::enterInThePatternBoxStartsOneSearch() {
  Program program(false);
  QVERIFY(program.Ready());
  program.Start();
  SearchView& view = program.View();
  int searches = 0;  // every search starts with an empty list
  QObject::connect(&view.Matches(), &QAbstractItemModel::modelReset, [&] { ++searches; });
  view.PatternBox()->setFocus();
  QTest::keyClicks(view.PatternBox(), QStringLiteral("s*"));
  QTest::keyClick(view.PatternBox(), Qt::Key_Return);
  QVERIFY(test::WaitForSearch(view));
  QCOMPARE(view.Session().State(), SearchState::Ready);
  QVERIFY2(searches == 1 && view.PatternBox()->count() == 1,
           qPrintable(QStringLiteral("one Enter in the pattern box ran %1 searches and put the pattern into the "
                                     "history %2 times; it must press Start once")
                          .arg(searches)
                          .arg(view.PatternBox()->count())));
  QVERIFY(program.Frame().close());
}

// Start clicked with the mouse, Stop at the search's first hold, a click
// into the match list: the search stays stopped, ready to go on. Leaving the
// pattern box (or Enter in it) ends its editing, and the combo box then picks
// the history entry that equals its text; compiling that as a new pattern
// would give up the stopped search.
void StressTest::leavingThePatternBoxKeepsAStoppedSearch() {
  Program program(false);
  QVERIFY(program.Ready());
  program.Start();
  QVERIFY(QTest::qWaitForWindowActive(&program.Frame()));  // focus changes need an active window
  SearchView& view = program.View();
  test::SearchGate gate;
  view.Session().SetStepHook(gate.Hook());
  view.PatternBox()->setFocus();
  QTest::keyClicks(view.PatternBox(), QStringLiteral("*"));
  // A mouse press takes the focus to the button before the click.
  view.StartButton()->setFocus(Qt::MouseFocusReason);
  view.StartButton()->click();
  QVERIFY(test::WaitAtGate(view, gate, 0));
  view.StartButton()->click();  // Stop
  QCOMPARE(view.Session().State(), SearchState::Stopped);
  gate.Open();
  QVERIFY(test::WaitForSearch(view));
  const int listed = view.Matches().Count();
  QVERIFY(listed < kWordCount);

  view.MatchListView()->setFocus(Qt::MouseFocusReason);
  QVERIFY2(view.Session().State() == SearchState::Stopped && view.StartButton()->text() == QLatin1String("Con&tinue"),
           qPrintable(QStringLiteral("a click into the match list after a Stop left the state %1 and the Start "
                                     "button reading %2: the stopped search was given up, with its pattern unchanged")
                          .arg(StateName(view.Session().State()))
                          .arg(view.StartButton()->text())));
  view.StartButton()->click();
  QVERIFY(test::WaitForSearch(view));
  QVERIFY2(view.Session().State() == SearchState::Ready && Listed(view) == g_references.at("*").unsorted,
           qPrintable(QStringLiteral("Continue ended in state %1 with %2 of %3 matches listed")
                          .arg(StateName(view.Session().State()))
                          .arg(view.Matches().Count())
                          .arg(kWordCount)));
  QVERIFY(program.Frame().close());
}

void StressTest::randomActionsDuringLongSearches_data() {
  QTest::addColumn<unsigned>("seed");
  QTest::addColumn<bool>("sorted");
  const bool given = !qgetenv("LOM_STRESS_SEEDS").isEmpty();
  int i = 0;
  for (unsigned seed : Seeds()) {
    for (bool sorted : {false, true}) {
      // Without given seeds, each seed runs in one order of the list.
      if (!given && sorted != (i % 2 == 1)) continue;
      QTest::addRow("seed %u %s", seed, sorted ? "sorted" : "unsorted") << seed << sorted;
    }
    ++i;
  }
}

void StressTest::randomActionsDuringLongSearches() {
  QFETCH(unsigned, seed);
  QFETCH(bool, sorted);
  qInfo("seed %u (LOM_STRESS_SEEDS=%u repeats it)", seed, seed);
  Program program(sorted);
  QVERIFY(program.Ready());
  program.Start();
  QVERIFY(QTest::qWaitForWindowExposed(&program.Frame()));
  StressRun run(program, seed, sorted);
  const std::string failure = run.Run();
  run.Report(seed);
  QVERIFY2(failure.empty(), qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(QString::fromStdString(failure))));
}

// A sequence of random actions can miss what matters most; over the seeds,
// every kind of interruption must have happened, or the runs proved nothing.
void StressTest::theRunsReachedEveryKindOfInterruption() {
  if (g_coverage.actions == 0) QSKIP("no seeded run took place");
  const Coverage& c = g_coverage;
  qInfo(
      "over all seeds: %d actions, %d times several at one hold, %d stops, %d searches completed (%d after a Stop "
      "and Continue, %d after an edit while stopped), %d copies, %d closes during a search (%d actions after them), "
      "%d closes while idle",
      c.actions, c.severalAtOneHold, c.stops, c.completions, c.completionsAfterStopAndContinue,
      c.completionsAfterEditWhileStopped, c.copies, c.closesDuringASearch, c.actionsAfterACloseRequest,
      c.closesWhileIdle);
  QVERIFY(c.severalAtOneHold > 0);
  QVERIFY(c.stops > 0);
  QVERIFY(c.completionsAfterStopAndContinue > 0);
  QVERIFY(c.completionsAfterEditWhileStopped > 0);
  QVERIFY(c.copies > 0);
  QVERIFY(c.closesDuringASearch > 0);
  QVERIFY(c.closesWhileIdle > 0);
}

}  // namespace lom

QTEST_MAIN(lom::StressTest)
#include "StressTest.moc"
