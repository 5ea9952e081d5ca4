// The main window's tests on the whole match: the Enumeration, With and
// Without fields and the Variables box. What they keep over a small
// dictionary of words and phrases, an enumeration that cannot be read
// greying Start, their interplay with the order of the list and with Stop
// and Continue, lom.ini keeping them, and the row they stand in as painted,
// whole however narrow the window.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "resources/ControlIds.h"
#include "search/MatchOrder.h"
#include "services/AppServices.h"
#include "tests/services/FakeDesktop.h"
#include "tests/support/TestDictionaries.h"
#include "tests/ui/SearchGate.h"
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

// Words, phrases of each shape, and 4-letter words with and without a
// repeated-letter shape.
const std::vector<std::string> kWords = {
    "cat",  "cot",  "cut",  "cete",       "abba",       "deed",      "noon",          "dog",
    "coat", "taco", "tee",  "eel",        "geese",      "cheese",    "piece of cake", "pieceofcake",
    "pie",  "of",   "cake", "well-being", "well being", "wellbeing", "o'clock",
};

// The letters of a match that the search counts: a space, a hyphen and an
// apostrophe are no letters.
int Count(const QString& word, QChar letter) { return int(word.count(letter)); }

// A widget's rectangle in its window.
QRect InWindow(const QWidget& widget) { return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size()); }

// Pixels of a rectangle, given in device-independent pixels, much darker than
// a light ground: text.
int InkIn(const QImage& image, const QRect& area, qreal scale) {
  const QRect pixels = QRect(QPointF(area.topLeft() * scale).toPoint(), area.size() * scale) & image.rect();
  int ink = 0;
  for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
    for (int x = pixels.left(); x <= pixels.right(); ++x) ink += qGray(image.pixel(x, y)) < 96;
  }
  return ink;
}

}  // namespace

class FilterControlsTest : public QObject {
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

  FilterFields& Filters() const { return *view_->Filters(); }

  QStringList Listed() const {
    QStringList texts;
    for (int row = 0; row < view_->Matches().Count(); ++row)
      texts << QString::fromStdString(view_->Matches().Text(row));
    return texts;
  }

  // Typed as a user types, into the field he has gone to, so the window
  // hears of it as it does then.
  static void Retype(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }

  void TypePattern(const QString& pattern) {
    view_->PatternBox()->setEditText(QString());
    QTest::keyClicks(view_->PatternBox()->lineEdit(), pattern);
  }

  void SetFilters(const QString& enumeration, const QString& with, const QString& without, bool variables) {
    Retype(Filters().EnumerationEdit(), enumeration);
    Retype(Filters().WithEdit(), with);
    Retype(Filters().WithoutEdit(), without);
    if (Filters().VariablesBox()->isChecked() != variables) QTest::mouseClick(Filters().VariablesBox(), Qt::LeftButton);
  }

  [[nodiscard]] bool Search(const QString& pattern) {
    TypePattern(pattern);
    view_->StartButton()->click();
    return WaitForSearch(*view_);
  }

 private slots:
  void initTestCase() {
    QVERIFY(UseTemporaryCacheFolder());
    dictionary_ = QString::fromStdString(WriteTestDictionary(kWords));
    QVERIFY(!dictionary_.isEmpty());
    // Every word of 7 letters over a few letters: a search of many steps.
    std::vector<std::string> many;
    const char letters[] = "acdet";
    for (int i = 0; i < 5 * 5 * 5 * 5 * 5 * 5 * 5; ++i) {
      std::string word;
      for (int k = 0, n = i; k < 7; ++k, n /= 5) word += letters[n % 5];
      many.push_back(word);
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

  // What each test keeps, as the list shows it (sorted).
  void theFieldsKeepTheirMatches_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("enumeration");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("without");
    QTest::addColumn<bool>("variables");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("phrase of three words") << "*"
                                           << "(5,2,4)"
                                           << ""
                                           << "" << false << QStringList{"piece of cake"};
    QTest::newRow("one word of as many letters") << "piece*"
                                                 << "11"
                                                 << ""
                                                 << "" << false << QStringList{"pieceofcake"};
    QTest::newRow("hyphen") << "well*"
                            << "4-5"
                            << ""
                            << "" << false << QStringList{"well-being"};
    QTest::newRow("space") << "well*"
                           << " 4,5 "
                           << ""
                           << "" << false << QStringList{"well being"};
    QTest::newRow("apostrophe") << "*"
                                << "1'5"
                                << ""
                                << "" << false << QStringList{"o'clock"};
    QTest::newRow("with") << "c?t"
                          << ""
                          << "o"
                          << "" << false << QStringList{"cot"};
    QTest::newRow("with, as many times") << "*e"
                                         << ""
                                         << "ee"
                                         << "c" << false << QStringList{"geese", "tee"};
    QTest::newRow("without") << "c?t"
                             << ""
                             << ""
                             << "a o" << false << QStringList{"cut"};
    QTest::newRow("variables") << "1221"
                               << ""
                               << ""
                               << "" << true << QStringList{"abba", "deed", "noon"};
    QTest::newRow("variables, letters between") << "c1t1"
                                                << ""
                                                << ""
                                                << "" << true << QStringList{"cete"};
    // Off, a digit is any one letter, as it always was.
    QTest::newRow("digits without variables")
        << "1221"
        << ""
        << ""
        << "" << false << QStringList{"abba", "cake", "cete", "coat", "deed", "noon", "taco"};
    QTest::newRow("all together") << "1*"
                                  << "(3)"
                                  << "e"
                                  << "l" << true << QStringList{"pie", "tee"};
  }

  void theFieldsKeepTheirMatches() {
    QFETCH(QString, pattern);
    QFETCH(QString, enumeration);
    QFETCH(QString, with);
    QFETCH(QString, without);
    QFETCH(bool, variables);
    QFETCH(QStringList, expected);
    SetFilters(enumeration, with, without, variables);
    QVERIFY2(Search(pattern), "the search ended");
    QCOMPARE(Listed(), expected);
    QCOMPARE(view_->StatusText(),
             QStringLiteral("%1 match%2").arg(expected.size()).arg(expected.size() == 1 ? "" : "es"));
  }

  // An enumeration that cannot be read is told where a pattern's error is,
  // and greys Start until it is mended; Enter does nothing meanwhile.
  void aMalformedEnumerationGreysStartUntilMended_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mended");
    QTest::newRow("two commas") << "4,,5"
                                << "4,5";
    QTest::newRow("open parenthesis") << "(5,2,4"
                                      << "(5,2,4)";
    QTest::newRow("a word of none") << "0"
                                    << "4";
    QTest::newRow("letters") << "five"
                             << "";
  }

  void aMalformedEnumerationGreysStartUntilMended() {
    QFETCH(QString, typed);
    QFETCH(QString, mended);
    TypePattern(QStringLiteral("*"));
    QVERIFY(view_->StartButton()->isEnabled());
    Retype(Filters().EnumerationEdit(), typed);
    QVERIFY(!view_->StartButton()->isEnabled());
    QVERIFY2(view_->StatusText().startsWith(QStringLiteral("The enumeration '%1'").arg(typed)),
             qPrintable(view_->StatusText()));
    QTest::keyClick(Filters().EnumerationEdit(), Qt::Key_Return);
    QCOMPARE(view_->Session().State(), SearchState::NotReady);
    QCOMPARE(view_->Matches().Count(), 0);

    Retype(Filters().EnumerationEdit(), mended);
    QVERIFY(view_->StartButton()->isEnabled());
    QCOMPARE(view_->StatusText(), QString());
    // Enter in the field starts the search, as it does in the pattern box.
    QTest::keyClick(Filters().EnumerationEdit(), Qt::Key_Return);
    QVERIFY(WaitForSearch(*view_));
    QVERIFY(view_->Matches().Count() > 0);
  }

  // Letters only in With and Without; the status line names the field.
  void withAndWithoutTakeLettersOnly() {
    TypePattern(QStringLiteral("c?t"));
    Retype(Filters().WithEdit(), QStringLiteral("o3"));
    QVERIFY(!view_->StartButton()->isEnabled());
    QCOMPARE(view_->StatusText(), QStringLiteral("With takes letters only, not 'o3'"));
    Retype(Filters().WithEdit(), QStringLiteral("o"));
    Retype(Filters().WithoutEdit(), QStringLiteral("?"));
    QCOMPARE(view_->StatusText(), QStringLiteral("Without takes letters only, not '?'"));
    Retype(Filters().WithoutEdit(), QString());
    QVERIFY(view_->StartButton()->isEnabled());
  }

  // Sorted or not, the list holds what a plain count of letters over the
  // unfiltered search keeps: sorted in the list's order, unsorted in the
  // dictionary's.
  void theOrderIsTheListsWithTheFields_data() {
    QTest::addColumn<bool>("sorted");
    QTest::newRow("sorted") << true;
    QTest::newRow("unsorted") << false;
  }

  void theOrderIsTheListsWithTheFields() {
    QFETCH(bool, sorted);
    MakeView(std::string(kQuietView) + (sorted ? "Sorted=1\n" : "Sorted=0\n"), manyWords_);
    QVERIFY(Search(QStringLiteral("c*")));
    QStringList expected;
    for (const QString& word : Listed()) {
      if (Count(word, 'a') >= 2 && Count(word, 'e') >= 1 && Count(word, 'd') == 0) expected << word;
    }
    QVERIFY(expected.size() > 1000);
    SetFilters(QStringLiteral("7"), QStringLiteral("aae"), QStringLiteral("d"), false);
    QVERIFY(Search(QStringLiteral("c*")));
    QCOMPARE(Listed(), expected);
    if (sorted) {
      const QStringList listed = Listed();
      QVERIFY(std::is_sorted(listed.begin(), listed.end(), [](const QString& a, const QString& b) {
        return CompareMatches(a.toStdString(), b.toStdString()) < 0;
      }));
    }
  }

  // Stopped and continued, the filtered search lists what one run lists;
  // a field changed while stopped starts over, as a pattern edit does.
  void stopAndContinueListWhatOneRunLists() {
    MakeView(std::string(kQuietView) + "Sorted=0\n", manyWords_);
    SetFilters(QStringLiteral("(7)"), QStringLiteral("t"), QStringLiteral("d"), false);
    QVERIFY(Search(QStringLiteral("*e")));
    const QStringList expected = Listed();
    QVERIFY(expected.size() > 1000);

    SearchGate gate;
    view_->Session().SetStepHook(gate.Hook());
    TypePattern(QStringLiteral("*e"));
    view_->StartButton()->click();
    QVERIFY(LetSteps(*view_, gate, 5));
    // Greyed while it runs, as the pattern box is.
    QVERIFY(!Filters().EnumerationEdit()->isEnabled());
    QVERIFY(!Filters().VariablesBox()->isEnabled());
    view_->StartButton()->click();
    gate.Open();
    QVERIFY(WaitForSearch(*view_));
    view_->Session().SetStepHook(nullptr);
    QCOMPARE(view_->StartButton()->text(), QString("Con&tinue"));
    QVERIFY(Filters().WithEdit()->isEnabled());
    const QStringList part = Listed();
    QVERIFY(part.size() < expected.size());
    QCOMPARE(part, expected.mid(0, part.size()));
    view_->StartButton()->click();
    QVERIFY(WaitForSearch(*view_));
    QCOMPARE(Listed(), expected);

    // Stopped again, then a field changed: Start, from the first length.
    SearchGate again;
    view_->Session().SetStepHook(again.Hook());
    view_->StartButton()->click();
    QVERIFY(LetSteps(*view_, again, 2));
    view_->StartButton()->click();
    again.Open();
    QVERIFY(WaitForSearch(*view_));
    view_->Session().SetStepHook(nullptr);
    QCOMPARE(view_->StartButton()->text(), QString("Con&tinue"));
    QTest::mouseClick(Filters().VariablesBox(), Qt::LeftButton);
    QCOMPARE(view_->StartButton()->text(), QString("S&tart"));
    QCOMPARE(view_->LengthDisplay()->text(), QString());
    QTest::mouseClick(Filters().VariablesBox(), Qt::LeftButton);
    view_->StartButton()->click();
    QVERIFY(WaitForSearch(*view_));
    QCOMPARE(Listed(), expected);
  }

  // lom.ini gives the fields their values at start, and Save As Defaults
  // keeps what they hold then.
  void lomIniKeepsTheFields() {
    MakeView(std::string(kQuietView) + "[Filters]\nEnumeration=(5,2,4)\nWith=\xC3\xA9k\nWithout=z\nVariables=1\n");
    QCOMPARE(Filters().EnumerationEdit()->text(), QStringLiteral("(5,2,4)"));
    QCOMPARE(Filters().WithEdit()->text(), QStringLiteral("\u00E9k"));
    QCOMPARE(Filters().WithoutEdit()->text(), QStringLiteral("z"));
    QVERIFY(Filters().VariablesBox()->isChecked());
    // And the search has them: é counts as e, as in the pattern.
    QVERIFY(Search(QStringLiteral("*")));
    QCOMPARE(Listed(), QStringList{"piece of cake"});

    SetFilters(QStringLiteral("4-5"), QStringLiteral("b"), QString(), false);
    QVERIFY(WhileModal<PropertiesDialog>(
        [](PropertiesDialog& dialog) { dialog.Control<QPushButton>(properties::kSaveDefaultsButton)->click(); },
        [&] { view_->EditProperties(); }));
    QFile file(QString::fromStdString(profile_));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    QVERIFY2(saved.contains("[Filters]\nEnumeration=4-5\nWith=b\nWithout=\nVariables=0\n"), saved.constData());
    // Cancelled, the dialog leaves the fields as they were.
    QCOMPARE(Filters().EnumerationEdit()->text(), QStringLiteral("4-5"));

    MakeView(saved.toStdString());
    QCOMPARE(Filters().EnumerationEdit()->text(), QStringLiteral("4-5"));
    QCOMPARE(Filters().WithEdit()->text(), QStringLiteral("b"));
    QVERIFY(!Filters().VariablesBox()->isChecked());
    QVERIFY(Search(QStringLiteral("*")));
    QCOMPARE(Listed(), QStringList{"well-being"});
  }

  // A value the window never wrote reads as none: the window searches.
  void brokenValuesInLomIniReadAsNone_data() {
    QTest::addColumn<QString>("filters");
    QTest::newRow("counts that make no enumeration") << "Enumeration=5,,4\n";
    QTest::newRow("not an enumeration") << "Enumeration=5;4\n";
    QTest::newRow("digits for letters") << "With=3\nWithout=4\n";
    QTest::newRow("binary") << "Enumeration=\xFF\x01\nWith=\x02\nVariables=x\n";
  }

  void brokenValuesInLomIniReadAsNone() {
    QFETCH(QString, filters);
    MakeView(std::string(kQuietView) + "[Filters]\n" + filters.toLatin1().toStdString());
    QCOMPARE(Filters().EnumerationEdit()->text(), QString());
    QCOMPARE(Filters().WithEdit()->text(), QString());
    QCOMPARE(Filters().WithoutEdit()->text(), QString());
    QVERIFY(!Filters().VariablesBox()->isChecked());
    QVERIFY(Search(QStringLiteral("c?t")));
    QCOMPARE(Listed(), (QStringList{"cat", "cot", "cut"}));
  }

  // Each field is named by its label, which takes the focus to it with its
  // mnemonic; the box is named by its text.
  void theFieldsAreNamedAndReachedByTheirMnemonics_data() {
    QTest::addColumn<QString>("object");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("key");
    QTest::newRow("Enumeration") << "enumerationEdit" << int(QAccessible::EditableText) << "Enumeration"
                                 << int(Qt::Key_N);
    QTest::newRow("With") << "withEdit" << int(QAccessible::EditableText) << "With letters" << int(Qt::Key_W);
    QTest::newRow("Without") << "withoutEdit" << int(QAccessible::EditableText) << "Without letters" << int(Qt::Key_O);
    QTest::newRow("Variables") << "variablesBox" << int(QAccessible::CheckBox) << "Variables" << int(Qt::Key_V);
    QTest::newRow("Meaning") << "meaningEdit" << int(QAccessible::EditableText) << "Meaning" << int(Qt::Key_M);
    QTest::newRow("Words") << "wordsBox" << int(QAccessible::SpinBox) << "Words" << int(Qt::Key_R);
  }

  void theFieldsAreNamedAndReachedByTheirMnemonics() {
    QFETCH(QString, object);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(int, key);
    auto* control = view_->findChild<QWidget*>(object);
    QVERIFY(control);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(int(accessible->role()), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QVERIFY(!control->toolTip().isEmpty());
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    const bool checked = Filters().VariablesBox()->isChecked();
    QTest::keyClick(view_->PatternBox()->lineEdit(), Qt::Key(key), Qt::AltModifier);
    QVERIFY2(control->hasFocus(), qPrintable(QApplication::focusWidget()->objectName()));
    // The box's mnemonic toggles it, as a click does (a moment later, as
    // the button is drawn pressed first).
    if (object == QLatin1String("variablesBox")) QTRY_VERIFY(Filters().VariablesBox()->isChecked() != checked);
  }

  // Tab goes through the window in reading order, row by row.
  void tabGoesInReadingOrder() {
    QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    TypePattern(QStringLiteral("c?t"));
    const QList<QWidget*> order = {Filters().VariablesBox(), view_->StartButton(),    Filters().EnumerationEdit(),
                                   Filters().WithEdit(),     Filters().WithoutEdit(), Filters().WordsBox(),
                                   Filters().MeaningEdit(),  view_->MatchListView()};
    for (QWidget* next : order) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    }
  }

  // The row as painted, at this scale (the test runs again at twice it) and
  // in a window as narrow as it goes: every label and field whole, none over
  // another, and the list showing the matches the fields keep.
  void theFieldsArePaintedWholeAndTheListFiltered_data() {
    QTest::addColumn<bool>("narrow");
    QTest::newRow("default size") << false;
    QTest::newRow("narrowest") << true;
  }

  void theFieldsArePaintedWholeAndTheListFiltered() {
    QFETCH(bool, narrow);
    view_->resize(narrow ? QSize(1, view_->DefaultSize().height()) : view_->DefaultSize());
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    SetFilters(QStringLiteral("(5,2,4)"), QStringLiteral("k"), QStringLiteral("x"), false);
    QVERIFY(Search(QStringLiteral("*")));
    QApplication::processEvents();
    const qreal scale = view_->devicePixelRatioF();
    const QImage shown = view_->grab().toImage();

    const QList<QWidget*> controls = {
        view_->PatternBox(),         Filters().VariablesBox(), view_->StartButton(), Filters().EnumerationLabel(),
        Filters().EnumerationEdit(), Filters().WithLabel(),    Filters().WithEdit(), Filters().WithoutLabel(),
        Filters().WithoutEdit(),     Filters().WordsLabel(),   Filters().WordsBox(), Filters().MeaningLabel(),
        Filters().MeaningEdit(),     view_->MatchListView()};
    for (QWidget* control : controls) {
      const QString name = control->objectName();
      QVERIFY2(control->isVisible(), qPrintable(name));
      QVERIFY2(view_->rect().contains(InWindow(*control)), qPrintable(name));
      for (QWidget* other : controls) {
        if (other != control) QVERIFY2(!InWindow(*control).intersects(InWindow(*other)), qPrintable(name));
      }
    }
    // Labels and the box whole: as wide as their text needs, and drawn.
    for (QWidget* label :
         {static_cast<QWidget*>(Filters().EnumerationLabel()), static_cast<QWidget*>(Filters().WithLabel()),
          static_cast<QWidget*>(Filters().WithoutLabel()), static_cast<QWidget*>(Filters().VariablesBox()),
          static_cast<QWidget*>(Filters().MeaningLabel()), static_cast<QWidget*>(Filters().WordsLabel())}) {
      QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(QStringLiteral("%1: %2 of %3")
                                                                           .arg(label->objectName())
                                                                           .arg(label->width())
                                                                           .arg(label->sizeHint().width())));
      QVERIFY2(InkIn(shown, InWindow(*label), scale) > 20, qPrintable(label->objectName()));
    }
    // The Words box shows its figure and its arrows whole.
    QVERIFY(Filters().WordsBox()->width() >= Filters().WordsBox()->sizeHint().width());
    QVERIFY(InkIn(shown, InWindow(*Filters().WordsBox()), scale) > 3);
    // The fields show a few characters and what was typed in them.
    for (QLineEdit* field : {Filters().EnumerationEdit(), Filters().WithEdit(), Filters().WithoutEdit()}) {
      QVERIFY2(field->width() >= 3 * field->fontMetrics().averageCharWidth(), qPrintable(field->objectName()));
      QVERIFY2(InkIn(shown, InWindow(*field), scale) > 10, qPrintable(field->objectName()));
    }
    // One row of ink in the list, for its one match.
    QCOMPARE(Listed(), QStringList{"piece of cake"});
    MatchListView* list = view_->MatchListView();
    const QRect viewport = InWindow(*list->viewport());
    const QRect first = list->visualRect(view_->Matches().index(0)).translated(viewport.topLeft());
    QVERIFY(InkIn(shown, first, scale) > 30);
    const QRect below(viewport.left(), first.bottom() + 1, viewport.width(), viewport.bottom() - first.bottom());
    QCOMPARE(InkIn(shown, below, scale), 0);
  }
};

}  // namespace lom::test

QTEST_MAIN(lom::test::FilterControlsTest)
#include "FilterControlsTest.moc"
