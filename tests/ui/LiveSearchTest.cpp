// The window's search off its own thread, as the user meets it: the list
// fills while the window answers input, and live results come after a pause
// in typing, without Enter; a pattern whose search is slow waits for Enter,
// and typing on gives up a live search under way.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

#include "search/MatchOrder.h"
#include "services/AppServices.h"
#include "tests/services/FakeDesktop.h"
#include "tests/support/TestDictionaries.h"
#include "tests/ui/SearchGate.h"
#include "ui/MatchListModel.h"
#include "ui/MatchListView.h"
#include "ui/SearchView.h"

namespace lom::test {
namespace {

// Pixels much darker than a white ground: text.
int InkIn(const QImage& image, QRect rect) {
  rect &= image.rect();
  int ink = 0;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    for (int x = rect.left(); x <= rect.right(); ++x) ink += qGray(image.pixel(x, y)) < 96;
  }
  return ink;
}

// What the list shows now, as drawn.
int ListInk(SearchView& view) {
  QWidget* viewport = view.MatchListView()->viewport();
  return InkIn(viewport->grab().toImage().convertToFormat(QImage::Format_RGB32), viewport->rect());
}

}  // namespace

class LiveSearchTest : public QObject {
  Q_OBJECT

 private:
  FakeDesktop desktop_;
  QString dictionary_;
  std::unique_ptr<AppServices> services_;
  std::unique_ptr<SearchView> view_;
  QTemporaryDir folder_;

  // Words of 3 to 6 letters; the 46,656 six-letter words over a, c, d, o, r,
  // t make a search of many steps.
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

  void MakeView(bool live) {
    view_.reset();
    const QString profile = folder_.filePath(QStringLiteral("lom.ini"));
    QFile file(profile);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(live ? "[View]\nLiveResults=1\nSorted=0\n" : "[View]\nLiveResults=0\nSorted=0\n");
    file.close();
    services_ = std::make_unique<AppServices>("lom.hlp", profile.toStdString(), "/", desktop_.Services());
    view_ = std::make_unique<SearchView>(*services_, profile.toStdString(), dictionary_.toStdString());
    services_->ReadSettings(view_.get());
    view_->Create();
    view_->resize(400, 500);
    view_->Show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
  }

  void Type(const QString& text) { QTest::keyClicks(view_->PatternBox()->lineEdit(), text); }

  QStringList Listed() const {
    QStringList texts;
    for (int row = 0; row < view_->Matches().Count(); ++row)
      texts << QString::fromStdString(view_->Matches().Text(row));
    return texts;
  }

 private slots:
  void initTestCase() {
    qputenv("XDG_CACHE_HOME", folder_.filePath(QStringLiteral("cache")).toUtf8());
    dictionary_ = QString::fromStdString(WriteTestDictionary(Words()));
    QVERIFY(!dictionary_.isEmpty());
  }

  void cleanup() {
    view_.reset();
    services_.reset();
  }

  // Typed and left alone, a pattern shows its matches without Enter: listed,
  // drawn and counted, with no history entry and Start still on the button.
  void liveResultsAreDrawnAfterAPauseInTyping() {
    MakeView(true);
    const int blank = ListInk(*view_);
    Type(QStringLiteral("c.t"));
    QCOMPARE(view_->Matches().Count(), 0);
    QTRY_COMPARE(Listed(), QStringList({"cat", "cot", "Cut"}));
    QTRY_COMPARE(view_->StatusText(), QStringLiteral("3 matches"));
    QVERIFY2(ListInk(*view_) > blank + 100, "the matches are not drawn");
    QCOMPARE(view_->StartButton()->text(), QStringLiteral("S&tart"));
    QCOMPARE(view_->PatternBox()->count(), 0);
    QVERIFY(view_->PatternBox()->lineEdit()->hasFocus());
    // The pattern is not selected for typing over: the user goes on typing.
    QVERIFY(!view_->PatternBox()->lineEdit()->hasSelectedText());

    // Typing on searches again; Enter then searches as ever, into the history.
    Type(QStringLiteral("*"));
    QTRY_VERIFY(Listed().size() > 3);
    for (const QString& word : Listed()) QVERIFY2(word.startsWith('c') || word.startsWith('C'), qPrintable(word));
    QTest::keyClick(view_->PatternBox()->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(view_->State(), SearchState::Ready);
    QCOMPARE(view_->PatternBox()->itemText(0), QStringLiteral("c.t*"));
  }

  void withLiveResultsOffNothingIsSearchedUntilEnter() {
    MakeView(false);
    Type(QStringLiteral("c.t"));
    QTest::qWait(3 * SearchView::kLivePauseMilliseconds);
    QCOMPARE(view_->Matches().Count(), 0);
    QTest::keyClick(view_->PatternBox()->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(Listed(), QStringList({"cat", "cot", "Cut"}));
    QCOMPARE(view_->PatternBox()->itemText(0), QStringLiteral("c.t"));
  }

  // A live search that has not ended in its time stops and waits: the status
  // line says to press Enter, which goes on where it stopped.
  void aSlowLiveSearchWaitsForEnter() {
    MakeView(true);
    SearchGate gate;
    view_->Session().SetStepHook(gate.Hook());
    Type(QStringLiteral("*"));
    QTRY_VERIFY(gate.Holding());
    QTRY_COMPARE(view_->State(), SearchState::Stopped);
    // Once the run has ended too, the window says so, and waits.
    gate.Open();
    QTRY_VERIFY(!view_->SearchRunning());
    QVERIFY2(view_->StatusText().contains(QStringLiteral("press Enter")), qPrintable(view_->StatusText()));
    QCOMPARE(view_->StartButton()->text(), QStringLiteral("Con&tinue"));
    QCOMPARE(view_->State(), SearchState::Stopped);
    QTest::keyClick(view_->PatternBox()->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(view_->State(), SearchState::Ready);
    QCOMPARE(view_->Matches().Count(), static_cast<int>(view_->Store()->WordCount()));
    // The search is the user's own now.
    QCOMPARE(view_->PatternBox()->itemText(0), QStringLiteral("*"));
  }

  // Typing while a live search runs gives it up: nothing of it stays listed,
  // and the new pattern is searched in its turn.
  void typingOnGivesUpALiveSearch() {
    MakeView(true);
    SearchGate gate;
    view_->Session().SetStepHook(gate.Hook());
    Type(QStringLiteral("*"));
    QTRY_VERIFY(gate.Holding());
    gate.Let(1);
    QTRY_VERIFY(gate.Holding());
    // The search is held: the window still takes keys.
    Type(QStringLiteral("t"));
    QCOMPARE(view_->Session().Pattern(), std::string("*t"));
    QCOMPARE(view_->State(), SearchState::Ready);
    gate.Open();
    QTRY_COMPARE(view_->State(), SearchState::Ready);
    QTRY_VERIFY(view_->Matches().Count() > 0);
    for (const QString& word : Listed()) QVERIFY2(word.endsWith('t') || word.endsWith('T'), qPrintable(word));
  }

  // A search from Start fills the list from its threads in rounds, and the
  // window answers in between: a match can be selected and copied, and the
  // list is drawn, while the search is held half-way.
  void theListFillsWhileTheWindowAnswers() {
    MakeView(false);
    SearchGate gate;
    view_->Session().SetStepHook(gate.Hook());
    view_->PatternBox()->setEditText(QStringLiteral("*"));
    view_->StartButton()->click();
    QCOMPARE(view_->StartButton()->text(), QStringLiteral("S&top"));
    // A step of a piece after the first unfinished one shows only once that
    // one is done: steps go through one at a time until the list grows.
    const auto listedMoreThan = [&](int listed) {
      if (gate.Holding()) gate.Let(1);
      return view_->Matches().Count() > listed;
    };
    int listed = 0;
    for (int growth = 0; growth < 4; ++growth) {
      QTRY_VERIFY(listedMoreThan(listed));
      listed = view_->Matches().Count();
      QVERIFY(view_->IsSearching());
    }
    QTRY_VERIFY(ListInk(*view_) > 200);
    QItemSelectionModel* selection = view_->MatchListView()->selectionModel();
    selection->select(view_->Matches().index(0), QItemSelectionModel::ClearAndSelect);
    QTRY_VERIFY(view_->ControlWidget(view::kCopyButton)->isEnabled());
    QTest::mouseClick(view_->ControlWidget(view::kCopyButton), Qt::LeftButton);
    QCOMPARE(desktop_.clipboard.substr(0, 3), std::string("cat"));
    QVERIFY(view_->IsSearching());
    gate.Open();
    QTRY_COMPARE(view_->State(), SearchState::Ready);
    QCOMPARE(view_->Matches().Count(), static_cast<int>(view_->Store()->WordCount()));
    QCOMPARE(selection->selectedRows().size(), 1);
    QCOMPARE(view_->Matches().Text(selection->selectedRows().front().row()), std::string("cat"));
  }
};

}  // namespace lom::test

QTEST_MAIN(lom::test::LiveSearchTest)
#include "LiveSearchTest.moc"
