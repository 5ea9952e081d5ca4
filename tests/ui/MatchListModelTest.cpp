// Tests of the match list model: sorted rounds land exactly where a stable
// sort of every match added would put them, unsorted rounds keep the order of
// arrival, a selection made with the mouse and the keyboard in the window's
// row list view stays on its words while rounds arrive (a large one carried
// over each round by the model itself), and the display text is converted
// from Windows-1252. Words are drawn from a few letters with and without
// accents and capitals, so that rounds are full of equal and near-equal texts.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/QtText.h"
#include "search/MatchOrder.h"
#include "ui/MatchListModel.h"
#include "ui/templates/RowListView.h"

namespace lom {
namespace {

// A match as added, with its number of arrival, so that equal texts can be
// told apart.
struct Word {
  std::string text;
  int arrival;
};

std::string RandomWord(std::mt19937& random) {
  // a, A, á, Á, b, e, é, E
  static const char kLetters[] = {'a', 'A', '\xE1', '\xC1', 'b', 'e', '\xE9', 'E'};
  std::uniform_int_distribution<int> length(1, 3);
  std::uniform_int_distribution<int> letter(0, static_cast<int>(sizeof kLetters) - 1);
  std::string word;
  for (int n = length(random); n > 0; --n) word.push_back(kLetters[letter(random)]);
  return word;
}

// Adds `count` random words to the model and to `added`.
void AddRandomWords(MatchListModel& model, std::vector<Word>& added, std::mt19937& random, int count, bool sorted) {
  for (int i = 0; i < count; ++i) {
    std::string text = RandomWord(random);
    model.Add(text, sorted);
    added.push_back({std::move(text), static_cast<int>(added.size())});
  }
}

// What the list must hold after every added word was flushed.
std::vector<Word> Expected(std::vector<Word> added, bool sorted) {
  if (sorted) {
    std::stable_sort(added.begin(), added.end(),
                     [](const Word& a, const Word& b) { return CompareMatches(a.text, b.text) < 0; });
  }
  return added;
}

QStringList Texts(const std::vector<Word>& words) {
  QStringList texts;
  for (const Word& word : words) texts << FromWindows1252(word.text);
  return texts;
}

QStringList Texts(const MatchListModel& model) {
  QStringList texts;
  for (int row = 0; row < model.Count(); ++row) texts << FromWindows1252(model.Text(row));
  return texts;
}

std::vector<int> SelectedRows(const QListView& view) {
  std::vector<int> rows;
  for (const QModelIndex& index : view.selectionModel()->selectedRows()) rows.push_back(index.row());
  std::sort(rows.begin(), rows.end());
  return rows;
}

// Clicks a row the way the user does, scrolling it into view first.
void Click(QListView& view, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QModelIndex index = view.model()->index(row, 0);
  view.scrollTo(index);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, view.visualRect(index).center());
}

}  // namespace

class MatchListModelTest : public QObject {
  Q_OBJECT

 private slots:
  void sortedRoundsMatchStableSort_data();
  void sortedRoundsMatchStableSort();
  void unsortedRoundsKeepArrivalOrder();
  void pendingMatchesWaitForFlush();
  void selectionStaysOnItsWords_data();
  void selectionStaysOnItsWords();
  void clearEmptiesListAndPending();
  void displayTextIsConvertedFromWindows1252_data();
  void displayTextIsConvertedFromWindows1252();
};

void MatchListModelTest::sortedRoundsMatchStableSort_data() {
  QTest::addColumn<unsigned>("seed");
  QTest::addColumn<int>("rounds");
  QTest::addColumn<int>("largestRound");
  QTest::newRow("one match a round") << 1u << 400 << 1;
  QTest::newRow("small rounds") << 2u << 200 << 25;
  QTest::newRow("rounds larger than the list") << 3u << 8 << 3000;
}

void MatchListModelTest::sortedRoundsMatchStableSort() {
  QFETCH(unsigned, seed);
  QFETCH(int, rounds);
  QFETCH(int, largestRound);
  MatchListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy rearranged(&model, &QAbstractItemModel::layoutChanged);
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> roundSize(0, largestRound);
  std::vector<Word> added;
  for (int round = 0; round < rounds; ++round) {
    const int count = roundSize(random);
    AddRandomWords(model, added, random, count, true);
    inserted.clear();
    rearranged.clear();
    model.Flush();
    // One insertion and at most one rearrangement a round, whatever its size.
    QCOMPARE(inserted.size(), count > 0 ? 1 : 0);
    QVERIFY(rearranged.size() <= 1);
    QCOMPARE(Texts(model), Texts(Expected(added, true)));
  }
}

void MatchListModelTest::unsortedRoundsKeepArrivalOrder() {
  MatchListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy rearranged(&model, &QAbstractItemModel::layoutChanged);
  std::mt19937 random(4);
  std::uniform_int_distribution<int> roundSize(1, 60);
  std::vector<Word> added;
  for (int round = 0; round < 30; ++round) {
    const int before = model.Count();
    AddRandomWords(model, added, random, roundSize(random), false);
    inserted.clear();
    model.Flush();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), before);
    QCOMPARE(inserted.at(0).at(2).toInt(), model.Count() - 1);
    QCOMPARE(Texts(model), Texts(added));
  }
  QCOMPARE(rearranged.size(), 0);

  // A sorted round into this list, which is not in order: every row stays,
  // the old ones in their order and the new ones (digits, which no old word
  // has) in theirs.
  const QStringList listed = Texts(model);
  for (const char* digits : {"3", "12", "2", "1", "12", "30"}) model.Add(digits, true);
  model.Flush();
  QStringList old;
  QStringList fresh;
  for (const QString& text : Texts(model)) (text.front().isDigit() ? fresh : old) << text;
  QCOMPARE(old, listed);
  QCOMPARE(fresh, QStringList({"1", "12", "12", "2", "3", "30"}));
}

void MatchListModelTest::pendingMatchesWaitForFlush() {
  MatchListModel model;
  model.Add("b", true);
  model.Flush();
  QSignalSpy inserting(&model, &QAbstractItemModel::rowsAboutToBeInserted);
  QSignalSpy rearranging(&model, &QAbstractItemModel::layoutAboutToBeChanged);
  QSignalSpy resetting(&model, &QAbstractItemModel::modelAboutToBeReset);

  model.Add("c", false);
  model.Add("a", true);
  QVERIFY(model.HasPending());
  QCOMPARE(model.Count(), 1);
  QCOMPARE(model.rowCount(), 1);
  QCOMPARE(inserting.size() + rearranging.size() + resetting.size(), 0);

  // The unsorted one goes to the end, then the sorted one to its place in the whole list.
  model.Flush();
  QVERIFY(!model.HasPending());
  QCOMPARE(Texts(model), QStringList({"a", "b", "c"}));
  QCOMPARE(inserting.size(), 1);

  inserting.clear();
  rearranging.clear();
  model.Flush();
  QCOMPARE(inserting.size() + rearranging.size() + resetting.size(), 0);
  QCOMPARE(model.Count(), 3);
}

void MatchListModelTest::selectionStaysOnItsWords_data() {
  QTest::addColumn<bool>("sorted");
  QTest::addColumn<QString>("selection");
  QTest::addColumn<int>("listedAtFirst");
  QTest::addColumn<int>("selectedAtFirst");
  // Rows 10 to 40 but 25, and 60: ranges, a single row, and a row deselected
  // last, which Qt keeps apart as a pending deselection.
  QTest::newRow("sorted, clicked ranges and rows") << true << "clicks" << 1500 << 31;
  // Select All over more than a thousand rows, which QItemSelectionModel
  // treats as a special case when rows are rearranged.
  QTest::newRow("sorted, everything") << true << "all" << 1500 << 1500;
  QTest::newRow("sorted, everything but one") << true << "all but one" << 1500 << 1499;
  // Selections this large are carried over each round by the model itself.
  QTest::newRow("sorted, everything, carried") << true << "all" << 3000 << 3000;
  QTest::newRow("sorted, everything but one, carried") << true << "all but one" << 3000 << 2999;
  QTest::newRow("unsorted, clicked ranges and rows") << false << "clicks" << 1500 << 31;
  QTest::newRow("unsorted, everything") << false << "all" << 1500 << 1500;
}

void MatchListModelTest::selectionStaysOnItsWords() {
  QFETCH(bool, sorted);
  QFETCH(QString, selection);
  QFETCH(int, listedAtFirst);
  QFETCH(int, selectedAtFirst);
  MatchListModel model;
  // The window's list, flushed as the window flushes it.
  RowListView view;
  view.setSelectionMode(QAbstractItemView::ExtendedSelection);
  view.setModel(&model);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));

  std::mt19937 random(sorted ? 5 : 6);
  std::vector<Word> added;
  AddRandomWords(model, added, random, listedAtFirst, sorted);
  model.Flush(view.selectionModel());
  QCoreApplication::processEvents();

  if (selection == "clicks") {
    Click(view, 10);
    Click(view, 40, Qt::ShiftModifier);
    Click(view, 60, Qt::ControlModifier);
    Click(view, 25, Qt::ControlModifier);
  } else {
    QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
    if (selection == "all but one") Click(view, 700, Qt::ControlModifier);
  }
  QCOMPARE(static_cast<int>(SelectedRows(view).size()), selectedAtFirst);

  // The words selected and the current word, by arrival.
  std::vector<Word> listed = Expected(added, sorted);
  std::set<int> selectedWords;
  for (int row : SelectedRows(view)) selectedWords.insert(listed[static_cast<std::size_t>(row)].arrival);
  const QModelIndex current = view.currentIndex();
  const int currentWord = current.isValid() ? listed[static_cast<std::size_t>(current.row())].arrival : -1;

  std::uniform_int_distribution<int> roundSize(0, 120);
  for (int round = 0; round < 40; ++round) {
    AddRandomWords(model, added, random, roundSize(random), sorted);
    model.Flush(view.selectionModel());
    QCoreApplication::processEvents();

    listed = Expected(added, sorted);
    QCOMPARE(Texts(model), Texts(listed));
    std::vector<int> expectedRows;
    int expectedCurrent = -1;
    for (std::size_t row = 0; row < listed.size(); ++row) {
      if (selectedWords.count(listed[row].arrival) != 0) expectedRows.push_back(static_cast<int>(row));
      if (listed[row].arrival == currentWord) expectedCurrent = static_cast<int>(row);
    }
    QCOMPARE(SelectedRows(view), expectedRows);
    QCOMPARE(view.currentIndex().row(), expectedCurrent);
  }
}

void MatchListModelTest::clearEmptiesListAndPending() {
  MatchListModel model;
  for (const char* text : {"b", "a", "c"}) model.Add(text, true);
  model.Flush();
  model.Add("d", true);
  model.Add("e", false);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

  model.Clear();
  QCOMPARE(reset.size(), 1);
  QCOMPARE(model.Count(), 0);
  QCOMPARE(model.rowCount(), 0);
  QVERIFY(!model.HasPending());
  model.Flush();
  QCOMPARE(inserted.size(), 0);

  model.Add("f", true);
  model.Flush();
  QCOMPARE(Texts(model), QStringList({"f"}));
}

void MatchListModelTest::displayTextIsConvertedFromWindows1252_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("shown");
  QTest::newRow("plain letters") << QByteArray("word") << QString("word");
  QTest::newRow("accented letters") << QByteArray("caf\xE9 na\xEFve") << QString::fromUtf8("caf\u00E9 na\u00EFve");
  QTest::newRow("euro sign and ligature") << QByteArray("\x80\x9C") << QString::fromUtf8("\u20AC\u0153");
  QTest::newRow("a byte the set leaves undefined") << QByteArray("\x81") << QString(QChar(0x81));
}

void MatchListModelTest::displayTextIsConvertedFromWindows1252() {
  QFETCH(QByteArray, text);
  QFETCH(QString, shown);
  MatchListModel model;
  model.Add(std::string_view(text.constData(), static_cast<std::size_t>(text.size())), false);
  model.Flush();
  const QModelIndex index = model.index(0, 0);
  QCOMPARE(model.data(index, Qt::DisplayRole).toString(), shown);
  QCOMPARE(model.Text(0), text.toStdString());
  QVERIFY(!model.data(index, Qt::EditRole).isValid());
  QVERIFY(!model.data(model.index(1, 0), Qt::DisplayRole).isValid());
}

}  // namespace lom

QTEST_MAIN(lom::MatchListModelTest)
#include "MatchListModelTest.moc"
