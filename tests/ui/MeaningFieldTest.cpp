// The main window's Meaning field over a small dictionary and a small WordNet
// database written here: the list keeps only the words related to the
// meaning, each row's tool tip says how it relates, Start waits for the
// lookup of what the field holds, and a meaning WordNet cannot answer greys
// Start with the reason in the status line.
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>
#include <map>

#include "services/AppServices.h"
#include "tests/services/FakeDesktop.h"
#include "tests/support/TestDictionaries.h"
#include "tests/ui/SearchWait.h"
#include "tests/ui/TemporaryCache.h"
#include "ui/FilterFields.h"
#include "ui/MatchListModel.h"
#include "ui/MatchListView.h"
#include "ui/SearchView.h"

namespace lom::test {
namespace {

constexpr char kQuietView[] = "[View]\nLiveResults=0\n";

const std::vector<std::string> kWords = {"bird", "cat", "dog",    "eagle", "hawk",  "hawks",
                                         "kite", "owl", "raptor", "robin", "talon", "bird of prey"};

// A WordNet database of nouns only, in its files' format: each synset a
// line of a fixed width, so that its offset is known before it is written.
class WordNetFixture {
 public:
  static constexpr int kLine = 160;

  // Synset `n` (from 0, in order); pointers such as "~ 2" (a more specific
  // term in synset 2).
  void Add(const QStringList& words, const QStringList& pointers, const QString& gloss) {
    const int synset = static_cast<int>(lines_.size());
    QString line = Offset(synset) + QStringLiteral(" 05 n %1").arg(words.size(), 2, 16, QLatin1Char('0'));
    for (const QString& word : words) {
      line += QLatin1Char(' ') + word + QStringLiteral(" 0");
      index_[word.toLower()] << Offset(synset);
    }
    line += QStringLiteral(" %1").arg(pointers.size(), 3, 10, QLatin1Char('0'));
    for (const QString& pointer : pointers) {
      const QStringList parts = pointer.split(QLatin1Char(' '));
      line += QStringLiteral(" %1 %2 n 0000").arg(parts[0], Offset(parts[1].toInt()));
    }
    lines_ << line + QStringLiteral(" | ") + gloss;
  }

  bool Write(const QString& folder) const {
    QByteArray data = Padded(QStringLiteral("  1 licence"));
    for (const QString& line : lines_) data += Padded(line);
    QByteArray index = "  1 licence\n";
    for (const auto& [lemma, offsets] : index_) {
      index += QStringLiteral("%1 n %2 0 %2 0 %3  \n").arg(lemma).arg(offsets.size()).arg(offsets.join(' ')).toUtf8();
    }
    bool written = Set(folder, "data.noun", data) && Set(folder, "index.noun", index);
    for (const char* part : {"verb", "adj", "adv"}) {
      written = written && Set(folder, QStringLiteral("data.%1").arg(part), Padded(QStringLiteral("  1 licence"))) &&
                Set(folder, QStringLiteral("index.%1").arg(part), "  1 licence\n");
    }
    return written;
  }

 private:
  static QString Offset(int synset) { return QStringLiteral("%1").arg(kLine * (synset + 1), 8, 10, QLatin1Char('0')); }
  static QByteArray Padded(const QString& line) {
    return line.leftJustified(kLine - 1, QLatin1Char(' ')).toUtf8() + '\n';
  }
  static bool Set(const QString& folder, const QString& name, const QByteArray& contents) {
    QFile file(folder + QLatin1Char('/') + name);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
  }

  QStringList lines_;
  std::map<QString, QStringList> index_;
};

}  // namespace

class MeaningFieldTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir wordnet_;
  FakeDesktop desktop_;
  QString dictionary_;
  std::unique_ptr<AppServices> services_;
  std::unique_ptr<SearchView> view_;

  void MakeView() {
    const std::string profile = MakeTempPath("lom.ini");
    QFile file(QString::fromStdString(profile));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kQuietView);
    file.close();
    view_.reset();
    services_ = std::make_unique<AppServices>("lom.hlp", profile, "/", desktop_.Services());
    view_ = std::make_unique<SearchView>(*services_, profile, dictionary_.toStdString());
    services_->ReadSettings(view_.get());
    view_->Create();
    view_->Show();
  }

  QLineEdit* Meaning() const { return view_->Filters()->MeaningEdit(); }

  QStringList Listed() const {
    QStringList texts;
    for (int row = 0; row < view_->Matches().Count(); ++row)
      texts << QString::fromStdString(view_->Matches().Text(row));
    return texts;
  }

  // Typed as a user types; true once the window has the answer for it.
  [[nodiscard]] bool TypeMeaning(const QString& meaning) {
    Meaning()->setFocus();
    Meaning()->selectAll();
    QTest::keyClick(Meaning(), Qt::Key_Delete);
    QTest::keyClicks(Meaning(), meaning);
    return QTest::qWaitFor([&] { return !view_->StatusText().startsWith(QStringLiteral("Looking up")); }, 10000);
  }

  [[nodiscard]] bool Search(const QString& pattern) {
    view_->PatternBox()->setEditText(QString());
    QTest::keyClicks(view_->PatternBox()->lineEdit(), pattern);
    if (!view_->StartButton()->isEnabled()) return false;
    view_->StartButton()->click();
    return WaitForSearch(*view_);
  }

 private slots:
  void initTestCase() {
    QVERIFY(UseTemporaryCacheFolder());
    QVERIFY(wordnet_.isValid());
    WordNetFixture fixture;
    fixture.Add({"bird_of_prey", "raptor"}, {"@ 1", "~ 2", "~ 3", "%p 5"}, "a bird that hunts");
    fixture.Add({"bird"}, {"~ 0"}, "a feathered animal");
    fixture.Add({"hawk"}, {"@ 0", "~ 4"}, "a diurnal hunter");
    fixture.Add({"owl"}, {"@ 0"}, "a nocturnal hunter");
    fixture.Add({"kite"}, {"@ 2"}, "a long-winged hawk");
    fixture.Add({"talon"}, {}, "a claw");
    fixture.Add({"eagle"}, {}, "large birds of prey");
    fixture.Add({"dog"}, {}, "a domestic animal");
    QVERIFY(fixture.Write(wordnet_.path()));
    qputenv("WNSEARCHDIR", QFile::encodeName(wordnet_.path()));
    dictionary_ = QString::fromStdString(WriteTestDictionary(kWords));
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

  // Only the words the meaning reaches, whatever the pattern lets through;
  // an empty field searches as before.
  void theListKeepsOnlyRelatedWords_data() {
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("every length") << "bird of prey"
                                  << "*"
                                  << QStringList{"bird", "eagle", "hawk", "hawks", "kite", "owl", "raptor", "talon"};
    QTest::newRow("with a pattern") << "Birds of Prey"
                                    << "????" << QStringList{"bird", "hawk", "kite"};
    QTest::newRow("a kind of a kind") << "hawk"
                                      << "*" << QStringList{"bird", "bird of prey", "kite", "raptor"};
    QTest::newRow("no meaning") << ""
                                << "???" << QStringList{"cat", "dog", "owl"};
  }

  void theListKeepsOnlyRelatedWords() {
    QFETCH(QString, meaning);
    QFETCH(QString, pattern);
    QFETCH(QStringList, expected);
    QVERIFY(TypeMeaning(meaning));
    QVERIFY2(Search(pattern), qPrintable(view_->StatusText()));
    QCOMPARE(Listed(), expected);
  }

  // The tool tip says how a match relates, for the meaning it was searched
  // with, even after the field has changed; a search without a meaning
  // shows none.
  void eachRowsToolTipSaysHowItRelates() {
    QVERIFY(TypeMeaning(QStringLiteral("bird of prey")));
    QVERIFY(Search(QStringLiteral("*")));
    const int kite = Listed().indexOf(QStringLiteral("kite"));
    QVERIFY(kite >= 0);
    const QModelIndex row = view_->Matches().index(kite);
    const QString expected = QStringLiteral("kite \u2014 a kind of hawk, a kind of bird of prey");
    QCOMPARE(row.data(Qt::ToolTipRole).toString(), expected);
    QVERIFY(TypeMeaning(QStringLiteral("dog")));
    QCOMPARE(row.data(Qt::ToolTipRole).toString(), expected);

    // As the user meets it: the pointer resting on the row.
    MatchListView* list = view_->MatchListView();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    const QPoint at = list->visualRect(row).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    QTRY_COMPARE(QToolTip::text(), expected);
    QToolTip::hideText();

    QVERIFY(TypeMeaning(QString()));
    QVERIFY(Search(QStringLiteral("*")));
    QCOMPARE(view_->Matches().index(0).data(Qt::ToolTipRole), QVariant());
  }

  // Start waits for the answer for what the field holds; typed over, an
  // answer on its way is not the search's.
  void startWaitsForTheLookup() {
    view_->PatternBox()->setEditText(QStringLiteral("????"));
    QVERIFY(view_->StartButton()->isEnabled());
    Meaning()->setFocus();
    QTest::keyClicks(Meaning(), QStringLiteral("dog"));
    QVERIFY(!view_->StartButton()->isEnabled());
    QCOMPARE(view_->StatusText(), QStringLiteral("Looking up \"dog\" in WordNet\u2026"));
    QTest::keyClick(Meaning(), Qt::Key_Return);
    QCOMPARE(view_->Matches().Count(), 0);
    // Typed over while the pause runs: only the new meaning counts.
    QTest::keyClick(Meaning(), Qt::Key_Backspace);
    QTest::keyClick(Meaning(), Qt::Key_Backspace);
    QTest::keyClick(Meaning(), Qt::Key_Backspace);
    QTest::keyClicks(Meaning(), QStringLiteral("hawk"));
    QTRY_VERIFY(view_->StartButton()->isEnabled());
    QCOMPARE(view_->StatusText(), QString());
    QVERIFY(Search(QStringLiteral("????")));
    QCOMPARE(Listed(), (QStringList{"bird", "kite"}));
  }

  // A meaning WordNet has no entry for, or no database at all: told in the
  // status line, Start greyed until the field is mended.
  void aMeaningWithoutAnswerGreysStart() {
    view_->PatternBox()->setEditText(QStringLiteral("????"));
    QVERIFY(TypeMeaning(QStringLiteral("griffin")));
    QVERIFY(!view_->StartButton()->isEnabled());
    QCOMPARE(view_->StatusText(), QStringLiteral("WordNet has no entry for \"griffin\""));
    QVERIFY(TypeMeaning(QStringLiteral("owl")));
    QVERIFY(view_->StartButton()->isEnabled());

    const QByteArray kept = qgetenv("WNSEARCHDIR");
    qputenv("WNSEARCHDIR", QFile::encodeName(wordnet_.path() + QStringLiteral("/none")));
    MakeView();
    qputenv("WNSEARCHDIR", kept);
    view_->PatternBox()->setEditText(QStringLiteral("????"));
    QVERIFY(TypeMeaning(QStringLiteral("owl")));
    QVERIFY(!view_->StartButton()->isEnabled());
    QVERIFY2(view_->StatusText().startsWith(
                 QStringLiteral("There is no WordNet database in %1/none: ").arg(wordnet_.path())),
             qPrintable(view_->StatusText()));
    QVERIFY(view_->StatusText().endsWith(QStringLiteral("(package wordnet-base)")));
    QVERIFY(TypeMeaning(QString()));
    QVERIFY(view_->StartButton()->isEnabled());
  }

  // Named for a screen reader, reached by Alt+M, greyed while a search
  // runs (its place in the Tab order is checked with the other fields').
  void theFieldIsNamedReachedAndGreyed() {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Meaning());
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Meaning"));
    QVERIFY(Meaning()->toolTip().contains(QStringLiteral("bird of prey")));
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    view_->PatternBox()->setFocus();
    QTest::keyClick(view_->PatternBox()->lineEdit(), Qt::Key_M, Qt::AltModifier);
    QVERIFY(Meaning()->hasFocus());
    view_->Filters()->SetEnabled(false);
    QVERIFY(!Meaning()->isEnabled());
    QVERIFY(!view_->Filters()->MeaningLabel()->isEnabled());
  }
};

}  // namespace lom::test

QTEST_MAIN(lom::test::MeaningFieldTest)
#include "MeaningFieldTest.moc"
