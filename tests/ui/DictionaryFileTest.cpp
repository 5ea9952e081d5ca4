// The desktop program and its dictionary file as it changes under it: a file
// damaged on disk is named in the status line, drawn there, while the list
// keeps the words that were read; a file rebuilt while the program runs is
// read afresh at the next Start, while a search stopped before goes on over
// the words it read at its start. Each runs the whole program in-process
// (TestProgram) on fake desktop services.

// The dictionary headers come before any Qt header: they name parameters
// `slots`, which Qt defines as a keyword macro.
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QtTest>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestDictionaries.h"
#include "tests/ui/SearchGate.h"
#include "tests/ui/SearchWait.h"
#include "tests/ui/TemporaryCache.h"
#include "tests/ui/TestProgram.h"
#include "ui/MainWindow.h"
#include "ui/MatchListModel.h"
#include "ui/MatchListView.h"
#include "ui/SearchView.h"
#include "ui/StatusLine.h"

namespace lom {
namespace {

using test::TestProgram;

// Live results off: a search that started by itself while a test waits
// would be none of the test's doing.
const QByteArray kQuietView = "[View]\nLiveResults=0\n";

// Words of 3 and 4 letters, then `sixes` words of 6 letters: a block long
// enough to cut into.
std::vector<std::string> Words(int sixes) {
  std::vector<std::string> words = {"cat", "cot", "cut", "coat", "cast"};
  const char letters[] = "abdeghijklmnoprstuvw";
  for (int i = 0; i < sixes; ++i) {
    std::string word;
    for (int k = 0, n = i; k < 6; ++k, n /= 20) word += letters[n % 20];
    words.push_back(word);
  }
  return words;
}

// Searches for `pattern` to the end; false when the search did not end.
[[nodiscard]] bool Search(SearchView& view, const QString& pattern) {
  view.PatternBox()->setEditText(pattern);
  view.StartButton()->click();
  return test::WaitForSearch(view);
}

QStringList Listed(SearchView& view) {
  QStringList texts;
  for (int row = 0; row < view.Matches().Count(); ++row) texts << QString::fromStdString(view.Matches().Text(row));
  return texts;
}

// Pixels of text in the status line to the right of `x`.
int InkRightOf(StatusLine& status, int x) {
  const QImage drawn = status.grab().toImage();
  int ink = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int column = x; column < drawn.width(); ++column) ink += qGray(drawn.pixel(column, y)) < 96;
  }
  return ink;
}

}  // namespace

class DictionaryFileTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void damageIsToldWhileTheWordsReadAreListed_data();
  void damageIsToldWhileTheWordsReadAreListed();
  void aRebuiltDictionaryIsReadAfreshAtStart();
};

void DictionaryFileTest::initTestCase() { QVERIFY(test::UseTemporaryCacheFolder()); }

void DictionaryFileTest::damageIsToldWhileTheWordsReadAreListed_data() {
  QTest::addColumn<QString>("dictionary");
  QTest::addColumn<int>("cutBytes");
  QTest::addColumn<QString>("told");
  const QString whole = QString::fromStdString(test::WriteTestDictionary(Words(3000)));
  QTest::newRow("cut short") << whole << 300 << "words.qdx: the file ends inside the block of 6-letter words";
  QTest::newRow("wrong checksum") << QStringLiteral(LOM_TEST_DATA "/checksum-letter-changed.qdx") << 0
                                  << "words.qdx: the file does not match its checksum";
}

// lom-find names the file and the block on its error stream; the window says
// the same after its count of matches, and draws it.
void DictionaryFileTest::damageIsToldWhileTheWordsReadAreListed() {
  QFETCH(QString, dictionary);
  QFETCH(int, cutBytes);
  QFETCH(QString, told);
  TestProgram program(dictionary, kQuietView);
  QVERIFY(program.Ready());
  const std::string path = program.Folder().toStdString() + "/words.qdx";
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - cutBytes);
  program.Start();
  MainWindow& frame = program.Frame();
  frame.resize(1000, frame.height());
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  SearchView& view = program.View();

  QVERIFY(Search(view, QStringLiteral("*")));
  const QStringList listed = Listed(view);
  const QString count =
      QLocale(QLocale::English).toString(listed.size()) + (listed.size() == 1 ? " match" : " matches");
  QCOMPARE(view.StatusText(), count + QStringLiteral(" \u2014 ") + told);
  if (cutBytes > 0) {
    QVERIFY(listed.contains("cat") && listed.contains("coat"));
    QVERIFY2(listed.size() > 2000 && listed.size() < 3005, qPrintable(count));
  }

  StatusLine* status = program.Frame().Status();
  QTRY_COMPARE(status->ShownText(), view.StatusText());
  // Drawn: there is text past where the count alone would end.
  const int countEnds = status->contentsRect().left() + status->fontMetrics().horizontalAdvance(count + " \u2014 ");
  QVERIFY(InkRightOf(*status, countEnds) > 50);

  // A search that reads no damaged block tells only what the checksum says.
  if (cutBytes > 0) {
    QVERIFY(Search(view, QStringLiteral("c?t")));
    QCOMPARE(view.StatusText(),
             QStringLiteral("3 matches \u2014 words.qdx: the file ends before its checksum: it is incomplete"));
  }
}

// Words of 7 to 20 letters, a few of each, after Words(sixes): a search of
// them all takes a step for each length.
std::vector<std::string> WordsOfManyLengths(int sixes) {
  std::vector<std::string> words = Words(sixes);
  for (int length = 7; length <= 20; ++length) {
    for (char first : {'d', 'e', 'g'}) words.push_back(first + std::string(static_cast<std::size_t>(length - 1), 'o'));
  }
  return words;
}

// Rebuilt and renamed into place, as lom-mkdict does: the next Start reads
// the new file's words, not the old header's offsets into it. A search
// stopped before the rebuild goes on over the words it read at its start,
// which the window keeps: Continue lists the old file's words whole, and
// tells of no damage.
void DictionaryFileTest::aRebuiltDictionaryIsReadAfreshAtStart() {
  TestProgram program(QString::fromStdString(test::WriteTestDictionary(WordsOfManyLengths(50))), kQuietView);
  QVERIFY(program.Ready());
  program.Start();
  SearchView& view = program.View();
  QVERIFY(Search(view, QStringLiteral("c?t")));
  QCOMPARE(Listed(view), QStringList({"cat", "cot", "cut"}));
  QVERIFY(Search(view, QStringLiteral("*")));
  const QStringList everyWord = Listed(view);

  // A search of every word, stopped where a gate first holds it.
  test::SearchGate gate;
  view.Session().SetStepHook(gate.Hook());
  view.StartButton()->click();
  QVERIFY(test::WaitAtGate(view, gate, 0));
  view.StartButton()->click();
  gate.Open();
  QVERIFY(test::WaitForSearch(view));
  QCOMPARE(view.Session().State(), SearchState::Stopped);
  if (Listed(view).size() == everyWord.size())
    QSKIP("every length was searched before the Stop: more cores than lengths");

  std::vector<std::string> rebuilt = {"at", "be", "go", "cat", "cut", "city", "cart"};
  for (const std::string& word : Words(400)) {
    if (word.size() == 6) rebuilt.push_back(word);
  }
  const std::string fresh = test::WriteTestDictionary(rebuilt);
  const std::string path = program.Folder().toStdString() + "/words.qdx";
  QCOMPARE(std::rename(fresh.c_str(), path.c_str()), 0);

  view.StartButton()->click();
  QVERIFY(test::WaitForSearch(view));
  QCOMPARE(view.Session().State(), SearchState::Ready);
  QCOMPARE(Listed(view), everyWord);
  QCOMPARE(view.StatusText(), QLocale(QLocale::English).toString(everyWord.size()) + QStringLiteral(" matches"));

  QVERIFY(Search(view, QStringLiteral("c?t")));
  QCOMPARE(Listed(view), QStringList({"cat", "cut"}));
  QCOMPARE(view.StatusText(), QStringLiteral("2 matches"));
  QVERIFY(Search(view, QStringLiteral("??")));
  QCOMPARE(Listed(view), QStringList({"at", "be", "go"}));
}

}  // namespace lom

QTEST_MAIN(lom::DictionaryFileTest)
#include "DictionaryFileTest.moc"
