// Tests of the match list model: sorted rounds land exactly where a stable
// sort of every match added would put them, unsorted rounds keep the order of
// arrival, a selection made with the mouse and the keyboard in the window's
// row list view stays on its words while rounds arrive (a large one carried
// over each round by the model itself), and the display text is converted
// from Windows-1252. The matches are words of a word store, added by their
// ids in the order a search finds them; the store's dictionary draws its
// words from a few letters with and without accents and capitals, many of
// them more than once, so that rounds are full of equal and near-equal texts.

// The dictionary headers come before any Qt header: they name parameters
// `slots`, which Qt defines as a keyword macro.
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QListView>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "platform/QtText.h"
#include "search/MatchOrder.h"
#include "search/WordStoreBuilder.h"
#include "tests/support/TestDictionaries.h"
#include "tests/ui/TemporaryCache.h"
#include "ui/MatchListModel.h"
#include "ui/RowListView.h"

namespace lom {
namespace {

// Words the tests name, among the random ones: three one-letter words, and
// texts whose display needs more than ASCII.
const char* const kNamedWords[] = {"a", "b", "e", "word", "caf\xC3\xA9 na\xC3\xAFve", "\xE2\x82\xAC\xC5\x93"};
constexpr int kRandomWords = 30000;

// Random words of one to four letters: a, A, á, Á, b, e, é, E (UTF-8). The
// shorter lengths have fewer, so that a search's first few thousand matches
// already hold words of every length.
std::vector<std::string> DictionaryWords() {
  static const char* const kLetters[] = {"a", "A", "\xC3\xA1", "\xC3\x81", "b", "e", "\xC3\xA9", "E"};
  std::mt19937 random(20240611u);
  std::discrete_distribution<int> length({0, 1, 3, 8, 48});
  std::uniform_int_distribution<int> letter(0, 7);
  std::vector<std::string> words(std::begin(kNamedWords), std::end(kNamedWords));
  for (int i = 0; i < kRandomWords; ++i) {
    std::string word;
    for (int n = length(random); n > 0; --n) word += kLetters[letter(random)];
    words.push_back(word);
  }
  return words;
}

std::shared_ptr<const WordStore> g_store;
std::vector<std::string> g_texts;  // the display text of every word, by id
// Each word's place when every word of the store, in store order, is sorted
// by a stable sort by text: the order a search's matches must come in.
std::vector<std::size_t> g_place;

const std::string& TextOf(WordId id) { return g_texts[id]; }

// The first word of the store with this display text (Windows-1252).
WordId IdOf(const std::string& text) {
  const auto at = std::find(g_texts.begin(), g_texts.end(), text);
  if (at != g_texts.end()) return static_cast<WordId>(at - g_texts.begin());
  QTest::qFail(("no word " + text + " in the store").c_str(), __FILE__, __LINE__);
  return 0;
}

// The matches of a search, in the order it finds them: the store's words in
// store order, about three in four of them.
class FoundWords {
 public:
  explicit FoundWords(unsigned seed) : random_(seed) {}

  // The next `count` matches, fewer when the store has no more.
  std::vector<WordId> Next(int count) {
    std::vector<WordId> ids;
    std::bernoulli_distribution found(0.75);
    while (static_cast<int>(ids.size()) < count && next_ < g_store->WordCount()) {
      const WordId id = next_++;
      if (found(random_)) ids.push_back(id);
    }
    return ids;
  }

  std::mt19937& Random() { return random_; }

 private:
  std::mt19937 random_;
  WordId next_ = 0;
};

// Adds the matches to the model and to `added`.
void Add(MatchListModel& model, std::vector<WordId>& added, const std::vector<WordId>& ids, bool sorted) {
  model.Add(ids.data(), ids.size(), sorted);
  added.insert(added.end(), ids.begin(), ids.end());
}

// What the list must hold after every added word was flushed: sorted, the
// order a stable sort by text gives the matches in the order found, which is
// store order.
std::vector<WordId> Expected(std::vector<WordId> added, bool sorted) {
  if (sorted) std::sort(added.begin(), added.end(), [](WordId a, WordId b) { return g_place[a] < g_place[b]; });
  return added;
}

QStringList Texts(const std::vector<WordId>& words) {
  QStringList texts;
  for (WordId id : words) texts << FromWindows1252(TextOf(id));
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
  void initTestCase();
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

void MatchListModelTest::initTestCase() {
  QVERIFY(test::UseTemporaryCacheFolder());
  const std::string path = test::WriteTestDictionary(DictionaryWords());
  QVERIFY(!path.empty());
  const DictionaryLoad load = LoadDictionary(path);
  QVERIFY2(load.Loaded(), load.Describe().c_str());
  const WordStoreBuild build = BuildWordStore(load.dictionary, 1);
  QVERIFY2(build.store, build.failure.c_str());
  g_store = build.store;
  for (WordId id = 0; id < g_store->WordCount(); ++id) {
    WordText text;
    g_texts.emplace_back(g_store->Text(id, text));
  }
  std::vector<WordId> sorted(g_texts.size());
  for (WordId id = 0; id < sorted.size(); ++id) sorted[id] = id;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](WordId a, WordId b) { return CompareMatches(TextOf(a), TextOf(b)) < 0; });
  g_place.resize(sorted.size());
  for (std::size_t place = 0; place < sorted.size(); ++place) g_place[sorted[place]] = place;
  QCOMPARE(static_cast<std::size_t>(g_store->WordCount()), kRandomWords + std::size(kNamedWords));
}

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
  model.Clear(g_store);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy rearranged(&model, &QAbstractItemModel::layoutChanged);
  FoundWords found(seed);
  std::uniform_int_distribution<int> roundSize(0, largestRound);
  std::vector<WordId> added;
  for (int round = 0; round < rounds; ++round) {
    const std::vector<WordId> ids = found.Next(roundSize(found.Random()));
    Add(model, added, ids, true);
    inserted.clear();
    rearranged.clear();
    model.Flush();
    // One insertion and at most one rearrangement a round, whatever its size.
    QCOMPARE(inserted.size(), ids.empty() ? 0 : 1);
    QVERIFY(rearranged.size() <= 1);
    QCOMPARE(Texts(model), Texts(Expected(added, true)));
  }
}

void MatchListModelTest::unsortedRoundsKeepArrivalOrder() {
  MatchListModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  model.Clear(g_store);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy rearranged(&model, &QAbstractItemModel::layoutChanged);
  FoundWords found(4);
  std::uniform_int_distribution<int> roundSize(1, 60);
  std::vector<WordId> added;
  for (int round = 0; round < 30; ++round) {
    const int before = model.Count();
    Add(model, added, found.Next(roundSize(found.Random())), false);
    inserted.clear();
    model.Flush();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), before);
    QCOMPARE(inserted.at(0).at(2).toInt(), model.Count() - 1);
    QCOMPARE(Texts(model), Texts(added));
  }
  QCOMPARE(rearranged.size(), 0);

  // A sorted round into this list, which is not in order: every row stays,
  // the old ones in their order and the new ones (words of four letters,
  // which no old one has) in theirs.
  const QStringList listed = Texts(model);
  std::vector<WordId> fresh;
  for (WordId id = g_store->FirstId(4); fresh.size() < 6; id += 97) fresh.push_back(id);
  std::set<QString> freshTexts;
  for (const QString& text : Texts(fresh)) freshTexts.insert(text);
  for (const QString& text : listed) QVERIFY(freshTexts.count(text) == 0);
  model.Add(fresh.data(), fresh.size(), true);
  model.Flush();
  QStringList old;
  QStringList placed;
  for (const QString& text : Texts(model)) (freshTexts.count(text) != 0 ? placed : old) << text;
  QCOMPARE(old, listed);
  QCOMPARE(placed, Texts(Expected(fresh, true)));
}

void MatchListModelTest::pendingMatchesWaitForFlush() {
  MatchListModel model;
  model.Clear(g_store);
  const WordId a = IdOf("a");
  const WordId b = IdOf("b");
  const WordId e = IdOf("e");
  model.Add(&b, 1, true);
  model.Flush();
  QSignalSpy inserting(&model, &QAbstractItemModel::rowsAboutToBeInserted);
  QSignalSpy rearranging(&model, &QAbstractItemModel::layoutAboutToBeChanged);
  QSignalSpy resetting(&model, &QAbstractItemModel::modelAboutToBeReset);

  model.Add(&e, 1, false);
  model.Add(&a, 1, true);
  QVERIFY(model.HasPending());
  QCOMPARE(model.Count(), 1);
  QCOMPARE(model.rowCount(), 1);
  QCOMPARE(inserting.size() + rearranging.size() + resetting.size(), 0);

  // The unsorted one goes to the end, then the sorted one to its place in the whole list.
  model.Flush();
  QVERIFY(!model.HasPending());
  QCOMPARE(Texts(model), QStringList({"a", "b", "e"}));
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
  model.Clear(g_store);
  // The window's list, flushed as the window flushes it.
  RowListView view;
  view.setSelectionMode(QAbstractItemView::ExtendedSelection);
  view.setModel(&model);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view));

  FoundWords found(sorted ? 5 : 6);
  std::vector<WordId> added;
  Add(model, added, found.Next(listedAtFirst), sorted);
  model.Flush(view.selectionModel());
  QCoreApplication::processEvents();
  QCOMPARE(model.Count(), listedAtFirst);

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

  // The words selected and the current word; a word is its id.
  std::vector<WordId> listed = Expected(added, sorted);
  std::set<WordId> selectedWords;
  for (int row : SelectedRows(view)) selectedWords.insert(listed[static_cast<std::size_t>(row)]);
  // Select All leaves no current word.
  const QModelIndex current = view.currentIndex();
  const bool hasCurrent = current.isValid();
  const WordId currentWord = hasCurrent ? listed[static_cast<std::size_t>(current.row())] : 0;

  std::uniform_int_distribution<int> roundSize(0, 120);
  for (int round = 0; round < 40; ++round) {
    Add(model, added, found.Next(roundSize(found.Random())), sorted);
    model.Flush(view.selectionModel());
    QCoreApplication::processEvents();

    listed = Expected(added, sorted);
    QCOMPARE(Texts(model), Texts(listed));
    std::vector<int> expectedRows;
    int expectedCurrent = -1;
    for (std::size_t row = 0; row < listed.size(); ++row) {
      if (selectedWords.count(listed[row]) != 0) expectedRows.push_back(static_cast<int>(row));
      if (hasCurrent && listed[row] == currentWord) expectedCurrent = static_cast<int>(row);
    }
    QCOMPARE(SelectedRows(view), expectedRows);
    QCOMPARE(view.currentIndex().row(), expectedCurrent);
  }
}

void MatchListModelTest::clearEmptiesListAndPending() {
  MatchListModel model;
  model.Clear(g_store);
  const std::vector<WordId> listed = {IdOf("b"), IdOf("a"), IdOf("e")};
  model.Add(listed.data(), listed.size(), true);
  model.Flush();
  const WordId word = IdOf("word");
  model.Add(&word, 1, true);
  model.Add(&listed[0], 1, false);
  QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

  model.Clear(g_store);
  QCOMPARE(reset.size(), 1);
  QCOMPARE(model.Count(), 0);
  QCOMPARE(model.rowCount(), 0);
  QVERIFY(!model.HasPending());
  model.Flush();
  QCOMPARE(inserted.size(), 0);

  model.Add(&word, 1, true);
  model.Flush();
  QCOMPARE(Texts(model), QStringList({"word"}));
}

// Every text a dictionary can hold; a byte Windows-1252 leaves undefined is
// a control character no dictionary holds.
void MatchListModelTest::displayTextIsConvertedFromWindows1252_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QString>("shown");
  QTest::newRow("plain letters") << QByteArray("word") << QString("word");
  QTest::newRow("accented letters") << QByteArray("caf\xE9 na\xEFve") << QString::fromUtf8("caf\u00E9 na\u00EFve");
  QTest::newRow("euro sign and ligature") << QByteArray("\x80\x9C") << QString::fromUtf8("\u20AC\u0153");
}

void MatchListModelTest::displayTextIsConvertedFromWindows1252() {
  QFETCH(QByteArray, text);
  QFETCH(QString, shown);
  MatchListModel model;
  model.Clear(g_store);
  const WordId id = IdOf(text.toStdString());
  model.Add(&id, 1, false);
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
