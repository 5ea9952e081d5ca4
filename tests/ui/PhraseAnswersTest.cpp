// The main window's Words box: with 2 to 4 the search gives answers of
// several words (";dormitory" gives "room dirty"), listed as texts, copied
// and printed as words are; a thousand at a time, Continue giving the next;
// Stop and Continue listing what one run lists; the Words box and the
// Meaning field never both in use; lom.ini keeping the box; and the answers
// as painted.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "services/AppServices.h"
#include "tests/services/FakeDesktop.h"
#include "tests/support/TestDictionaries.h"
#include "tests/ui/SearchWait.h"
#include "tests/ui/TemporaryCache.h"
#include "tests/ui/WhileModal.h"
#include "ui/FilterFields.h"
#include "ui/MatchListModel.h"
#include "ui/MatchListView.h"
#include "ui/PropertiesDialog.h"
#include "ui/SearchView.h"

namespace lom::test {
namespace {

constexpr char kQuietView[] = "[View]\nLiveResults=0\n";

const std::vector<std::string> kWords = {"dormitory", "dirty", "room", "moor", "tidy",
                                         "rot",       "cat",   "dog",  "act",  "god"};

// Pixels much darker than a light ground, in a rectangle of
// device-independent pixels: text.
int InkIn(const QImage& image, const QRect& area, qreal scale) {
  const QRect pixels = QRect(QPointF(area.topLeft() * scale).toPoint(), area.size() * scale) & image.rect();
  int ink = 0;
  for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
    for (int x = pixels.left(); x <= pixels.right(); ++x) ink += qGray(image.pixel(x, y)) < 96;
  }
  return ink;
}

QRect InWindow(const QWidget& widget) { return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size()); }

}  // namespace

class PhraseAnswersTest : public QObject {
  Q_OBJECT

 private:
  FakeDesktop desktop_;
  QString dictionary_;
  QString manyWords_;
  std::string profile_;
  std::unique_ptr<AppServices> services_;
  std::unique_ptr<SearchView> view_;

  void MakeView(const std::string& profileText = kQuietView, const QString& dictionary = QString()) {
    profile_ = MakeTempPath("lom.ini");
    QFile file(QString::fromStdString(profile_));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(profileText.c_str());
    file.close();
    view_.reset();
    services_ = std::make_unique<AppServices>("lom.hlp", profile_, "/", desktop_.Services());
    view_ = std::make_unique<SearchView>(*services_, profile_,
                                         (dictionary.isEmpty() ? dictionary_ : dictionary).toStdString());
    services_->ReadSettings(view_.get());
    view_->Create();
    view_->Show();
  }

  QSpinBox* Words() const { return view_->Filters()->WordsBox(); }

  QStringList Listed() const {
    QStringList texts;
    for (int row = 0; row < view_->Matches().Count(); ++row)
      texts << QString::fromStdString(view_->Matches().Text(row));
    return texts;
  }

  void SetWords(int words) {
    Words()->setFocus();
    Words()->selectAll();
    QTest::keyClicks(Words(), QString::number(words));
    QCOMPARE(Words()->value(), words);
  }

  [[nodiscard]] bool Search(const QString& pattern) {
    view_->PatternBox()->setEditText(QString());
    QTest::keyClicks(view_->PatternBox()->lineEdit(), pattern);
    if (!view_->StartButton()->isEnabled()) return false;
    view_->StartButton()->click();
    return WaitForSearch(*view_);
  }

  // Continue until the search has given every answer.
  [[nodiscard]] bool ContinueToTheEnd() {
    for (int round = 0; round < 100 && view_->Session().State() == SearchState::Stopped; ++round) {
      view_->StartButton()->click();
      if (!WaitForSearch(*view_)) return false;
    }
    return view_->Session().State() == SearchState::Ready;
  }

 private slots:
  void initTestCase() {
    QVERIFY(UseTemporaryCacheFolder());
    dictionary_ = QString::fromStdString(WriteTestDictionary(kWords));
    QVERIFY(!dictionary_.isEmpty());
    // Two-letter words over a few letters: thousands of answers of two and
    // three of them.
    std::vector<std::string> many;
    for (const char a : std::string("abcdefgh")) {
      for (const char b : std::string("aeiou")) many.push_back(std::string{a, b});
    }
    manyWords_ = QString::fromStdString(WriteTestDictionary(many));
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

  // The answers an anagram of two words has, sorted as the list sorts; one
  // word, as before, with Words at 1.
  void anagramsOfSeveralWordsAreListed_data() {
    QTest::addColumn<int>("words");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("one word") << 1 << ";dormitory" << QStringList{"dormitory"};
    // Each set of words once, the commonest (here: the first in the
    // dictionary) first, as lom-find gives them.
    QTest::newRow("two words") << 2 << ";dormitory" << QStringList{"dirty moor", "dormitory", "room dirty"};
    QTest::newRow("two words, not an anagram")
        << 2 << "c?t*" << QStringList{"cat",     "cat act",  "cat cat",  "cat dirty", "cat dog", "cat dormitory",
                                      "cat god", "cat moor", "cat room", "cat rot",   "cat tidy"};
  }

  void anagramsOfSeveralWordsAreListed() {
    QFETCH(int, words);
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    SetWords(words);
    QVERIFY2(Search(pattern), qPrintable(view_->StatusText()));
    QCOMPARE(Listed(), expected);
    QCOMPARE(view_->StatusText(),
             QStringLiteral("%1 match%2").arg(expected.size()).arg(expected.size() == 1 ? "" : "es"));
    QCOMPARE(view_->Matches().HoldsTexts(), words > 1);
  }

  // Copy and Print take the answers as they take words.
  void answersAreCopiedAndPrinted() {
    SetWords(2);
    QVERIFY(Search(QStringLiteral(";dormitory")));
    view_->SelectAllMatches();
    view_->CopyMatches();
    QCOMPARE(desktop_.clipboard, std::string("dirty moor\ndormitory\nroom dirty\n"));

    QTemporaryDir folder;
    const QString file = folder.filePath("answers.pdf");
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
    QVERIFY2(printed.contains("room dirty") && printed.contains("dirty moor"), qPrintable(printed));
  }

  // A thousand answers at a time: the status line says Continue gives more,
  // and Continue does, until every answer is out; the order (dictionary
  // order, unsorted) is the same as when the search stops and goes on at
  // any other moment.
  void aThousandAtATimeAndStopContinueListWhatOneRunLists() {
    MakeView(std::string(kQuietView) + "Sorted=0\n", manyWords_);
    SetWords(3);
    QVERIFY(Search(QStringLiteral("*")));
    QCOMPARE(view_->Matches().Count(), 1000);
    QCOMPARE(view_->StartButton()->text(), QStringLiteral("Con&tinue"));
    QCOMPARE(view_->StatusText(), QStringLiteral("1,000 matches \u2014 Continue for the next 1,000"));
    view_->StartButton()->click();
    QVERIFY(WaitForSearch(*view_));
    QCOMPARE(view_->Matches().Count(), 2000);
    QVERIFY(ContinueToTheEnd());
    const QStringList whole = Listed();
    QVERIFY(whole.size() > 3000);
    QVERIFY(std::find(whole.begin(), whole.end(), QStringLiteral("ba ce di")) != whole.end());
    QCOMPARE(int(QSet<QString>(whole.begin(), whole.end()).size()), whole.size());

    // Stopped at once, wherever that falls, and continued.
    view_->PatternBox()->setEditText(QString());
    QTest::keyClicks(view_->PatternBox()->lineEdit(), QStringLiteral("*"));
    view_->StartButton()->click();
    QCOMPARE(view_->StartButton()->text(), QStringLiteral("S&top"));
    view_->StartButton()->click();
    QVERIFY(WaitForSearch(*view_));
    QVERIFY(Listed().size() < whole.size());
    QVERIFY(ContinueToTheEnd());
    QCOMPARE(Listed(), whole);
  }

  // A meaning is for single words: while one is typed the Words box is
  // greyed, and while Words is above 1 the Meaning field is, each saying why.
  void wordsAndMeaningExcludeEachOther() {
    QLineEdit* meaning = view_->Filters()->MeaningEdit();
    meaning->setFocus();
    QTest::keyClicks(meaning, QStringLiteral("dog"));
    QVERIFY(!Words()->isEnabled());
    QVERIFY(Words()->toolTip().contains(QStringLiteral("empty the Meaning field")));
    meaning->selectAll();
    QTest::keyClick(meaning, Qt::Key_Delete);
    QVERIFY(Words()->isEnabled());
    SetWords(2);
    QVERIFY(!meaning->isEnabled());
    QVERIFY(meaning->toolTip().contains(QStringLiteral("set Words to 1")));
    SetWords(1);
    QVERIFY(meaning->isEnabled());
    // Greyed during a search, and back after it, as the other fields are.
    view_->Filters()->SetEnabled(false);
    QVERIFY(!Words()->isEnabled());
    view_->Filters()->SetEnabled(true);
    QVERIFY(Words()->isEnabled());
  }

  // lom.ini gives the box its value, and Save As Defaults keeps it.
  void lomIniKeepsTheWordsBox() {
    MakeView(std::string(kQuietView) + "[Filters]\nWords=2\n");
    QCOMPARE(Words()->value(), 2);
    QVERIFY(Search(QStringLiteral(";dormitory")));
    QVERIFY(Listed().contains(QStringLiteral("room dirty")));
    SetWords(4);
    QVERIFY(WhileModal<PropertiesDialog>(
        [](PropertiesDialog& dialog) { dialog.Control<QPushButton>(properties::kSaveDefaultsButton)->click(); },
        [&] { view_->EditProperties(); }));
    QFile file(QString::fromStdString(profile_));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QVERIFY2(saved.contains("[Filters]\nWords=4\n"), saved.constData());
    MakeView(saved.toStdString());
    QCOMPARE(Words()->value(), 4);
  }

  // The answers as painted: each row whole, its two words in ink, nothing
  // under the last; the Words box beside its label.
  void theAnswersArePainted() {
    SetWords(2);
    QVERIFY(Search(QStringLiteral(";dormitory")));
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    QApplication::processEvents();
    const qreal scale = view_->devicePixelRatioF();
    const QImage shown = view_->grab().toImage();
    MatchListView* list = view_->MatchListView();
    const QRect viewport = InWindow(*list->viewport());
    for (int row = 0; row < 3; ++row) {
      const QRect rect = list->visualRect(view_->Matches().index(row)).translated(viewport.topLeft());
      QVERIFY(rect.width() >= list->fontMetrics().horizontalAdvance(Listed()[row]));
      // Both words drawn: ink in the rectangle's right half too.
      const QRect words(rect.left(), rect.top(), list->fontMetrics().horizontalAdvance(Listed()[row]), rect.height());
      QVERIFY2(InkIn(shown, words.adjusted(0, 0, -words.width() / 2, 0), scale) > 20, qPrintable(Listed()[row]));
      QVERIFY2(InkIn(shown, words.adjusted(words.width() / 2, 0, 0, 0), scale) > 20, qPrintable(Listed()[row]));
    }
    const QRect last = list->visualRect(view_->Matches().index(2)).translated(viewport.topLeft());
    const QRect below(viewport.left(), last.bottom() + 1, viewport.width(), viewport.bottom() - last.bottom());
    QCOMPARE(InkIn(shown, below, scale), 0);
    QVERIFY(InkIn(shown, InWindow(*Words()), scale) > 5);
    QVERIFY(InkIn(shown, InWindow(*view_->Filters()->WordsLabel()), scale) > 20);
  }
};

}  // namespace lom::test

QTEST_MAIN(lom::test::PhraseAnswersTest)
#include "PhraseAnswersTest.moc"
