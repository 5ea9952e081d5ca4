// The main search view: the pattern box and the Start button, the search in
// the window with Stop, Continue and Escape, the history, the order of the
// matches, the match buttons and keys, the layout on resizing, and the
// progress bar's drawing.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#include "dictionary/CurrentDictionary.h"
#include "search/MatchOrder.h"
#include "settings/VornViewWindows.h"
#include "tests/services/FakeDesktop.h"
#include "tests/support/TestDictionaries.h"
#include "ui/LOMProgressBar.h"
#include "ui/LOMViewWindows.h"
#include "ui/MatchListModel.h"
#include "ui/propview/PVWControls.h"

namespace lom::test {

class ViewTest : public QObject {
  Q_OBJECT

 private:
  FakeDesktop desktop_;
  QString dictionary_;
  std::unique_ptr<VornViewWindows> services_;
  std::unique_ptr<LOMViewWindows> view_;

  // Words of 3 to 6 letters, the 6-letter ones many enough for a search of
  // many rounds.
  static std::vector<std::string> Words() {
    std::vector<std::string> words = {"cat", "cot", "Cut", "act", "dog", "coat", "cast", "taco"};
    const char letters[] = "acdort";
    for (int i = 0; i < 46656; ++i) {
      std::string word;
      for (int k = 0, n = i; k < 6; ++k, n /= 6) word += letters[n % 6];
      words.push_back(word);
    }
    return words;
  }

  void MakeView(const std::string& profileText = "") {
    const std::string profile = MakeTempPath("lom.ini");
    if (!profileText.empty()) {
      QFile file(QString::fromStdString(profile));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(profileText.c_str());
    }
    view_.reset();
    services_ = std::make_unique<VornViewWindows>("lom.hlp", profile, "/", desktop_.Services());
    view_ = std::make_unique<LOMViewWindows>(*services_, profile, dictionary_.toStdString());
    services_->ReadSettings(view_.get());
    view_->Create();
    view_->Show();
  }

  QStringList Listed() const {
    QStringList texts;
    for (int row = 0; row < view_->Matches().Count(); ++row) texts << QString::fromStdString(view_->Matches().Text(row));
    return texts;
  }

  void Type(const QString& pattern) {
    view_->PatternBox()->setEditText(QString());
    QTest::keyClicks(view_->PatternBox()->lineEdit(), pattern);
  }

  void Search(const QString& pattern) {
    Type(pattern);
    view_->StartButton()->click();
  }

  void Select(std::initializer_list<int> rows) {
    QItemSelectionModel* selection = view_->MatchListView()->selectionModel();
    selection->clearSelection();
    for (int row : rows) selection->select(view_->Matches().index(row), QItemSelectionModel::Select);
  }

 private slots:
  void initTestCase() {
    dictionary_ = QString::fromStdString(WriteTestDictionary(Words()));
    QVERIFY(!dictionary_.isEmpty());
  }

  void init() {
    desktop_ = FakeDesktop();
    MakeView();
  }

  void cleanup() {
    view_.reset();
    services_.reset();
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
    QCOMPARE(view_->Driver().Pattern(), typed.toStdString());
  }

  void enterStartsTheSearchAndListsInDictionaryOrderWhenUnsorted() {
    MakeView("[View]\nSorted=0\n");
    Type("c.t");
    QTest::keyClick(view_->PatternBox()->lineEdit(), Qt::Key_Return);
    QCOMPARE(Listed(), QStringList({"cat", "cot", "Cut"}));
    QCOMPARE(view_->StartButton()->text(), QString("S&tart"));
    QCOMPARE(view_->LengthDisplay()->text(), QString());
    QCOMPARE(view_->ProgressBar()->Position(), 100);
    QCOMPARE(view_->ProgressBar()->Total(), 100);
    QCOMPARE(view_->PatternBox()->itemText(0), QString("c.t"));
  }

  void sortedMatchesStandInAlphabeticalOrderAcrossLengths() {
    Search("c*t");
    const QStringList listed = Listed();
    QVERIFY(listed.size() > 200);
    for (int i = 1; i < listed.size(); ++i) {
      QVERIFY2(CompareMatches(listed[i - 1].toStdString(), listed[i].toStdString()) <= 0, qPrintable(listed[i]));
    }
    QCOMPARE(listed.first(), QString("caaaat"));
  }

  void stopAndContinueListEveryMatchOnce() {
    MakeView("[View]\nSorted=0\n");
    Search("*");
    const QStringList expected = Listed();
    QVERIFY(expected.size() > 46000);

    Type("*");
    int lengthAtStop = 0;
    QTimer::singleShot(0, view_.get(), [&] {
      QCOMPARE(view_->StartButton()->text(), QString("S&top"));
      QVERIFY(!view_->PatternBox()->isEnabled());
      view_->StartButton()->click();
      lengthAtStop = view_->Driver().Length();
    });
    view_->StartButton()->click();
    QCOMPARE(view_->Driver().State(), SearchState::Stopped);
    QCOMPARE(view_->StartButton()->text(), QString("Con&tinue"));
    QVERIFY(view_->PatternBox()->isEnabled());
    QVERIFY(Listed().size() < expected.size());
    QCOMPARE(view_->LengthDisplay()->text(), QString("(%1)").arg(lengthAtStop));

    view_->StartButton()->click();
    QCOMPARE(Listed(), expected);
  }

  void escapeStopsOnlyARunningSearch() {
    Type("*");
    QTest::keyClick(view_.get(), Qt::Key_Escape);
    QCOMPARE(view_->Driver().State(), SearchState::Ready);
    QVERIFY(view_->isVisible());
    QTimer::singleShot(0, view_.get(), [&] { QTest::keyClick(view_->MatchListView(), Qt::Key_Escape); });
    view_->StartButton()->click();
    QCOMPARE(view_->Driver().State(), SearchState::Stopped);
    QVERIFY(view_->isVisible());
  }

  void editingThePatternWhileStoppedStartsOver() {
    Type("*");
    QTimer::singleShot(0, view_.get(), [&] { view_->StartButton()->click(); });
    view_->StartButton()->click();
    QCOMPARE(view_->StartButton()->text(), QString("Con&tinue"));
    Type("c.t");
    QCOMPARE(view_->StartButton()->text(), QString("S&tart"));
    view_->StartButton()->click();
    QCOMPARE(Listed(), QStringList({"cat", "cot", "Cut"}));
  }

  void theHistoryKeepsEverySearchAndAPickCompilesTheEntry() {
    Search("c.t");
    Search("d*");
    Search("c.t");
    QCOMPARE(view_->PatternBox()->count(), 3);
    QCOMPARE(view_->PatternBox()->itemText(0), QString("c.t"));
    QCOMPARE(view_->PatternBox()->itemText(1), QString("d*"));
    Type("c(");
    QVERIFY(!view_->StartButton()->isEnabled());
    view_->PatternBox()->activated(1);
    QCOMPARE(view_->Driver().Pattern(), std::string("d*"));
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
    Search("c.t");
    QItemSelectionModel* selection = view_->MatchListView()->selectionModel();
    for (int row : rows) selection->select(view_->Matches().index(row), QItemSelectionModel::Select);
    QCOMPARE(view_->SelectedCount(), int(rows.size()));
    QCOMPARE(view_->ControlWidget(view::kLookupButton)->isEnabled(), lookup);
    QCOMPARE(view_->ControlWidget(view::kPrintButton)->isEnabled(), printAndCopy);
    QCOMPARE(view_->ControlWidget(view::kCopyButton)->isEnabled(), printAndCopy);
  }

  void theListsKeysCopyAndLookUp() {
    Search("c.t");
    desktop_.clipboard = "before";
    QTest::keyClick(view_->MatchListView(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(desktop_.clipboard, std::string("before"));  // nothing selected changes nothing

    Select({0, 2});
    QTest::keyClick(view_->MatchListView(), Qt::Key_Return, Qt::ControlModifier);
    QVERIFY2(desktop_.boxes.empty(), "two selected: Ctrl+Enter looks nothing up");
    QTest::keyClick(view_->MatchListView(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(desktop_.clipboard, std::string("cat\r\nCut\r\n"));

    Select({1});
    QTest::keyClick(view_->MatchListView(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(int(desktop_.boxes.size()), 1);
    QCOMPARE(desktop_.boxes[0].caption, std::string("Dictionary Lookup Failure"));
  }

  void withoutADictionaryEveryEditBringsTheMessage() {
    const QString saved = dictionary_;
    dictionary_ = "/nonexistent/words.qdx";
    desktop_.boxes.clear();
    MakeView();
    QCOMPARE(int(desktop_.boxes.size()), 1);
    QCOMPARE(desktop_.boxes[0].caption, std::string("No Dictionary Available"));
    QVERIFY(!view_->StartButton()->isEnabled());
    QTest::keyClicks(view_->PatternBox()->lineEdit(), "ab");
    QCOMPARE(int(desktop_.boxes.size()), 3);
    dictionary_ = saved;
  }

  void wideningTheViewMovesAndStretchesTheControls() {
    view_->resize(view_->width(), view_->height());
    QApplication::processEvents();
    struct Geometry {
      QRect pattern, start, bar, length, list, group, lookup, print, copy;
    };
    auto take = [&] {
      return Geometry{view_->PatternBox()->geometry(), view_->StartButton()->geometry(),
                      view_->ProgressBar()->geometry(), view_->LengthDisplay()->geometry(),
                      view_->MatchListView()->geometry(), view_->ControlWidget(view::kMatchesGroup)->geometry(),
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
    const QRect buttons[][2] = {{before.lookup, after.lookup}, {before.print, after.print}, {before.copy, after.copy}};
    for (const auto& button : buttons) {
      const int half = button[0].width() / 2;
      QCOMPARE(button[1].x(), (button[0].x() + half) * (width0 + 100) / width0 - half);
      QCOMPARE(button[1].size(), button[0].size());
    }
  }

  void theProgressBarIsWhiteAtNothingAndGrayWhenFull() {
    LOMProgressBar* bar = view_->ProgressBar();
    auto pixel = [&](int x, int y) { return bar->grab().toImage().pixelColor(x, y); };
    bar->SetProgress(0, 50);
    QCOMPARE(pixel(0, 0), QColor(Qt::black));
    QCOMPARE(pixel(bar->width() - 1, bar->height() - 1), QColor(Qt::black));
    QCOMPARE(pixel(1, bar->height() / 2), QColor(Qt::white));
    QCOMPARE(pixel(bar->width() - 2, bar->height() / 2), QColor(Qt::white));
    bar->SetProgress(50, 50);
    QCOMPARE(pixel(1, bar->height() / 2), QColor(Qt::gray));
    QCOMPARE(pixel(bar->width() - 2, bar->height() / 2), QColor(Qt::gray));
    QCOMPARE(pixel(0, bar->height() / 2), QColor(Qt::black));
    bar->SetProgress(80, 50);
    QCOMPARE(pixel(bar->width() - 1, bar->height() / 2), QColor(Qt::black));  // more words than counted stay inside
    QCOMPARE(LOMProgressBar::FilledWidth(200, 25, 50), 100);
  }
};

}  // namespace lom::test

QTEST_MAIN(lom::test::ViewTest)
#include "ViewTest.moc"
