// Tests of the properties dialog: what it shows when it opens, the
// dictionary summary and Change..., the letter counts, the font buttons and
// the room they take, the fonts that follow the desktop's, Save As Defaults
// through a real main view into a temporary lom.ini, OK, Escape and help;
// what a screen reader is told of each control, and what is painted: labels
// drawn whole, read-only fields, the first focus, a dark palette. The file
// chooser and the font chooser are replaced in every test, and the desktop
// services are fakes, so nothing ever waits for a user.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyleOptionSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "platform/QtText.h"
#include "services/AppServices.h"
#include "settings/FontSetting.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsUpdate.h"
#include "tests/services/FakeDesktop.h"
#include "tests/support/TestDictionaries.h"
#include "tests/ui/TemporaryCache.h"
#include "tests/ui/WhileModal.h"
#include "ui/HelpKeyFilter.h"
#include "ui/PropertiesDialog.h"
#include "ui/SearchView.h"
#include "ui/templates/FontMapping.h"
#include "ui/templates/TemplateControls.h"
#include "ui/templates/TemplateFontButton.h"

namespace lom {
namespace {

using namespace properties;
using test::WhileModal;

const char kHelpPath[] = "/usr/share/lom/lom.hlp";

// Three words of three letters and two of fifteen, and nothing between.
const std::vector<std::string> kThreeAndFifteen = {"cat", "dog", "owl", "counterproposal", "internationally"};

// A main view on fake desktop services, with its profile in a directory of
// its own; the view opens `dictionaryPath` as its default dictionary. The
// profile turns live results off: a search that started by itself while a
// test waits would be none of the test's doing.
struct Harness {
  explicit Harness(const std::string& dictionaryPath = std::string())
      : quiet(WriteQuietProfile()),
        services(kHelpPath, SettingsPath(), Directory(), desktop.Services()),
        view(services, SettingsPath(), dictionaryPath) {}

  std::string Directory() const { return dir.path().toStdString() + "/"; }
  std::string SettingsPath() const { return Directory() + keys::kSettingsFileName; }

  bool WriteQuietProfile() const {
    QFile file(QString::fromStdString(SettingsPath()));
    const bool written = file.open(QIODevice::WriteOnly) && file.write("[View]\nLiveResults=0\n") > 0;
    if (!written) QTest::qFail("the profile cannot be written", __FILE__, __LINE__);
    return written;
  }

  QTemporaryDir dir;
  bool quiet;  // the profile was written
  test::FakeDesktop desktop;
  AppServices services;
  SearchView view;
};

FontSetting PatternFont() { return ParseFontLine("0,0,128,-15,0,0,0,400,0,0,0,0,0,0,0,0,DejaVu Sans"); }
FontSetting OutputFont() { return ParseFontLine("128,0,0,-13,0,0,0,700,1,0,0,0,0,0,0,0,DejaVu Serif"); }

// The values a dialog opens with unless a test says otherwise.
SearchSettings DialogValues() {
  SearchSettings values;
  values.shortest = 2;
  values.longest = 20;
  values.at = "aeiou";
  values.hash = "bcdfg";
  values.patternFont = PatternFont();
  values.outputFont = OutputFont();
  values.sorted = false;
  return values;
}

// A dialog created and shown, but not run: the tests drive it directly.
std::unique_ptr<PropertiesDialog> OpenDialog(Harness& harness, const SearchSettings& values = DialogValues()) {
  auto dialog = std::make_unique<PropertiesDialog>(&harness.view, harness.services, values);
  dialog->Create();
  dialog->show();
  return dialog;
}

QByteArray Bytes(const std::string& text) { return QByteArray::fromStdString(text); }

// Controls are found by their object names, as any tool that inspects the
// window would: a text field or a letter count.
QWidget* Edit(const PropertiesDialog& dialog, int id) {
  return dialog.findChild<QWidget*>(QLatin1String(ControlName(id)));
}
QSpinBox* Count(const PropertiesDialog& dialog, int id) { return qobject_cast<QSpinBox*>(Edit(dialog, id)); }
QString Text(const PropertiesDialog& dialog, int id) {
  QWidget* field = Edit(dialog, id);
  if (auto* box = qobject_cast<QSpinBox*>(field)) return box->text();
  return qobject_cast<QLineEdit*>(field)->text();
}

// Replaces what the user has in the field, as typing would. Each character
// goes as the text of its own key, since keyClicks knows only ASCII keys.
void Type(QWidget* field, const QString& text) {
  if (auto* box = qobject_cast<QAbstractSpinBox*>(field)) box->selectAll();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Clicks the up (step +1) or down (step -1) button of a spin box.
void ClickArrow(QSpinBox* box, int step) {
  QStyleOptionSpinBox option;
  option.initFrom(box);
  option.subControls = QStyle::SC_All;
  option.buttonSymbols = box->buttonSymbols();
  option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  const QRect button = box->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                    step > 0 ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, box);
  QTest::mouseClick(box, Qt::LeftButton, {}, button.center());
}

// The ids of every control the dialog names.
const int kNamedControls[] = {kDictionaryGroup,
                              kFileEdit,
                              kChangeButton,
                              kDescriptionEdit,
                              kEntriesEdit,
                              kShortestEdit,
                              kLongestEdit,
                              kLengthGroup,
                              kMinimumEdit,
                              kMaximumEdit,
                              kExpansionsGroup,
                              kAtEdit,
                              kHashEdit,
                              kFontsGroup,
                              kPatternLabel,
                              kPatternFontButton,
                              kMatchesLabel,
                              kMatchesFontButton,
                              kOrderGroup,
                              kSortedBox,
                              kLiveResultsBox,
                              kSaveDefaultsButton,
                              kIdOk,
                              kIdCancel,
                              kIdHelp};

// Dark pixels: ink, in a light palette.
int Ink(const QImage& image, QRect area = QRect()) {
  if (area.isNull()) area = image.rect();
  int ink = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ink += qGray(image.pixel(x, y)) < 96;
  }
  return ink;
}

// Pixels that differ from `ground` by more than a shade.
int Marked(const QImage& image, QColor ground) {
  int marked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      marked +=
          std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) >
          60;
    }
  }
  return marked;
}

QPalette DarkPalette() {
  QPalette dark(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a));
  dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  return dark;
}

// The application's palette for the length of a test.
struct PaletteScope {
  explicit PaletteScope(const QPalette& palette) : before(QApplication::palette()) {
    QApplication::setPalette(palette);
  }
  ~PaletteScope() { QApplication::setPalette(before); }
  QPalette before;
};

// Clicks a check box on its box, where every style takes the click.
void ClickBox(QWidget* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }

// The file chooser's request, as the dialog made it.
struct FileRequest {
  int calls = 0;
  QString title, directory, filters;
  QWidget* parent = nullptr;
};

// A chooser that answers `path`, or cancels when it is empty.
PropertiesDialog::FileChooser AnsweringFileChooser(FileRequest& request, const QString& path) {
  return [&request, path](QString& chosen, const QString& title, const QString& directory, const QString& filters,
                          QWidget* parent) {
    request = {request.calls + 1, title, directory, filters, parent};
    if (path.isEmpty()) return false;
    chosen = path;
    return true;
  };
}

}  // namespace

class PropertiesDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void setupShowsTheValues_data();
  void setupShowsTheValues();
  void everyControlIsFoundByItsName();
  void dictionarySummary_data();
  void dictionarySummary();
  void aLongDescriptionShowsItsStart();
  void changeOpensTheChosenFile_data();
  void changeOpensTheChosenFile();
  void changeCancelledRefreshes();
  void letterCountsHoldOnlyLengths_data();
  void letterCountsHoldOnlyLengths();
  void expansionsHaveNoLimit();
  void fontButtonsKeepTheirChoice_data();
  void fontButtonsKeepTheirChoice();
  void largeFontSamplesAreDrawnWhole();
  void fontsFollowTheDesktopUntilChosen();
  void saveAsDefaultsThenCancel();
  void defaultFontsAreNotSaved();
  void everyFieldIsNamedForAScreenReader();
  void labelsAreDrawnWhole();
  void readOnlyFieldsLookReadOnly_data();
  void readOnlyFieldsLookReadOnly();
  void theFirstFocusIsVisible();
  void okTakesTheFields();
  void escapeCancels();
  void helpOpensTheDialogsTopic_data();
  void helpOpensTheDialogsTopic();
};

// A test that reaches a chooser it did not replace fails instead of waiting.
void PropertiesDialogTest::initTestCase() { QVERIFY(test::UseTemporaryCacheFolder()); }

void PropertiesDialogTest::init() {
  PropertiesDialog::SetFileChooser([](QString&, const QString&, const QString&, const QString&, QWidget*) {
    QTest::qFail("the file chooser was not expected", __FILE__, __LINE__);
    return false;
  });
  TemplateFontButton::SetFontChooser([](QFont&, const QString&, QWidget*) {
    QTest::qFail("the font chooser was not expected", __FILE__, __LINE__);
    return false;
  });
}

void PropertiesDialogTest::cleanup() { init(); }

// Each control of the template carries the name ControlIds.h gives its id,
// and only that control carries it.
void PropertiesDialogTest::everyControlIsFoundByItsName() {
  Harness harness;
  const auto dialog = OpenDialog(harness);
  QCOMPARE(Edit(*dialog, kMinimumEdit), dialog->findChild<QSpinBox*>(QStringLiteral("minimumEdit")));
  QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("saveDefaultsButton")),
           dialog->Control<QPushButton>(kSaveDefaultsButton));
  for (const int id : kNamedControls) {
    const QString name = QLatin1String(ControlName(id));
    QVERIFY2(name != QLatin1String("label"), qPrintable(QString::number(id)));
    const QList<QWidget*> found = dialog->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.front(), dialog->ControlWidget(id));
  }
}

void PropertiesDialogTest::setupShowsTheValues_data() {
  QTest::addColumn<int>("minimum");
  QTest::addColumn<int>("maximum");
  QTest::addColumn<QByteArray>("at");
  QTest::addColumn<QByteArray>("hash");
  QTest::addColumn<bool>("sorted");
  QTest::addColumn<QString>("atShown");
  QTest::addColumn<QString>("hashShown");

  QTest::newRow("sorted, plain letters") << 3 << 12 << QByteArray("aeiou") << QByteArray("bcdfg") << true
                                         << QStringLiteral("aeiou") << QStringLiteral("bcdfg");
  // The expansions are Windows-1252 bytes: é is E9, the euro sign 80.
  QTest::newRow("unsorted, Windows-1252")
      << 1 << 31
      << QByteArray(
             "\xe9\xe8"
             "e")
      << QByteArray("\x80") << false << QString::fromUtf8("éèe") << QString::fromUtf8("€");
  QTest::newRow("empty expansions") << 7 << 7 << QByteArray() << QByteArray() << true << QString() << QString();
}

void PropertiesDialogTest::setupShowsTheValues() {
  QFETCH(int, minimum);
  QFETCH(int, maximum);
  QFETCH(QByteArray, at);
  QFETCH(QByteArray, hash);
  QFETCH(bool, sorted);
  QFETCH(QString, atShown);
  QFETCH(QString, hashShown);

  Harness harness;
  SearchSettings values = DialogValues();
  values.shortest = minimum;
  values.longest = maximum;
  values.at = at.toStdString();
  values.hash = hash.toStdString();
  values.sorted = sorted;
  const auto dialog = OpenDialog(harness, values);

  QCOMPARE(Text(*dialog, kMinimumEdit), QString::number(minimum));
  QCOMPARE(Text(*dialog, kMaximumEdit), QString::number(maximum));
  QCOMPARE(Text(*dialog, kAtEdit), atShown);
  QCOMPARE(Text(*dialog, kHashEdit), hashShown);
  QCOMPARE(dialog->Control<TemplateCheckBox>(kSortedBox)->isChecked(), sorted);
  const TemplateFontButton* patternButton = dialog->Control<TemplateFontButton>(kPatternFontButton);
  const TemplateFontButton* matchesButton = dialog->Control<TemplateFontButton>(kMatchesFontButton);
  QVERIFY(!patternButton->Empty());
  QVERIFY(!matchesButton->Empty());
  QVERIFY(patternButton->Setting() == PatternFont());
  QVERIFY(matchesButton->Setting() == OutputFont());
  // Untouched, the dialog gives back what it was given, even after OK.
  dialog->Control<QPushButton>(kIdOk)->click();
  QCOMPARE(dialog->result(), kIdOk);
  QCOMPARE(dialog->Settings().shortest, minimum);
  QCOMPARE(dialog->Settings().longest, maximum);
  QCOMPARE(Bytes(dialog->Settings().at), at);
  QCOMPARE(Bytes(dialog->Settings().hash), hash);
  QCOMPARE(dialog->Settings().sorted, sorted);
}

void PropertiesDialogTest::dictionarySummary_data() {
  QTest::addColumn<QStringList>("words");
  QTest::addColumn<QString>("entries");
  QTest::addColumn<QString>("shortest");
  QTest::addColumn<QString>("longest");

  QStringList threeAndFifteen;
  for (const std::string& word : kThreeAndFifteen) threeAndFifteen << QString::fromStdString(word);
  QTest::newRow("lengths 3 and 15") << threeAndFifteen << "5"
                                    << "3"
                                    << "15";
  QTest::newRow("one length") << QStringList{"ab", "ox", "id"} << "3"
                              << "2"
                              << "2";
  // Counts are grouped as the status line groups them.
  QStringList many;
  for (int i = 0; i < 1234; ++i) {
    const QChar letters[] = {QChar('a' + i / 676), QChar('a' + i / 26 % 26), QChar('a' + i % 26)};
    many << QString(letters, 3);
  }
  QTest::newRow("thousands") << many << "1,234"
                             << "3"
                             << "3";
}

void PropertiesDialogTest::dictionarySummary() {
  QFETCH(QStringList, words);
  QFETCH(QString, entries);
  QFETCH(QString, shortest);
  QFETCH(QString, longest);

  std::vector<std::string> wordsUtf8;
  for (const QString& word : words) wordsUtf8.push_back(word.toStdString());
  const std::string path = test::WriteTestDictionary(wordsUtf8, "Wörter für Tests");
  QVERIFY(!path.empty());
  Harness harness(path);
  QVERIFY(harness.services.DictionaryOpen());
  const auto dialog = OpenDialog(harness);

  QCOMPARE(Text(*dialog, kFileEdit), QString::fromStdString(path));
  QCOMPARE(Text(*dialog, kDescriptionEdit), QString::fromUtf8("Wörter für Tests"));
  QCOMPARE(Text(*dialog, kEntriesEdit), entries);
  QCOMPARE(Text(*dialog, kShortestEdit), shortest);
  QCOMPARE(Text(*dialog, kLongestEdit), longest);
}

// A description longer than its field is drawn from its first word, as a
// field holding only the words that fit would be drawn.
void PropertiesDialogTest::aLongDescriptionShowsItsStart() {
  const QString start = QStringLiteral("Begins here");
  // Wide letters, as many as a description holds, run past the field's end.
  const QString description = start + " " + QString(60, 'W') + " to end";
  const std::string path = test::WriteTestDictionary({"cat"}, description.toStdString());
  QVERIFY(!path.empty());
  Harness harness(path);
  const auto dialog = OpenDialog(harness);
  QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  auto* field = qobject_cast<TemplateEdit*>(Edit(*dialog, kDescriptionEdit));
  QVERIFY(field);
  QCOMPARE(field->GetText(), description);
  QVERIFY(field->fontMetrics().horizontalAdvance(description) > field->width());

  QLineEdit fits(field->parentWidget());
  fits.setReadOnly(true);
  fits.setPalette(field->palette());
  fits.setAlignment(field->alignment());
  fits.setGeometry(field->geometry());
  fits.setText(start);
  fits.setCursorPosition(0);
  fits.show();
  const QRect words(0, 0, field->fontMetrics().horizontalAdvance(start) + 4, field->height());
  QCOMPARE(field->grab(words).toImage(), fits.grab(words).toImage());
}

void PropertiesDialogTest::changeOpensTheChosenFile_data() {
  QTest::addColumn<bool>("isDictionary");
  QTest::addColumn<QString>("description");
  QTest::addColumn<QString>("entries");
  QTest::addColumn<QString>("shortest");
  QTest::addColumn<QString>("longest");

  QTest::newRow("a dictionary") << true << "three and fifteen"
                                << "5"
                                << "3"
                                << "15";
  QTest::newRow("not a dictionary") << false << "-- CURRENT DICTIONARY INVALID --"
                                    << "0"
                                    << "0"
                                    << "0";
}

void PropertiesDialogTest::changeOpensTheChosenFile() {
  QFETCH(bool, isDictionary);
  QFETCH(QString, description);
  QFETCH(QString, entries);
  QFETCH(QString, shortest);
  QFETCH(QString, longest);

  // The dialog opens on another dictionary, so every field has to change.
  const std::string before = test::WriteTestDictionary({"a", "be"}, "before");
  Harness harness(before);
  QVERIFY(harness.services.DictionaryOpen());
  const auto dialog = OpenDialog(harness);

  std::string chosen;
  if (isDictionary) {
    chosen = test::WriteTestDictionary(kThreeAndFifteen, "three and fifteen");
  } else {
    chosen = harness.Directory() + "notes.QDX";
    QFile notes(QString::fromStdString(chosen));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("These are notes, not words.\n");
  }
  FileRequest request;
  PropertiesDialog::SetFileChooser(AnsweringFileChooser(request, QString::fromStdString(chosen)));
  QTest::mouseClick(dialog->Control<QPushButton>(kChangeButton), Qt::LeftButton);

  QCOMPARE(request.calls, 1);
  QCOMPARE(request.title, QStringLiteral("Dictionary File Selection"));
  // It opens where the current dictionary is.
  QCOMPARE(request.directory, QFileInfo(QString::fromStdString(before)).absolutePath());
  QCOMPARE(request.parent, static_cast<QWidget*>(dialog.get()));
  // Dictionary files first, in either case, then everything.
  const QStringList filters = request.filters.split(QStringLiteral(";;"));
  QCOMPARE(filters.size(), 2);
  QCOMPARE(filters[1], QStringLiteral("All Files (*)"));
  const QRegularExpression listed(QStringLiteral("^Dictionary File \\((.*)\\)$"));
  const QRegularExpressionMatch first = listed.match(filters[0]);
  QVERIFY2(first.hasMatch(), qPrintable(filters[0]));
  const auto offered = [&](const QString& name) {
    for (const QString& pattern : first.captured(1).split(' ', Qt::SkipEmptyParts)) {
      if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
        return true;
    }
    return false;
  };
  QVERIFY(offered(QStringLiteral("words.qdx")));
  QVERIFY(offered(QStringLiteral("WORDS.QDX")));
  QVERIFY(!offered(QStringLiteral("words.txt")));

  QCOMPARE(harness.services.DictionaryOpen(), isDictionary);
  QCOMPARE(QString::fromStdString(harness.services.DictionaryPath()), QString::fromStdString(chosen));
  QCOMPARE(Text(*dialog, kFileEdit), QString::fromStdString(chosen));
  QCOMPARE(Text(*dialog, kDescriptionEdit), description);
  QCOMPARE(Text(*dialog, kEntriesEdit), entries);
  QCOMPARE(Text(*dialog, kShortestEdit), shortest);
  QCOMPARE(Text(*dialog, kLongestEdit), longest);
  QVERIFY(dialog->isVisible());
}

void PropertiesDialogTest::changeCancelledRefreshes() {
  const std::string first = test::WriteTestDictionary({"a", "be"}, "first");
  Harness harness(first);
  const auto dialog = OpenDialog(harness);
  QCOMPARE(Text(*dialog, kDescriptionEdit), QStringLiteral("first"));

  // Another dictionary becomes current behind the dialog's back; a cancelled
  // Change... opens nothing, but the fields catch up with it.
  const std::string second = test::WriteTestDictionary(kThreeAndFifteen, "second");
  QVERIFY(harness.services.OpenDictionary(second.c_str()));
  FileRequest request;
  PropertiesDialog::SetFileChooser(AnsweringFileChooser(request, QString()));
  dialog->Control<QPushButton>(kChangeButton)->click();

  QCOMPARE(request.calls, 1);
  QCOMPARE(QString::fromStdString(harness.services.DictionaryPath()), QString::fromStdString(second));
  QVERIFY(harness.services.DictionaryOpen());
  QCOMPARE(Text(*dialog, kFileEdit), QString::fromStdString(second));
  QCOMPARE(Text(*dialog, kDescriptionEdit), QStringLiteral("second"));
  QCOMPARE(Text(*dialog, kEntriesEdit), QStringLiteral("5"));
}

// The letter counts hold only lengths a word can have, 1 to 31: what cannot
// be one is not taken as typed, and the arrows, the keys and the wheel step
// within the range.
void PropertiesDialogTest::letterCountsHoldOnlyLengths_data() {
  QTest::addColumn<int>("edit");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("step");  // +1 up arrow, -1 down arrow, +2 Up key, -2 Down key, 0 none
  QTest::addColumn<QString>("expected");

  QTest::newRow("31 up stays 31") << kMaximumEdit << "31" << +1 << "31";
  QTest::newRow("1 down stays 1") << kMinimumEdit << "1" << -1 << "1";
  QTest::newRow("12 down") << kMinimumEdit << "12" << -1 << "11";
  QTest::newRow("9 up") << kMaximumEdit << "9" << +1 << "10";
  QTest::newRow("Up key") << kMinimumEdit << "7" << +2 << "8";
  QTest::newRow("Down key") << kMaximumEdit << "7" << -2 << "6";
  QTest::newRow("Up key at 31") << kMaximumEdit << "31" << +2 << "31";
  QTest::newRow("letters are not typed") << kMinimumEdit << "x9" << 0 << "9";
  QTest::newRow("45 is not a length") << kMinimumEdit << "45" << 0 << "4";
  QTest::newRow("three digits") << kMaximumEdit << "123" << 0 << "12";
}

void PropertiesDialogTest::letterCountsHoldOnlyLengths() {
  QFETCH(int, edit);
  QFETCH(QString, typed);
  QFETCH(int, step);
  QFETCH(QString, expected);

  Harness harness;
  const auto dialog = OpenDialog(harness);
  const int other = edit == kMinimumEdit ? kMaximumEdit : kMinimumEdit;
  const QString otherBefore = Text(*dialog, other);
  QSpinBox* box = Count(*dialog, edit);
  QVERIFY(box);
  QCOMPARE(box->minimum(), 1);
  QCOMPARE(box->maximum(), 31);
  Type(box, typed);
  if (step == 1 || step == -1) ClickArrow(box, step);
  if (step == 2 || step == -2) QTest::keyClick(box, step > 0 ? Qt::Key_Up : Qt::Key_Down);

  QCOMPARE(Text(*dialog, edit), expected);
  QCOMPARE(Text(*dialog, other), otherBefore);
  // What OK takes is what the box shows.
  dialog->Control<QPushButton>(kIdOk)->click();
  QCOMPARE(edit == kMinimumEdit ? dialog->Settings().shortest : dialog->Settings().longest, expected.toInt());
}

void PropertiesDialogTest::expansionsHaveNoLimit() {
  Harness harness;
  const auto dialog = OpenDialog(harness);
  const QString longText = QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(3);
  for (const int id : {kAtEdit, kHashEdit}) {
    Type(Edit(*dialog, id), longText);
    QCOMPARE(Text(*dialog, id), longText);
  }
}

void PropertiesDialogTest::fontButtonsKeepTheirChoice_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("title");

  // The chooser says which font it sets.
  QTest::newRow("pattern") << kPatternFontButton << "Pattern Font";
  QTest::newRow("matches") << kMatchesFontButton << "Matches Font";
}

void PropertiesDialogTest::fontButtonsKeepTheirChoice() {
  QFETCH(int, button);
  QFETCH(QString, title);

  Harness harness;
  const auto dialog = OpenDialog(harness);
  QString askedTitle;
  TemplateFontButton::SetFontChooser([&](QFont& font, const QString& chooserTitle, QWidget*) {
    askedTitle = chooserTitle;
    font = QFont(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(21);
    font.setBold(true);
    font.setItalic(true);
    return true;
  });
  QTest::mouseClick(dialog->Control<TemplateFontButton>(button), Qt::LeftButton);

  // The chooser changes the face, the size and the styles; the colour stays.
  const bool pattern = button == kPatternFontButton;
  FontSetting expected = pattern ? PatternFont() : OutputFont();
  SetFaceName(expected.logFont, "DejaVu Sans Mono");
  expected.logFont.height = -21;
  expected.logFont.weight = 700;
  expected.logFont.italic = 1;
  const FontSetting untouched = pattern ? OutputFont() : PatternFont();
  const int otherButton = pattern ? kMatchesFontButton : kPatternFontButton;

  QCOMPARE(askedTitle, title);
  QVERIFY(dialog->Control<TemplateFontButton>(button)->Setting() == expected);
  QVERIFY(dialog->Control<TemplateFontButton>(otherButton)->Setting() == untouched);
  dialog->Control<QPushButton>(kIdOk)->click();
  QVERIFY((pattern ? dialog->Settings().patternFont : dialog->Settings().outputFont) == expected);
  QVERIFY((pattern ? dialog->Settings().outputFont : dialog->Settings().patternFont) == untouched);
}

// The leaf controls of the dialog: what a user sees and uses, not the
// groups and button rows that hold them.
QList<QWidget*> LeafControls(const PropertiesDialog& dialog) {
  QList<QWidget*> leaves;
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    QWidget* parent = widget->parentWidget();
    const bool held = parent == &dialog || qobject_cast<QGroupBox*>(parent) || qobject_cast<QDialogButtonBox*>(parent);
    if (!held || widget->isWindow() || !widget->isVisible()) continue;
    if (qobject_cast<QGroupBox*>(widget) || qobject_cast<QDialogButtonBox*>(widget)) continue;
    leaves << widget;
  }
  return leaves;
}

// A sample in a large font: the button grows and draws all of it, the Fonts
// group grows round it, and nothing covers anything else. A font chosen
// smaller again gives the room back.
void PropertiesDialogTest::largeFontSamplesAreDrawnWhole() {
  Harness harness;
  SearchSettings values = DialogValues();
  values.patternFont = ParseFontLine("0,0,0,-48,0,0,0,400,0,0,0,0,0,0,0,0,DejaVu Sans");
  values.outputFont = ParseFontLine("0,0,0,-36,0,0,0,700,1,0,0,0,0,0,0,0,DejaVu Serif");
  const auto dialog = OpenDialog(harness, values);
  QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

  for (const int id : {kPatternFontButton, kMatchesFontButton}) {
    TemplateFontButton* button = dialog->Control<TemplateFontButton>(id);
    const FontSetting& setting = id == kPatternFontButton ? values.patternFont : values.outputFont;
    // The same sample drawn with room to spare, at the same scale.
    const QImage shown = button->grab().toImage();
    const qreal scale = shown.devicePixelRatio();
    QImage whole(button->size() * 2 * scale, QImage::Format_RGB32);
    whole.setDevicePixelRatio(scale);
    whole.fill(Qt::white);
    {
      QPainter painter(&whole);
      painter.setFont(FontFromSetting(setting));
      painter.setPen(Qt::black);
      painter.drawText(QRect(QPoint(0, 0), button->size() * 2), Qt::AlignCenter,
                       id == kPatternFontButton ? kPatternSample : kMatchesSample);
    }
    const int drawn = Ink(shown);
    const int expected = Ink(whole);
    QVERIFY2(std::abs(drawn - expected) * 20 <= expected,
             qPrintable(QStringLiteral("button %1: %2 of %3 dark pixels").arg(id).arg(drawn).arg(expected)));
  }

  const QWidget* fonts = dialog->Control<QWidget>(kFontsGroup);
  QVERIFY(fonts->rect().contains(dialog->Control<QWidget>(kPatternFontButton)->geometry()));
  QVERIFY(fonts->rect().contains(dialog->Control<QWidget>(kMatchesFontButton)->geometry()));
  const QList<QWidget*> controls = LeafControls(*dialog);
  QVERIFY(controls.size() >= 30);
  auto placed = [&](const QWidget* control) {
    return QRect(control->mapTo(dialog.get(), QPoint(0, 0)), control->size());
  };
  for (QWidget* control : controls) {
    QVERIFY2(dialog->rect().contains(placed(control)), qPrintable(control->objectName()));
    for (QWidget* other : controls) {
      if (other == control) continue;
      QVERIFY2(!placed(control).intersects(placed(other)),
               qPrintable(control->objectName() + " covers " + other->objectName()));
    }
  }

  const QSize large = dialog->size();
  TemplateFontButton::SetFontChooser([](QFont& font, const QString&, QWidget*) {
    font.setPixelSize(12);
    return true;
  });
  QTest::mouseClick(dialog->Control<TemplateFontButton>(kPatternFontButton), Qt::LeftButton);
  QTest::mouseClick(dialog->Control<TemplateFontButton>(kMatchesFontButton), Qt::LeftButton);
  QTRY_VERIFY(dialog->height() < large.height());
  const auto fresh = OpenDialog(harness, dialog->Settings());
  QCoreApplication::sendPostedEvents();
  QCOMPARE(dialog->size(), fresh->size());
}

// Fonts nobody chose follow the desktop's font, in the main view and in
// the samples, and follow it when it changes; a chosen font stays.
void PropertiesDialogTest::fontsFollowTheDesktopUntilChosen() {
  Harness harness;
  harness.view.Create();
  QVERIFY(FollowsSystemFont(harness.view.PatternFontSetting()));
  QVERIFY(FollowsSystemFont(harness.view.OutputFontSetting()));
  SearchSettings values = DialogValues();
  values.patternFont = DefaultFontSetting();
  const auto dialog = OpenDialog(harness, values);
  QWidget* patternBox = harness.view.ControlWidget(view::kPatternBox);
  QWidget* matchList = harness.view.ControlWidget(view::kMatchList);
  QWidget* patternSample = dialog->Control<QWidget>(kPatternFontButton);
  QWidget* matchesSample = dialog->Control<QWidget>(kMatchesFontButton);

  const QFont before = QApplication::font();
  QFont desktop(QStringLiteral("DejaVu Serif"));
  desktop.setPointSize(17);
  QApplication::setFont(desktop);
  QCoreApplication::sendPostedEvents();
  const QFont now = QApplication::font();
  for (const QWidget* widget : {patternBox, matchList, patternSample}) {
    QCOMPARE(widget->font().family(), now.family());
    QCOMPARE(widget->font().pointSizeF(), now.pointSizeF());
  }
  // The matches sample shows the chosen font, whatever the desktop's.
  QCOMPARE(matchesSample->font().family(), QStringLiteral("DejaVu Serif"));
  QCOMPARE(matchesSample->font().pixelSize(), 13);
  QVERIFY(matchesSample->font().bold());
  QApplication::setFont(before);
}
// The whole round as the user sees it: File/Setup on the main view, a new
// pattern font, Save As Defaults, Cancel.
void PropertiesDialogTest::saveAsDefaultsThenCancel() {
  const std::string dictionary = test::WriteTestDictionary(kThreeAndFifteen, "defaults");
  Harness harness(dictionary);
  harness.view.Create();
  const FontSetting patternBefore = harness.view.PatternFontSetting();
  const int minimumBefore = harness.view.Session().MinimumLetters();
  QFont chosen(QStringLiteral("DejaVu Serif"));
  chosen.setPixelSize(24);
  TemplateFontButton::SetFontChooser([&](QFont& font, const QString&, QWidget*) {
    font = chosen;
    return true;
  });
  FontSetting expectedFont = patternBefore;
  SetFaceName(expectedFont.logFont, "DejaVu Serif");
  expectedFont.logFont.height = -24;
  expectedFont.logFont.weight = 400;

  const bool seen = WhileModal<PropertiesDialog>(
      [&](PropertiesDialog& dialog) {
        QTest::mouseClick(dialog.Control<TemplateFontButton>(kPatternFontButton), Qt::LeftButton);
        Type(Edit(dialog, kMinimumEdit), QStringLiteral("4"));
        Type(Edit(dialog, kMaximumEdit), QStringLiteral("9"));
        Type(Edit(dialog, kAtEdit), QString::fromUtf8("äb"));
        Type(Edit(dialog, kHashEdit), QStringLiteral("xy"));
        const bool sortedBefore = dialog.Control<TemplateCheckBox>(kSortedBox)->isChecked();
        dialog.Control<TemplateCheckBox>(kSortedBox)->click();

        dialog.Control<QPushButton>(kSaveDefaultsButton)->click();

        QVERIFY(dialog.isVisible());
        // A line in the dialog says the defaults were saved.
        QCOMPARE(dialog.SaveStatus(), QStringLiteral("The settings were saved as the defaults."));
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("saveStatus"))->isVisible());
        QCOMPARE(Text(dialog, kMinimumEdit), QStringLiteral("4"));
        QCOMPARE(Text(dialog, kMaximumEdit), QStringLiteral("9"));
        QCOMPARE(Text(dialog, kAtEdit), QString::fromUtf8("äb"));
        QCOMPARE(Text(dialog, kHashEdit), QStringLiteral("xy"));
        QCOMPARE(Text(dialog, kFileEdit), QString::fromStdString(dictionary));
        QCOMPARE(dialog.Control<TemplateCheckBox>(kSortedBox)->isChecked(), !sortedBefore);
        QVERIFY(dialog.Control<TemplateFontButton>(kPatternFontButton)->Setting() == expectedFont);

        const std::string profile = harness.SettingsPath();
        QCOMPARE(ReadSettingInt(profile, keys::kRange, keys::kShortest, -1), 4);
        QCOMPARE(ReadSettingInt(profile, keys::kRange, keys::kLongest, -1), 9);
        // The file is UTF-8.
        QCOMPARE(Bytes(ReadSettingText(profile, keys::kExpansions, keys::kAt, "?", keys::kTextCapacity).text),
                 QByteArray("\xc3\xa4"
                            "b"));
        QCOMPARE(Bytes(ReadSettingText(profile, keys::kExpansions, keys::kHash, "?", keys::kTextCapacity).text),
                 QByteArray("xy"));
        QCOMPARE(ReadSettingInt(profile, keys::kView, keys::kSorted, -1), sortedBefore ? 0 : 1);
        QCOMPARE(Bytes(ReadSettingText(profile, keys::kFiles, keys::kDictionary, "?", keys::kTextCapacity).text),
                 Bytes(dictionary));
        QVERIFY(ReadSettingFont(profile, keys::kFonts, keys::kPattern, "") == expectedFont);
        QVERIFY(ReadSettingFont(profile, keys::kFonts, keys::kOutput, "") == harness.view.OutputFontSetting());

        QTest::keyClick(Edit(dialog, kMinimumEdit), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
      },
      [&] { harness.view.EditProperties(); });
  QVERIFY(seen);

  // Cancelled, the view keeps what it had; only the profile has the new font.
  QVERIFY(harness.view.PatternFontSetting() == patternBefore);
  QCOMPARE(harness.view.Session().MinimumLetters(), minimumBefore);
  QVERIFY(ReadSettingFont(harness.SettingsPath(), keys::kFonts, keys::kPattern, "") == expectedFont);
}

void PropertiesDialogTest::okTakesTheFields() {
  Harness harness;
  SearchSettings values = DialogValues();
  values.sorted = false;
  const auto dialog = OpenDialog(harness, values);
  Type(Edit(*dialog, kMinimumEdit), QStringLiteral("5"));
  Type(Edit(*dialog, kMaximumEdit), QStringLiteral("12"));
  Type(Edit(*dialog, kAtEdit), QString::fromUtf8("é€"));
  Type(Edit(*dialog, kHashEdit), QStringLiteral("st"));
  ClickBox(dialog->Control<TemplateCheckBox>(kSortedBox));
  QVERIFY(dialog->Control<TemplateCheckBox>(kSortedBox)->isChecked());
  const bool live = dialog->Control<TemplateCheckBox>(kLiveResultsBox)->isChecked();
  ClickBox(dialog->Control<TemplateCheckBox>(kLiveResultsBox));

  QTest::mouseClick(dialog->Control<QPushButton>(kIdOk), Qt::LeftButton);

  QCOMPARE(dialog->result(), kIdOk);
  QVERIFY(!dialog->isVisible());
  QCOMPARE(dialog->Settings().shortest, 5);
  QCOMPARE(dialog->Settings().longest, 12);
  QCOMPARE(Bytes(dialog->Settings().at), QByteArray("\xe9\x80"));
  QCOMPARE(Bytes(dialog->Settings().hash), QByteArray("st"));
  QVERIFY(dialog->Settings().sorted);
  QCOMPARE(dialog->Settings().liveResults, !live);
}

void PropertiesDialogTest::escapeCancels() {
  Harness harness;
  const SearchSettings values = DialogValues();
  const auto dialog = OpenDialog(harness, values);
  Type(Edit(*dialog, kMinimumEdit), QStringLiteral("9"));
  Type(Edit(*dialog, kAtEdit), QStringLiteral("xyz"));
  dialog->Control<TemplateCheckBox>(kSortedBox)->click();

  QTest::keyClick(Edit(*dialog, kAtEdit), Qt::Key_Escape);

  QCOMPARE(dialog->result(), kIdCancel);
  QVERIFY(!dialog->isVisible());
  QCOMPARE(dialog->Settings().shortest, values.shortest);
  QCOMPARE(Bytes(dialog->Settings().at), Bytes(values.at));
  QCOMPARE(dialog->Settings().sorted, values.sorted);
}

void PropertiesDialogTest::helpOpensTheDialogsTopic_data() {
  QTest::addColumn<bool>("key");
  QTest::newRow("Help button") << false;
  QTest::newRow("F1") << true;
}

void PropertiesDialogTest::helpOpensTheDialogsTopic() {
  QFETCH(bool, key);

  Harness harness;
  const auto dialog = OpenDialog(harness);
  HelpKeyFilter helpKeys(&harness.view);
  helpKeys.Install();
  if (key) {
    // F1 pressed in one of the dialog's fields; the request arrives posted.
    QTest::keyClick(Edit(*dialog, kMinimumEdit), Qt::Key_F1);
    QCoreApplication::sendPostedEvents();
  } else {
    QTest::mouseClick(dialog->Control<QPushButton>(kIdHelp), Qt::LeftButton);
  }

  QCOMPARE(harness.desktop.helps.size(), std::size_t{1});
  QCOMPARE(Bytes(harness.desktop.helps[0].file), QByteArray(kHelpPath));
  QVERIFY(harness.desktop.helps[0].command == HelpCommand::Context);
  QCOMPARE(harness.desktop.helps[0].data, kPropertiesTemplate);
  QVERIFY(dialog->isVisible());
}

// Save As Defaults with fonts nobody chose writes no font line, and none of
// the face earlier versions wrote; a chosen font is written as it is.
void PropertiesDialogTest::defaultFontsAreNotSaved() {
  Harness harness;
  SearchSettings values = DialogValues();
  values.patternFont = DefaultFontSetting();
  values.outputFont = DefaultFontSetting();
  const auto dialog = OpenDialog(harness, values);
  dialog->Control<QPushButton>(kSaveDefaultsButton)->click();
  QFile file(QString::fromStdString(harness.SettingsPath()));
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray saved = file.readAll();
  QVERIFY2(!saved.contains("Pattern=") && !saved.contains("Output="), saved.constData());
  QVERIFY2(!saved.contains("MS Sans Serif"), saved.constData());
  QVERIFY(FollowsSystemFont(ReadSettingFont(harness.SettingsPath(), keys::kFonts, keys::kPattern, kDefaultFontLine)));

  TemplateFontButton::SetFontChooser([](QFont& font, const QString&, QWidget*) {
    font = QFont(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(18);
    return true;
  });
  dialog->Control<TemplateFontButton>(kMatchesFontButton)->click();
  dialog->Control<QPushButton>(kSaveDefaultsButton)->click();
  const FontSetting output = ReadSettingFont(harness.SettingsPath(), keys::kFonts, keys::kOutput, kDefaultFontLine);
  QCOMPARE(QByteArray::fromStdString(std::string(FaceName(output.logFont))), QByteArray("DejaVu Sans Mono"));
  QCOMPARE(output.logFont.height, -18);
  QVERIFY(FollowsSystemFont(ReadSettingFont(harness.SettingsPath(), keys::kFonts, keys::kPattern, kDefaultFontLine)));
}

// What a screen reader is told of each control: a name, from the label
// beside it or its own text, and the role of what it is.
void PropertiesDialogTest::everyFieldIsNamedForAScreenReader() {
  Harness harness;
  const auto dialog = OpenDialog(harness);
  const struct {
    int id;
    const char* name;
    QAccessible::Role role;
  } controls[] = {
      {kFileEdit, "File", QAccessible::EditableText},
      {kChangeButton, "Change...", QAccessible::Button},
      {kDescriptionEdit, "Description", QAccessible::EditableText},
      {kEntriesEdit, "Entries", QAccessible::EditableText},
      {kShortestEdit, "Shortest", QAccessible::EditableText},
      {kLongestEdit, "Longest", QAccessible::EditableText},
      {kMinimumEdit, "Minimum letters", QAccessible::SpinBox},
      {kMaximumEdit, "Maximum letters", QAccessible::SpinBox},
      {kAtEdit, "@ becomes", QAccessible::EditableText},
      {kHashEdit, "# becomes", QAccessible::EditableText},
      {kPatternFontButton, "Pattern font", QAccessible::Button},
      {kMatchesFontButton, "Matches font", QAccessible::Button},
      {kSortedBox, "Sorted", QAccessible::CheckBox},
      {kLiveResultsBox, "Live results as I type", QAccessible::CheckBox},
      {kSaveDefaultsButton, "Save As Defaults", QAccessible::Button},
      {kIdOk, "OK", QAccessible::Button},
      {kIdCancel, "Cancel", QAccessible::Button},
      {kIdHelp, "Help", QAccessible::Button},
  };
  for (const auto& control : controls) {
    QWidget* widget = dialog->ControlWidget(control.id);
    QVERIFY2(widget, control.name);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY2(accessible, control.name);
    // A label's colon is punctuation a reader may or may not say.
    QString name = accessible->text(QAccessible::Name);
    if (name.endsWith(':')) name.chop(1);
    QCOMPARE(name, QString::fromUtf8(control.name));
    QCOMPARE(accessible->role(), control.role);
  }
  // The samples also say which font they show.
  const QString description =
      QAccessible::queryAccessibleInterface(dialog->ControlWidget(kPatternFontButton))->text(QAccessible::Description);
  QVERIFY2(description.contains(QFontInfo(FontFromSetting(PatternFont())).family()), qPrintable(description));
}

// Every label, check box and button shows its whole text: drawn in the
// dialog, it has as much ink as the same text drawn with room to spare.
// Run again at twice the scale and with a larger font (tests/ui/CMakeLists.txt).
void PropertiesDialogTest::labelsAreDrawnWhole() {
  Harness harness;
  const auto dialog = OpenDialog(harness);
  QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  dialog->findChild<QLabel*>(QStringLiteral("saveStatus"))
      ->setText(QStringLiteral("The settings were saved as the defaults."));
  QCoreApplication::sendPostedEvents();
  int checked = 0;
  for (QWidget* widget : LeafControls(*dialog)) {
    QString text;
    if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !qobject_cast<TemplateFontButton*>(widget))
      text = button->text();
    text.remove('&');
    if (text.isEmpty()) continue;
    const QImage shown = widget->grab().toImage();
    const qreal scale = shown.devicePixelRatio();
    const QSize room(widget->fontMetrics().horizontalAdvance(text) + 20, widget->fontMetrics().height() + 20);
    QImage spare(room * scale, QImage::Format_RGB32);
    spare.setDevicePixelRatio(scale);
    spare.fill(Qt::white);
    {
      QPainter painter(&spare);
      painter.setFont(widget->font());
      painter.setPen(Qt::black);
      painter.drawText(QRect(QPoint(0, 0), room), Qt::AlignCenter, text);
    }
    const int expected = Ink(spare);
    const int drawn = Ink(shown);
    QVERIFY2(drawn * 10 >= expected * 9, qPrintable(QStringLiteral("%1 \"%2\": %3 of %4 dark pixels")
                                                        .arg(widget->objectName(), text)
                                                        .arg(drawn)
                                                        .arg(expected)));
    ++checked;
  }
  QCOMPARE(checked, 19);
}

void PropertiesDialogTest::readOnlyFieldsLookReadOnly_data() {
  QTest::addColumn<bool>("dark");
  QTest::newRow("light") << false;
  QTest::newRow("dark") << true;
}

// The fields that show the dictionary are drawn on the window's colour, the
// fields that take typing on the colour of a text field, the font samples
// on a button's; their text reads in either palette, and a palette chosen
// while the dialog is open is followed.
void PropertiesDialogTest::readOnlyFieldsLookReadOnly() {
  QFETCH(bool, dark);
  const std::string path = test::WriteTestDictionary(kThreeAndFifteen, "three and fifteen");
  Harness harness(path);
  const auto dialog = OpenDialog(harness);
  QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  const PaletteScope scope(dark ? DarkPalette() : QApplication::palette());
  QCoreApplication::sendPostedEvents();
  const QPalette palette = QApplication::palette();

  // The colour a field is filled with, a little inside its right end,
  // where no text reaches.
  auto ground = [](QWidget* field) {
    const QImage image = field->grab().toImage();
    return image.pixelColor(image.width() - image.width() / 12, image.height() / 2);
  };
  auto near = [](QColor a, QColor b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 24;
  };
  for (const int id : {kFileEdit, kDescriptionEdit, kEntriesEdit, kShortestEdit, kLongestEdit}) {
    const QColor fill = ground(Edit(*dialog, id));
    QVERIFY2(near(fill, palette.color(QPalette::Window)), qPrintable(fill.name() + " in " + ControlName(id)));
    QVERIFY(qobject_cast<QLineEdit*>(Edit(*dialog, id))->isReadOnly());
    QCOMPARE(Edit(*dialog, id)->focusPolicy(), Qt::ClickFocus);
  }
  for (const int id : {kAtEdit, kHashEdit}) {
    const QColor fill = ground(Edit(*dialog, id));
    QVERIFY2(near(fill, palette.color(QPalette::Base)), qPrintable(fill.name() + " in " + ControlName(id)));
  }
  // The description's text stands out from its ground.
  QWidget* description = Edit(*dialog, kDescriptionEdit);
  QVERIFY(Marked(description->grab().toImage(), ground(description)) > 50);
  // The font samples are buttons in the palette's colours, their text on
  // the buttons' ground.
  for (const int id : {kPatternFontButton, kMatchesFontButton}) {
    QWidget* sample = dialog->ControlWidget(id);
    const QColor fill = ground(sample);
    // The style shades a button's ground a little.
    QVERIFY2(std::abs(fill.lightness() - palette.color(QPalette::Button).lightness()) < 40,
             qPrintable(fill.name() + " in " + ControlName(id)));
    QVERIFY(Marked(sample->grab().toImage(), fill) > 50);
  }
}

// The dialog opens with the focus where it shows: in a field whose picture
// changes when it has the focus.
void PropertiesDialogTest::theFirstFocusIsVisible() {
  Harness harness;
  harness.view.Create();
  const bool seen = WhileModal<PropertiesDialog>(
      [&](PropertiesDialog& dialog) {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QCOMPARE(focus->window(), static_cast<QWidget*>(&dialog));
        // A spin box passes its focus to the field inside it.
        QWidget* control = focus;
        while (control->parentWidget() != &dialog && !qobject_cast<QGroupBox*>(control->parentWidget()))
          control = control->parentWidget();
        QCOMPARE(control, dialog.ControlWidget(kMinimumEdit));
        const QImage focused = control->grab().toImage();
        dialog.ControlWidget(kAtEdit)->setFocus();
        const QImage unfocused = control->grab().toImage();
        QVERIFY(focused != unfocused);
      },
      [&] { harness.view.EditProperties(); });
  QVERIFY(seen);
}

}  // namespace lom

QTEST_MAIN(lom::PropertiesDialogTest)
#include "PropertiesDialogTest.moc"
