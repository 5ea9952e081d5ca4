// The main search view: the pattern box and the Start button, the search in
// the window with Stop, Continue and Escape, the history, the order of the
// matches, the match buttons and keys, the list as it is drawn while a
// search runs, the status line, the layout on resizing and with large fonts,
// and the progress bar's drawing. The search runs on threads of its own:
// a test waits for its end, or holds it at a gate to act while it is under
// way.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include "dictionary/Dictionary.h"
#include "pattern/PatternCompiler.h"
#include "resources/ControlIds.h"
#include "search/MatchOrder.h"
#include "services/AppServices.h"
#include "tests/services/FakeDesktop.h"
#include "tests/support/TestDictionaries.h"
#include "tests/ui/Palettes.h"
#include "tests/ui/SearchGate.h"
#include "tests/ui/SearchWait.h"
#include "tests/ui/TemporaryCache.h"
#include "ui/LengthProgressBar.h"
#include "ui/MatchListModel.h"
#include "ui/MatchListView.h"
#include "ui/SearchView.h"

namespace lom::test {
namespace {

// What the window last put on the screen: its backing store, not a fresh
// rendering, so a paint that found nothing to draw shows as nothing.
QImage OnScreen(QWidget& window) {
  return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A widget's rectangle in its window's image.
QRect InWindow(const QWidget& widget) { return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size()); }

// Pixels much darker than a white ground: text.
int InkIn(const QImage& image, QRect rect) {
  rect &= image.rect();
  int ink = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) ink += qGray(image.pixel(x, y)) < 96;
  }
  return ink;
}

int PixelsOf(const QImage& image, QRect rect, QColor colour) {
  rect &= image.rect();
  int count = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) count += image.pixel(x, y) == colour.rgb();
  }
  return count;
}

// The first and last rows of a rectangle that hold text.
std::pair<int, int> InkRows(const QImage& image, QRect rect) {
  rect &= image.rect();
  int first = -1;
  int last = -1;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    if (InkIn(image, QRect(rect.left(), y, rect.width(), 1)) == 0) continue;
    if (first < 0) first = y;
    last = y;
  }
  return {first, last};
}

// Sends a key with the text a keyboard would give it, as an X server does for
// Alt and Ctrl chords; the shortcuts of the window see it first.
void Chord(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
  QTest::sendKeyEvent(QTest::Press, widget, key, text, modifiers);
  QTest::sendKeyEvent(QTest::Release, widget, key, text, modifiers);
}

// The profile of every view: live results off, unless a test says more
// about [View] (and then says this too).
constexpr char kQuietView[] = "[View]\nLiveResults=0\n";

// The steps of 1024 words a held search lets through between two of a
// test's looks at it.
constexpr int kStepsBetweenRounds = 2;

}  // namespace

class ViewTest : public QObject {
  Q_OBJECT

 private:
  FakeDesktop desktop_;
  QString dictionary_;
  QString manyWords_;  // for searches of many steps
  std::unique_ptr<AppServices> services_;
  std::unique_ptr<SearchView> view_;

  // Words of 3 to 6 letters, the 6-letter ones many enough for a search of
  // tens of steps; with `length` 7, 279,936 words of 7 letters too, for a
  // search of hundreds.
  static std::vector<std::string> Words(int longest = 6) {
    std::vector<std::string> words = {"cat", "cot", "Cut", "act", "dog", "coat", "cast", "taco"};
    const char letters[] = "acdort";
    for (int length = 6; length <= longest; ++length) {
      int count = 1;
      for (int k = 0; k < length; ++k) count *= 6;
      for (int i = 0; i < count; ++i) {
        std::string word;
        for (int k = 0, n = i; k < length; ++k, n /= 6) word += letters[n % 6];
        words.push_back(word);
      }
    }
    return words;
  }

  // Every profile turns live results off: a search that started by itself
  // while a test waits would be none of the test's doing.
  void MakeView(const std::string& profileText = kQuietView, const QString& dictionary = QString()) {
    const std::string profile = MakeTempPath("lom.ini");
    QFile file(QString::fromStdString(profile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(profileText.c_str());
    file.close();
    view_.reset();
    services_ = std::make_unique<AppServices>("lom.hlp", profile, "/", desktop_.Services());
    view_ = std::make_unique<SearchView>(*services_, profile,
                                         (dictionary.isEmpty() ? dictionary_ : dictionary).toStdString());
    services_->ReadSettings(view_.get());
    view_->Create();
    view_->Show();
  }

  QStringList Listed() const {
    QStringList texts;
    for (int row = 0; row < view_->Matches().Count(); ++row)
      texts << QString::fromStdString(view_->Matches().Text(row));
    return texts;
  }

  void Type(const QString& pattern) {
    view_->PatternBox()->setEditText(QString());
    QTest::keyClicks(view_->PatternBox()->lineEdit(), pattern);
  }

  // Searches for `pattern` to the end; false when the search did not end.
  [[nodiscard]] bool Search(const QString& pattern) {
    Type(pattern);
    view_->StartButton()->click();
    return WaitForSearch(*view_);
  }

  void Select(std::initializer_list<int> rows) {
    QItemSelectionModel* selection = view_->MatchListView()->selectionModel();
    selection->clearSelection();
    for (int row : rows) selection->select(view_->Matches().index(row), QItemSelectionModel::Select);
  }

  // Runs a search for `pattern` held at a gate: `act` runs each time the
  // gate holds it (from 1), with the matches found so far listed, until it
  // answers false; then the search is stopped. A few steps pass between
  // calls. Returns once the search's run has ended, false when it did not.
  [[nodiscard]] bool SearchWhile(const QString& pattern, std::function<bool(int round)> act) {
    SearchGate gate;
    view_->Session().SetStepHook(gate.Hook());
    Type(pattern);
    view_->StartButton()->click();
    bool held = WaitAtGate(*view_, gate, 0);
    for (int round = 1; held; ++round) {
      if (!act(round)) {
        view_->StartButton()->click();
        break;
      }
      held = LetSteps(*view_, gate, kStepsBetweenRounds);
    }
    gate.Open();
    view_->Session().SetStepHook(nullptr);
    return WaitForSearch(*view_);
  }

  // Stops a search of `*` at its first hold: the Stopped state, with
  // Continue on the button. It returns once the stopped search's run has
  // ended: an edit or a Continue while that run still goes would start
  // another search of the session under it.
  void StopASearch() {
    QVERIFY(SearchWhile("*", [](int) { return false; }));
    QCOMPARE(view_->Session().State(), SearchState::Stopped);
  }

 private slots:
  void initTestCase() {
    QVERIFY(UseTemporaryCacheFolder());
    dictionary_ = QString::fromStdString(WriteTestDictionary(Words()));
    QVERIFY(!dictionary_.isEmpty());
    manyWords_ = QString::fromStdString(WriteTestDictionary(Words(7)));
    QVERIFY(!manyWords_.isEmpty());
  }

  void init() {
    desktop_ = FakeDesktop();
    MakeView();
  }

  void cleanup() {
    view_.reset();
    services_.reset();
  }

  // The view's controls carry the names of ControlIds.h, by which tests and
  // tools find them.
  void controlsAreFoundByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("pattern box") << "patternBox" << view::kPatternBox;
    QTest::newRow("Start") << "startButton" << view::kStartButton;
    QTest::newRow("progress bar") << "progressBar" << view::kProgressBar;
    QTest::newRow("length") << "lengthDisplay" << view::kLengthDisplay;
    QTest::newRow("group") << "matchesGroup" << view::kMatchesGroup;
    QTest::newRow("match list") << "matchList" << view::kMatchList;
    QTest::newRow("Lookup") << "lookupButton" << view::kLookupButton;
    QTest::newRow("Print") << "printButton" << view::kPrintButton;
    QTest::newRow("Copy") << "copyButton" << view::kCopyButton;
  }

  void controlsAreFoundByName() {
    QFETCH(QString, name);
    QFETCH(int, id);
    const QList<QWidget*> found = view_->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.front(), view_->ControlWidget(id));
  }

  void typingRecompilesAtEveryKeystroke_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("a") << "c" << true;
    QTest::newRow("open group") << "c(" << false;
    QTest::newRow("closed group") << "c(a)" << true;
    QTest::newRow("stray bracket") << "c]" << false;
    QTest::newRow("anagram") << ";tac" << true;
  }

  void typingRecompilesAtEveryKeystroke() {
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    Type(typed);
    QCOMPARE(view_->StartButton()->isEnabled(), enabled);
    QCOMPARE(view_->Session().Pattern(), typed.toStdString());
  }

  void enterStartsTheSearchAndListsInDictionaryOrderWhenUnsorted() {
    MakeView("[View]\nLiveResults=0\nSorted=0\n");
    Type("c.t");
    QTest::keyClick(view_->PatternBox()->lineEdit(), Qt::Key_Return);
    QVERIFY(WaitForSearch(*view_));
    QCOMPARE(Listed(), QStringList({"cat", "cot", "Cut"}));
    QCOMPARE(view_->StartButton()->text(), QString("S&tart"));
    QCOMPARE(view_->LengthDisplay()->text(), QString());
    QVERIFY2(view_->ProgressBar()->Position() == 100 && view_->ProgressBar()->Total() == 100,
             qPrintable(QStringLiteral("the search has ended and the progress bar stands at %1 of %2, not full: a "
                                       "search whose matches all came in one delivery never told its progress")
                            .arg(view_->ProgressBar()->Position())
                            .arg(view_->ProgressBar()->Total())));
    QCOMPARE(view_->PatternBox()->itemText(0), QString("c.t"));
  }

  void sortedMatchesStandInAlphabeticalOrderAcrossLengths() {
    QVERIFY(Search("c*t"));
    const QStringList listed = Listed();
    QVERIFY(listed.size() > 200);
    for (int i = 1; i < listed.size(); ++i) {
      QVERIFY2(CompareMatches(listed[i - 1].toStdString(), listed[i].toStdString()) <= 0, qPrintable(listed[i]));
    }
    QCOMPARE(listed.first(), QString("caaaat"));
  }

  void stopAndContinueListEveryMatchOnce() {
    MakeView("[View]\nLiveResults=0\nSorted=0\n");
    QVERIFY(Search("*"));
    const QStringList expected = Listed();
    QVERIFY(expected.size() > 46000);

    SearchGate gate;
    view_->Session().SetStepHook(gate.Hook());
    Type("*");
    view_->StartButton()->click();
    QVERIFY(LetSteps(*view_, gate, 5));
    QCOMPARE(view_->StartButton()->text(), QString("S&top"));
    QVERIFY(!view_->PatternBox()->isEnabled());
    view_->StartButton()->click();
    QCOMPARE(view_->Session().State(), SearchState::Stopped);
    // The steps under way when Stop came end, and what they found is listed.
    gate.Open();
    QVERIFY(WaitForSearch(*view_));
    QCOMPARE(view_->Session().State(), SearchState::Stopped);
    QCOMPARE(view_->StartButton()->text(), QString("Con&tinue"));
    QVERIFY(view_->PatternBox()->isEnabled());
    const QStringList listed = Listed();
    QVERIFY(listed.size() < expected.size());
    QCOMPARE(listed, expected.mid(0, listed.size()));
    // The length shown is the one the search goes on at: that of the first
    // match it has yet to list.
    QCOMPARE(view_->LengthDisplay()->text(), QString("(%1)").arg(expected[listed.size()].size()));

    view_->StartButton()->click();
    QVERIFY(WaitForSearch(*view_));
    QVERIFY2(view_->Session().State() == SearchState::Ready,
             qPrintable(QStringLiteral("Continue ended the search stopped again, with %1 of %2 matches listed: the "
                                       "piece a worker was on when Stop came was never searched on")
                            .arg(Listed().size())
                            .arg(expected.size())));
    QCOMPARE(Listed(), expected);
  }

  void escapeStopsOnlyARunningSearch() {
    Type("*");
    QTest::keyClick(view_.get(), Qt::Key_Escape);
    QCOMPARE(view_->Session().State(), SearchState::Ready);
    QVERIFY(view_->isVisible());
    QVERIFY(SearchWhile("*", [&](int) {
      QTest::keyClick(view_->MatchListView(), Qt::Key_Escape);
      return true;
    }));
    QCOMPARE(view_->Session().State(), SearchState::Stopped);
    QVERIFY(view_->isVisible());
  }

  void editingThePatternWhileStoppedStartsOver() {
    StopASearch();
    QCOMPARE(view_->StartButton()->text(), QString("Con&tinue"));
    QVERIFY(!view_->LengthDisplay()->text().isEmpty());
    Type("c.t");
    QCOMPARE(view_->StartButton()->text(), QString("S&tart"));
    // The figure was the stopped search's: nothing can continue there now.
    QCOMPARE(view_->LengthDisplay()->text(), QString());
    view_->StartButton()->click();
    QVERIFY(WaitForSearch(*view_));
    QCOMPARE(Listed(), QStringList({"cat", "cot", "Cut"}));
  }

  // The list draws what it holds while the search is under way, sorted or
  // not, and what the user selects there.
  void theListIsDrawnWhileTheSearchRuns_data() {
    QTest::addColumn<bool>("sorted");
    QTest::newRow("sorted") << true;
    QTest::newRow("unsorted") << false;
  }

  void theListIsDrawnWhileTheSearchRuns() {
    QFETCH(bool, sorted);
    MakeView(sorted ? "[View]\nLiveResults=0\nSorted=1\n" : "[View]\nLiveResults=0\nSorted=0\n", manyWords_);
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    MatchListView* list = view_->MatchListView();
    const QRect viewport = InWindow(*list->viewport());
    int ink = 0;
    int highlighted = 0;
    int listed = 0;
    QVERIFY(SearchWhile("*", [&](int round) {
      // A click on the third row, as the user sees it: by the rows' drawn places.
      if (round == 3) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(view_->Matches().index(2)).center());
      }
      if (round < 6) return true;
      const QImage shown = OnScreen(*view_);
      ink = InkIn(shown, viewport);
      highlighted = PixelsOf(shown, viewport, list->palette().color(QPalette::Active, QPalette::Highlight));
      listed = view_->Matches().Count();
      return false;
    }));
    QVERIFY(listed > 0);
    QVERIFY2(ink > 200, qPrintable(QString("ink %1").arg(ink)));
    QVERIFY2(highlighted > 100, qPrintable(QString("highlight %1").arg(highlighted)));
    QCOMPARE(view_->SelectedCount(), 1);
  }

  // Sorted matches arrive all over the list: one scrolled down keeps the
  // words in view that the user was reading.
  void aScrolledListKeepsItsWordsWhileSortedMatchesArrive() {
    MakeView(kQuietView, manyWords_);
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    MatchListView* list = view_->MatchListView();
    QString topWord;
    QString topWordLater;
    int rounds = 0;
    QVERIFY(SearchWhile("*", [&](int round) {
      rounds = round;
      if (list->verticalScrollBar()->maximum() < 100) return true;
      if (topWord.isEmpty()) {
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
        topWord = list->indexAt(QPoint(1, 1)).data().toString();
        return true;
      }
      topWordLater = list->indexAt(QPoint(1, 1)).data().toString();
      return round < 8;
    }));
    QVERIFY(rounds >= 8);
    QVERIFY(!topWord.isEmpty());
    QCOMPARE(topWordLater, topWord);
  }

  // Alt+L, Alt+C, Alt+P name buttons greyed out with nothing selected; no
  // chord may type its letter into the pattern, and a stopped search keeps
  // its Continue.
  void chordsTypeNothingIntoThePattern_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::newRow("Alt+L") << int(Qt::Key_L) << int(Qt::AltModifier) << "l";
    QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier) << "c";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << int(Qt::AltModifier) << "p";
    QTest::newRow("Alt+Shift+Q") << int(Qt::Key_Q) << int(Qt::AltModifier | Qt::ShiftModifier) << "Q";
    QTest::newRow("Ctrl+Alt+E") << int(Qt::Key_E) << int(Qt::ControlModifier | Qt::AltModifier) << "e";
    QTest::newRow("Meta+K") << int(Qt::Key_K) << int(Qt::MetaModifier) << "k";
  }

  void chordsTypeNothingIntoThePattern() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    StopASearch();
    QLineEdit* edit = view_->PatternBox()->lineEdit();
    edit->deselect();
    Chord(edit, Qt::Key(key), Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(edit->text(), QString("*"));
    QCOMPARE(view_->Session().State(), SearchState::Stopped);
    QCOMPARE(view_->StartButton()->text(), QString("Con&tinue"));
    // The editing chords still work.
    Chord(edit, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    QCOMPARE(edit->selectedText(), QString("*"));
  }

  // A label's mnemonic, and a group box's, focuses the control it names.
  void mnemonicsFocusTheirControls() {
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    QVERIFY(Search("c.t"));
    Chord(view_->PatternBox()->lineEdit(), Qt::Key_S, Qt::AltModifier, "s");
    QVERIFY(view_->MatchListView()->hasFocus());
    QCOMPARE(view_->Session().Pattern(), std::string("c.t"));
    Chord(view_->MatchListView(), Qt::Key_A, Qt::AltModifier, "a");
    QVERIFY(view_->PatternBox()->lineEdit()->hasFocus());
  }

  void theStatusLineCountsTheMatches_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("status");
    QTest::newRow("none") << "zz"
                          << "No matches";
    QTest::newRow("one") << "dog"
                         << "1 match";
    QTest::newRow("three") << "c.t"
                           << "3 matches";
    QTest::newRow("thousands") << "*"
                               << "46,664 matches";
  }

  void theStatusLineCountsTheMatches() {
    QFETCH(QString, pattern);
    QFETCH(QString, status);
    QCOMPARE(view_->StatusText(), QString());
    QVERIFY(Search(pattern));
    QCOMPARE(view_->StatusText(), status);
    // Editing the pattern leaves the list, and what is said of it.
    Type("c");
    QCOMPARE(view_->StatusText(), status);
  }

  void whileSearchingTheStatusLineCountsSoFar() {
    MakeView("[View]\nLiveResults=0\nSorted=0\n", manyWords_);
    auto matches = [](int count) {
      return QLocale(QLocale::English).toString(count) + (count == 1 ? " match" : " matches");
    };
    QStringList during;
    QList<int> listed;
    QVERIFY(SearchWhile("*", [&](int round) {
      during << view_->StatusText();
      listed << view_->Matches().Count();
      return round < 4;
    }));
    QCOMPARE(during.size(), 4);
    QVERIFY(listed.last() > 1000);
    for (int i = 0; i < during.size(); ++i) QCOMPARE(during[i], "Searching: " + matches(listed[i]) + " so far");
    QCOMPARE(view_->StatusText(), "Stopped: " + matches(view_->Matches().Count()) + " so far");
    Type("c.");
    QVERIFY(view_->StatusText().startsWith("Stopped: "));
    view_->StartButton()->click();
    QVERIFY(WaitForSearch(*view_));
    QCOMPARE(view_->StatusText(), QString("No matches"));
  }

  // While the pattern does not compile, the status line says why, in the
  // words lom-find prints.
  void theStatusLineSaysWhyStartIsDisabled_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("status");
    QTest::newRow("open group") << "c(a"
                                << "Pattern Syntax Error: subpattern not terminated by )";
    QTest::newRow("stray close") << "ab)"
                                 << "Pattern Syntax Error: subpattern terminator without matching (";
    QTest::newRow("open choice") << "a[bc"
                                 << "Pattern Syntax Error: choice list not terminated by ]";
    QTest::newRow("two anagrams") << "a;b;c"
                                  << "Pattern Syntax Error: more than one ; in pattern";
  }

  void theStatusLineSaysWhyStartIsDisabled() {
    QFETCH(QString, pattern);
    QFETCH(QString, status);
    QVERIFY(Search("c.t"));
    Type(pattern);
    QVERIFY(!view_->StartButton()->isEnabled());
    QCOMPARE(view_->StatusText(), status);
    Type("c.t");
    QCOMPARE(view_->StatusText(), QString("3 matches"));
  }

  // A pattern font far larger than the template's: the box grows to hold
  // whole letters, descenders included, and the rest of the view makes room.
  void aLargePatternFontIsDrawnWhole() {
    MakeView("[View]\nLiveResults=0\n[Fonts]\nPattern=0,0,0,-40,0,0,0,400,0,0,0,0,0,0,0,0,DejaVu Sans\n");
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    Type("gjpqy");
    QApplication::processEvents();
    QLineEdit* edit = view_->PatternBox()->lineEdit();
    const QFontMetrics metrics(edit->font());
    QVERIFY(metrics.height() >= 40);
    const QImage shown = view_->PatternBox()->grab().toImage();
    const auto [top, bottom] = InkRows(shown, edit->geometry());
    QVERIFY(top > edit->geometry().top());
    // The letters' ink, and not only what the box left of it.
    QVERIFY2(bottom - top + 1 >= metrics.tightBoundingRect("gjpqy").height() - 1,
             qPrintable(QString("ink rows %1..%2").arg(top).arg(bottom)));
    QVERIFY(bottom < edit->geometry().bottom());
    const QRect box = view_->PatternBox()->geometry();
    QVERIFY(view_->ProgressBar()->y() > box.bottom());
    QVERIFY(view_->LengthDisplay()->y() > box.bottom());
    QVERIFY(view_->ControlWidget(view::kMatchesGroup)->y() > box.bottom());
    QVERIFY(view_->MatchListView()->mapTo(view_.get(), QPoint(0, 0)).y() > box.bottom());
    QVERIFY(view_->MatchListView()->height() > 0);
  }

  // Each pattern once, the newest first: searching c.t again moves it up.
  void theHistoryKeepsEachPatternOnceAndAPickCompilesTheEntry() {
    QVERIFY(Search("c.t"));
    QVERIFY(Search("d*"));
    QVERIFY(Search("c.t"));
    QCOMPARE(view_->PatternBox()->count(), 2);
    QCOMPARE(view_->PatternBox()->itemText(0), QString("c.t"));
    QCOMPARE(view_->PatternBox()->itemText(1), QString("d*"));
    Type("c(");
    QVERIFY(!view_->StartButton()->isEnabled());
    view_->PatternBox()->activated(1);
    QCOMPARE(view_->Session().Pattern(), std::string("d*"));
    QVERIFY(view_->StartButton()->isEnabled());
  }

  void theMatchButtonsFollowTheSelection_data() {
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("lookup");
    QTest::addColumn<bool>("printAndCopy");
    QTest::newRow("none") << QList<int>{} << false << false;
    QTest::newRow("one") << QList<int>{1} << true << true;
    QTest::newRow("two") << QList<int>{0, 2} << false << true;
  }

  void theMatchButtonsFollowTheSelection() {
    QFETCH(QList<int>, rows);
    QFETCH(bool, lookup);
    QFETCH(bool, printAndCopy);
    QVERIFY(Search("c.t"));
    QItemSelectionModel* selection = view_->MatchListView()->selectionModel();
    for (int row : rows) selection->select(view_->Matches().index(row), QItemSelectionModel::Select);
    QCOMPARE(view_->SelectedCount(), int(rows.size()));
    QCOMPARE(view_->ControlWidget(view::kLookupButton)->isEnabled(), lookup);
    QCOMPARE(view_->ControlWidget(view::kPrintButton)->isEnabled(), printAndCopy);
    QCOMPARE(view_->ControlWidget(view::kCopyButton)->isEnabled(), printAndCopy);
  }

  // The printout's heading names the pattern searched and the dictionary,
  // by its description: what the pages hold, read back from the PDF.
  void thePrintoutIsHeadedWithThePatternAndTheDictionary() {
    MakeView();
    QVERIFY(Search("c?t"));
    view_->SelectAllMatches();
    QTemporaryDir folder;
    const QString file = folder.filePath("matches.pdf");
    view_->PrintDevice().Device().setOutputFormat(QPrinter::PdfFormat);
    view_->PrintDevice().Device().setOutputFileName(file);
    view_->PrintDevice().SetDialogRunner([](QDialog& dialog) {
      auto* preview = dialog.findChild<QPrintPreviewWidget*>();
      if (!preview) return false;
      preview->print();
      return true;
    });
    view_->PrintMatches();
    QProcess text;
    text.start("pdftotext", {"-layout", file, "-"});
    QVERIFY(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    QVERIFY2(printed.contains("c?t"), qPrintable(printed));
    QVERIFY2(printed.contains("test dictionary"), qPrintable(printed));
    QVERIFY2(printed.contains("cat"), qPrintable(printed));
  }

  void theListsKeysCopyAndLookUp() {
    QVERIFY(Search("c.t"));
    desktop_.clipboard = "before";
    QTest::keyClick(view_->MatchListView(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(desktop_.clipboard, std::string("before"));  // nothing selected changes nothing

    Select({0, 2});
    QTest::keyClick(view_->MatchListView(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY2(desktop_.boxes.empty(), "two selected: Ctrl+Enter looks nothing up");
    QTest::keyClick(view_->MatchListView(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(desktop_.clipboard, std::string("cat\nCut\n"));

    Select({1});
    QTest::keyClick(view_->MatchListView(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(int(desktop_.boxes.size()), 1);
    QCOMPARE(desktop_.boxes[0].caption, std::string("Dictionary Lookup Failure"));
  }

  // The message names the file and the reason, once: at every keystroke it
  // would stop all typing. The status line keeps saying it.
  void withoutADictionaryTheMessageComesOnce() {
    const QString saved = dictionary_;
    dictionary_ = "/nonexistent/words.qdx";
    desktop_.boxes.clear();
    MakeView();
    const QString reason = "Cannot load the dictionary /nonexistent/words.qdx: no such file";
    QCOMPARE(int(desktop_.boxes.size()), 1);
    QCOMPARE(desktop_.boxes[0].caption, std::string("No Dictionary Available"));
    QCOMPARE(desktop_.boxes[0].text, std::string(kNoDictionaryText) + "\n\n" + reason.toStdString() + ".");
    QVERIFY(!view_->StartButton()->isEnabled());
    QTest::keyClicks(view_->PatternBox()->lineEdit(), "ab");
    QCOMPARE(int(desktop_.boxes.size()), 1);
    QCOMPARE(view_->StatusText(), reason);
    dictionary_ = saved;
  }

  void wideningTheViewMovesAndStretchesTheControls() {
    view_->resize(view_->width(), view_->height());
    QApplication::processEvents();
    struct Geometry {
      QRect pattern, start, bar, length, list, group, lookup, print, copy;
    };
    auto take = [&] {
      return Geometry{view_->PatternBox()->geometry(),
                      view_->StartButton()->geometry(),
                      view_->ProgressBar()->geometry(),
                      view_->LengthDisplay()->geometry(),
                      view_->MatchListView()->geometry(),
                      view_->ControlWidget(view::kMatchesGroup)->geometry(),
                      view_->ControlWidget(view::kLookupButton)->geometry(),
                      view_->ControlWidget(view::kPrintButton)->geometry(),
                      view_->ControlWidget(view::kCopyButton)->geometry()};
    };
    const int width0 = view_->width();
    const Geometry before = take();
    view_->resize(width0 + 100, view_->height() + 40);
    const Geometry after = take();
    QCOMPARE(after.pattern.width(), before.pattern.width() + 100);
    QCOMPARE(after.bar.width(), before.bar.width() + 100);
    QCOMPARE(after.list.width(), before.list.width() + 100);
    QCOMPARE(after.group.width(), before.group.width() + 100);
    QCOMPARE(after.list.height(), before.list.height() + 40);
    QCOMPARE(after.start.x(), before.start.x() + 100);
    QCOMPARE(after.length.x(), before.length.x() + 100);
    QCOMPARE(after.lookup.y(), before.lookup.y() + 40);
    // Lookup keeps to the left edge, Copy to the right, Print in the middle.
    QCOMPARE(after.lookup.x(), before.lookup.x());
    QCOMPARE(after.copy.right(), before.copy.right() + 100);
    QVERIFY(std::abs(after.print.center().x() - before.print.center().x() - 50) <= 1);
    QCOMPARE(after.lookup.size(), before.lookup.size());
    QCOMPARE(after.print.size(), before.print.size());
    QCOMPARE(after.copy.size(), before.copy.size());
  }

  // Entering the list with Tab makes its one match current and selected, so
  // Lookup and Copy come alive at once; Enter then looks it up, and never
  // starts a search.
  void enteringTheListSelectsAndEnterLooksUp() {
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    QVERIFY(Search("d.g"));
    QCOMPARE(view_->Matches().Count(), 1);
    QCOMPARE(view_->SelectedCount(), 0);
    // The Meaning field is the last control before the list.
    QWidget* before = view_->findChild<QWidget*>(QStringLiteral("meaningEdit"));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(view_->MatchListView()->hasFocus());
    QCOMPARE(view_->SelectedCount(), 1);
    QCOMPARE(view_->MatchListView()->currentIndex().row(), 0);
    QVERIFY(view_->ControlWidget(view::kLookupButton)->isEnabled());
    QVERIFY(view_->ControlWidget(view::kCopyButton)->isEnabled());
    QTest::keyClick(view_->MatchListView(), Qt::Key_Return);
    QCOMPARE(int(desktop_.boxes.size()), 1);
    QCOMPARE(desktop_.boxes[0].caption, std::string("Dictionary Lookup Failure"));
    QCOMPARE(view_->Session().State(), SearchState::Ready);
    QCOMPARE(view_->Matches().Count(), 1);
  }

  void everyButtonTellsWhatItDoes() {
    for (int id : {view::kStartButton, view::kLookupButton, view::kPrintButton, view::kCopyButton}) {
      QVERIFY2(!view_->ControlWidget(id)->toolTip().isEmpty(), ControlName(id));
    }
  }

  // Every control has a name and a role a screen reader can say.
  void everyControlHasAnAccessibleNameAndRole_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("pattern box") << view::kPatternBox << int(QAccessible::ComboBox) << "Pattern";
    QTest::newRow("Start") << view::kStartButton << int(QAccessible::Button) << "Start";
    QTest::newRow("progress bar") << view::kProgressBar << int(QAccessible::ProgressBar) << "";
    QTest::newRow("match list") << view::kMatchList << int(QAccessible::List) << "Matches";
    QTest::newRow("Lookup") << view::kLookupButton << int(QAccessible::Button) << "Lookup";
    QTest::newRow("Print") << view::kPrintButton << int(QAccessible::Button) << "Print...";
    QTest::newRow("Copy") << view::kCopyButton << int(QAccessible::Button) << "Copy";
  }

  void everyControlHasAnAccessibleNameAndRole() {
    QFETCH(int, id);
    QFETCH(int, role);
    QFETCH(QString, name);
    QAccessibleInterface* control = QAccessible::queryAccessibleInterface(view_->ControlWidget(id));
    QVERIFY(control);
    QCOMPARE(int(control->role()), role);
    const QString said = control->text(QAccessible::Name);
    QVERIFY(!said.isEmpty());
    if (!name.isEmpty()) QCOMPARE(said, name);
  }

  // A pasted pattern longer than Qt's default limit for a line edit is
  // searched whole; one longer than lom-find takes is refused by name, never
  // cut to something the user did not type.
  void aLongPatternIsKeptWholeOrRefused() {
    const QString pattern = QString(80000, QLatin1Char('?'));
    view_->PatternBox()->lineEdit()->setText(pattern);
    QCOMPARE(view_->Session().Pattern().size(), std::size_t(80000));
    view_->PatternBox()->lineEdit()->setText(QString(kMaxPatternText + 10, QLatin1Char('?')));
    QVERIFY(view_->Session().Pattern().size() > std::size_t(kMaxPatternText));
    QVERIFY2(view_->StatusText().contains(QStringLiteral("too long")), qPrintable(view_->StatusText()));
    QVERIFY(!view_->StartButton()->isEnabled());
  }

  // Nothing typed, nothing to search: Start is greyed and Enter does
  // nothing; a blank pattern never reaches the history.
  void anEmptyPatternGreysStart() {
    QVERIFY(Search("c.t"));
    Type(QString());
    QVERIFY(!view_->StartButton()->isEnabled());
    QTest::keyClick(view_->PatternBox()->lineEdit(), Qt::Key_Return);
    QCOMPARE(view_->Session().State(), SearchState::Ready);
    QCOMPARE(view_->Matches().Count(), 3);
    Type(QStringLiteral(" "));
    view_->StartButton()->click();
    QVERIFY(WaitForSearch(*view_));
    QCOMPARE(view_->PatternBox()->count(), 1);
    QCOMPARE(view_->PatternBox()->itemText(0), QStringLiteral("c.t"));
  }

  // Counts are grouped as the user's locale groups digits, in English where
  // the locale groups none.
  void countsFollowTheLocale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("status");
    QTest::newRow("C") << QLocale::c() << "46,656 matches";
    QTest::newRow("English") << QLocale(QLocale::English) << "46,656 matches";
    QTest::newRow("German") << QLocale(QLocale::German) << "46.656 matches";
  }

  void countsFollowTheLocale() {
    QFETCH(QLocale, locale);
    QFETCH(QString, status);
    const QLocale before;
    QLocale::setDefault(locale);
    const bool ended = Search("??????");
    QLocale::setDefault(before);
    QVERIFY(ended);
    QCOMPARE(view_->StatusText(), status);
  }

  // The whole view as painted, in a light and a dark palette (and, in the
  // run under QT_SCALE_FACTOR=2, at twice the size): the list's ground and
  // words take the palette's Base and Text, and the selection its Highlight.
  void theViewIsPaintedInThePalettesColours_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }

  void theViewIsPaintedInThePalettesColours() {
    QFETCH(bool, dark);
    const QPalette palette = dark ? DarkPalette() : QApplication::style()->standardPalette();
    view_->setPalette(palette);
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    QVERIFY(Search("c.t"));
    Select({1});
    QApplication::processEvents();
    MatchListView* list = view_->MatchListView();
    const qreal scale = view_->devicePixelRatioF();
    const QImage shown = view_->grab().toImage();
    QCOMPARE(shown.width(), qRound(view_->width() * scale));
    auto count = [&](const QRect& area, const QColor& color) {
      int n = 0;
      const QRect pixels(QPointF(area.topLeft()).toPoint() * scale, area.size() * scale);
      for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) n += shown.pixelColor(x, y) == color;
      return n;
    };
    const QRect viewport(list->viewport()->mapTo(view_.get(), QPoint(0, 0)), list->viewport()->size());
    const QRect second = list->visualRect(view_->Matches().index(1)).translated(viewport.topLeft());
    // The ground under the last match, within the list however short the
    // screen makes it.
    const QRect last =
        list->visualRect(view_->Matches().index(view_->Matches().Count() - 1)).translated(viewport.topLeft());
    const QRect below = QRect(viewport.left(), last.bottom() + 1, viewport.width(), list->RowHeight()) & viewport;
    QVERIFY2(below.height() > 2,
             qPrintable(QStringLiteral("%1 rows of the list in view").arg(viewport.height() / list->RowHeight())));
    QVERIFY2(count(below, palette.color(QPalette::Base)) > below.width() * below.height() * scale * scale / 2,
             "the list's ground is the palette's Base");
    QVERIFY2(count(second, palette.color(QPalette::Active, QPalette::Highlight)) > second.width() * scale,
             "the selected match is highlighted");
    view_->setPalette(QPalette());
  }

  // The bar is the desktop style's, drawn in the palette's colours: empty it
  // shows no highlight, full it shows the highlight colour across its middle,
  // in a light and in a dark palette alike.
  void theProgressBarIsDrawnInThePalettesColours_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }

  void theProgressBarIsDrawnInThePalettesColours() {
    QFETCH(bool, dark);
    LengthProgressBar* bar = view_->ProgressBar();
    const QPalette palette = dark ? DarkPalette() : QApplication::style()->standardPalette();
    view_->setPalette(palette);
    const QColor highlight = palette.color(QPalette::Highlight);
    auto middle = [&] {
      const QImage shown = bar->grab().toImage();
      return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    auto near = [](const QColor& a, const QColor& b) {
      return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 60;
    };
    bar->SetProgress(0, 50);
    QVERIFY2(!near(middle(), highlight), qPrintable(middle().name()));
    bar->SetProgress(50, 50);
    QVERIFY2(near(middle(), highlight), qPrintable(middle().name() + " against " + highlight.name()));
    // More words than counted stay inside the bar.
    bar->SetProgress(80, 50);
    QCOMPARE(bar->value(), bar->maximum());
    view_->setPalette(QPalette());
  }

  // The bar tells screen readers how far it has got, not only the eye.
  void theProgressBarReportsItsValue() {
    LengthProgressBar* bar = view_->ProgressBar();
    bar->SetProgress(25, 50);
    QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(bar);
    QVERIFY(shown);
    QCOMPARE(shown->role(), QAccessible::ProgressBar);
    QAccessibleValueInterface* value = shown->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 25);
    QCOMPARE(value->maximumValue().toInt(), 50);
    QVERIFY(!shown->text(QAccessible::Name).isEmpty());
  }
};

}  // namespace lom::test

QTEST_MAIN(lom::test::ViewTest)
#include "ViewTest.moc"
