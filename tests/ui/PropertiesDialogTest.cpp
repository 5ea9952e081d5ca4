// Tests of the properties dialog: what it shows when it opens, the
// dictionary summary and Change..., the length arrows and the length fields'
// limit, the font buttons and the room they take, Save As Defaults through a real main view into a
// temporary lom.ini, OK, Escape and help. The file chooser and the font
// chooser are replaced in every test, and the desktop services are fakes, so
// nothing ever waits for a user.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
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

// Controls are found by their object names, as any tool that inspects the window would.
TemplateEdit* Edit(const PropertiesDialog& dialog, int id) {
  return dialog.findChild<TemplateEdit*>(QLatin1String(ControlName(id)));
}
QString Text(const PropertiesDialog& dialog, int id) { return Edit(dialog, id)->GetText(); }

// Replaces what the user has in the field, as typing would. Each character
// goes as the text of its own key, since keyClicks knows only ASCII keys.
void Type(TemplateEdit* edit, const QString& text) {
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Presses and releases the upper (step +1) or lower (step -1) arrow.
void ClickArrow(QWidget* arrows, int step) {
  const QPoint point(arrows->width() / 2, step > 0 ? 1 : arrows->height() - 2);
  QTest::mousePress(arrows, Qt::LeftButton, {}, point);
  QTest::mouseRelease(arrows, Qt::LeftButton, {}, point);
}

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
  void arrowsStepAndClamp_data();
  void arrowsStepAndClamp();
  void fieldLimits_data();
  void fieldLimits();
  void fontButtonsKeepTheirChoice_data();
  void fontButtonsKeepTheirChoice();
  void largeFontSamplesAreDrawnWhole();
  void saveAsDefaultsThenCancel();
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
  QCOMPARE(Edit(*dialog, kMinimumEdit), dialog->findChild<TemplateEdit*>(QStringLiteral("minimumEdit")));
  QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("saveDefaultsButton")),
           dialog->Control<QPushButton>(kSaveDefaultsButton));
  int named = 0;
  for (const ControlTemplate& control : FindDialogTemplate(kPropertiesTemplate)->controls) {
    if (control.id == kNoId) continue;
    const QString name = QLatin1String(ControlName(control.id));
    QVERIFY2(name != QLatin1String("label"), qPrintable(QString::number(control.id)));
    const QList<QWidget*> found = dialog->findChildren<QWidget*>(name);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.front(), dialog->ControlWidget(control.id));
    ++named;
  }
  QCOMPARE(named, 27);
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
  const QString description = start + QString(" and goes on").repeated(5) + " to end";
  const std::string path = test::WriteTestDictionary({"cat"}, description.toStdString());
  QVERIFY(!path.empty());
  Harness harness(path);
  const auto dialog = OpenDialog(harness);
  QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  TemplateEdit* field = Edit(*dialog, kDescriptionEdit);
  QCOMPARE(field->GetText(), description);
  QVERIFY(field->fontMetrics().horizontalAdvance(description) > field->width());

  QLineEdit fits(dialog.get());
  fits.setReadOnly(true);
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
  Harness harness(test::WriteTestDictionary({"a", "be"}, "before"));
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
  QCOMPARE(request.directory, QDir::currentPath());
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

void PropertiesDialogTest::arrowsStepAndClamp_data() {
  QTest::addColumn<int>("arrows");
  QTest::addColumn<int>("edit");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("step");
  QTest::addColumn<QString>("expected");

  QTest::newRow("31 up stays 31") << kMaximumArrows << kMaximumEdit << "31" << +1 << "31";
  QTest::newRow("1 down stays 1") << kMinimumArrows << kMinimumEdit << "1" << -1 << "1";
  QTest::newRow("empty up") << kMinimumArrows << kMinimumEdit << "" << +1 << "1";
  QTest::newRow("empty down") << kMaximumArrows << kMaximumEdit << "" << -1 << "1";
  QTest::newRow("letters up") << kMaximumArrows << kMaximumEdit << "xy" << +1 << "1";
  QTest::newRow("letters down") << kMinimumArrows << kMinimumEdit << "x" << -1 << "1";
  QTest::newRow("45 up") << kMinimumArrows << kMinimumEdit << "45" << +1 << "31";
  QTest::newRow("leading digits up") << kMaximumArrows << kMaximumEdit << "9x" << +1 << "10";
  QTest::newRow("12 down") << kMinimumArrows << kMinimumEdit << "12" << -1 << "11";
}

void PropertiesDialogTest::arrowsStepAndClamp() {
  QFETCH(int, arrows);
  QFETCH(int, edit);
  QFETCH(QString, typed);
  QFETCH(int, step);
  QFETCH(QString, expected);

  Harness harness;
  const auto dialog = OpenDialog(harness);
  const int other = edit == kMinimumEdit ? kMaximumEdit : kMinimumEdit;
  const QString otherBefore = Text(*dialog, other);
  Type(Edit(*dialog, edit), typed);
  QCOMPARE(Text(*dialog, edit), typed);

  ClickArrow(dialog->Control<TemplateArrows>(arrows), step);

  QCOMPARE(Text(*dialog, edit), expected);
  QCOMPARE(Text(*dialog, other), otherBefore);
}

void PropertiesDialogTest::fieldLimits_data() {
  QTest::addColumn<int>("edit");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("expected");

  QTest::newRow("minimum") << kMinimumEdit << "123"
                           << "12";
  QTest::newRow("maximum") << kMaximumEdit << "4567"
                           << "45";
  const QString longText = QStringLiteral("abcdefghijklmnopqrstuvwxyz").repeated(3);
  QTest::newRow("@ has no limit") << kAtEdit << longText << longText;
  QTest::newRow("# has no limit") << kHashEdit << longText << longText;
}

void PropertiesDialogTest::fieldLimits() {
  QFETCH(int, edit);
  QFETCH(QString, typed);
  QFETCH(QString, expected);

  Harness harness;
  const auto dialog = OpenDialog(harness);
  Type(Edit(*dialog, edit), typed);
  QCOMPARE(Text(*dialog, edit), expected);
}

void PropertiesDialogTest::fontButtonsKeepTheirChoice_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<QString>("title");

  QTest::newRow("pattern") << kPatternFontButton << "Pattern";
  QTest::newRow("matches") << kMatchesFontButton << "Matches";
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

// Dark pixels of a face, inside its frame.
int SampleInk(const QImage& face, int frame) {
  int ink = 0;
  for (int y = frame; y < face.height() - frame; ++y) {
    for (int x = frame; x < face.width() - frame; ++x) ink += qGray(face.pixel(x, y)) < 96;
  }
  return ink;
}

// A sample in a font too large for the template's button: the button grows
// and draws all of it, the Fonts group grows round it, and the controls below
// and beside move so that none covers another. A font chosen smaller again
// gives the room back.
void PropertiesDialogTest::largeFontSamplesAreDrawnWhole() {
  Harness harness;
  SearchSettings values = DialogValues();
  values.patternFont = ParseFontLine("0,0,0,-48,0,0,0,400,0,0,0,0,0,0,0,0,DejaVu Sans");
  values.outputFont = ParseFontLine("0,0,0,-36,0,0,0,700,1,0,0,0,0,0,0,0,DejaVu Serif");
  const auto dialog = OpenDialog(harness, values);
  const QSize small = OpenDialog(harness)->size();

  for (const int id : {kPatternFontButton, kMatchesFontButton}) {
    TemplateFontButton* button = dialog->Control<TemplateFontButton>(id);
    const FontSetting& setting = id == kPatternFontButton ? values.patternFont : values.outputFont;
    // The same sample drawn with room to spare.
    QImage whole(button->width() * 2, button->height() * 2, QImage::Format_RGB32);
    whole.fill(Qt::white);
    {
      QPainter painter(&whole);
      painter.setFont(FontFromSetting(setting));
      painter.setPen(Qt::black);
      painter.drawText(whole.rect(), Qt::AlignCenter, id == kPatternFontButton ? kPatternSample : kMatchesSample);
    }
    const int drawn = SampleInk(button->grab().toImage(), 2);
    const int expected = SampleInk(whole, 0);
    QVERIFY2(std::abs(drawn - expected) * 20 <= expected,
             qPrintable(QStringLiteral("button %1: %2 of %3 dark pixels").arg(id).arg(drawn).arg(expected)));
  }

  QRect fonts = dialog->Control<QWidget>(kFontsGroup)->geometry();
  QVERIFY(fonts.contains(dialog->Control<QWidget>(kPatternFontButton)->geometry()));
  QVERIFY(fonts.contains(dialog->Control<QWidget>(kMatchesFontButton)->geometry()));
  const QList<QWidget*> controls = dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  for (QWidget* control : controls) {
    if (control->isWindow() || qobject_cast<QGroupBox*>(control)) continue;
    QVERIFY2(dialog->rect().contains(control->geometry()), qPrintable(control->objectName()));
    for (QWidget* other : controls) {
      if (other == control || other->isWindow() || qobject_cast<QGroupBox*>(other)) continue;
      QVERIFY2(!control->geometry().intersects(other->geometry()),
               qPrintable(control->objectName() + " covers " + other->objectName()));
    }
  }

  TemplateFontButton::SetFontChooser([](QFont& font, const QString&, QWidget*) {
    font.setPixelSize(12);
    return true;
  });
  QTest::mouseClick(dialog->Control<TemplateFontButton>(kPatternFontButton), Qt::LeftButton);
  QTest::mouseClick(dialog->Control<TemplateFontButton>(kMatchesFontButton), Qt::LeftButton);
  QCOMPARE(dialog->size(), small);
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

}  // namespace lom

QTEST_MAIN(lom::PropertiesDialogTest)
#include "PropertiesDialogTest.moc"
