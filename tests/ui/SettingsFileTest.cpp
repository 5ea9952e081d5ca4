// The desktop program and its settings file, as a user meets them: letter
// sets in UTF-8, a lom.ini the user made read-only, a pipe or a runaway file
// in lom.ini's place, and a program installed where its folder may not be
// written. Each runs the whole program in-process (TestProgram) on fake
// desktop services, which record the boxes it shows.

// The dictionary headers come before any Qt header: they name parameters
// `slots`, which Qt defines as a keyword macro.
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <string>

#include "dictionary/Windows1252.h"
#include "settings/SettingsStorage.h"
#include "tests/services/FakeDesktop.h"
#include "tests/support/TestDictionaries.h"
#include "tests/ui/TemporaryCache.h"
#include "tests/ui/TestProgram.h"
#include "tests/ui/WhileModal.h"
#include "ui/PropertiesDialog.h"
#include "ui/templates/TemplateControls.h"

namespace lom {
namespace {

using namespace properties;
using test::TestProgram;
using test::WhileModal;

QString g_dictionary;

QByteArray ReadFile(const std::string& path) {
  QFile file(QString::fromStdString(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ino_t Inode(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// The boxes shown about the settings file.
std::vector<std::string> SettingsBoxes(const test::FakeDesktop& desktop) {
  std::vector<std::string> texts;
  for (const auto& box : desktop.boxes) {
    if (box.caption == kSettingsCaption) texts.push_back(box.text);
  }
  return texts;
}

// Opens File/Setup... and clicks Save As Defaults, after `beforeSaving`.
template <typename Act>
bool SaveAsDefaults(SearchView& view, Act beforeSaving) {
  return WhileModal<PropertiesDialog>(
      [&](PropertiesDialog& dialog) {
        beforeSaving(dialog);
        dialog.Control<QPushButton>(kSaveDefaultsButton)->click();
      },
      [&] { view.EditProperties(); });
}

}  // namespace

class SettingsFileTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void letterSetsAreUtf8();
  void aReadOnlyFileIsLeftAloneAndSavingSaysSo();
  void aFileThatCannotBeReadWhole_data();
  void aFileThatCannotBeReadWhole();
  void aSystemWideInstallKeepsSettingsInTheUsersFolder();
};

void SettingsFileTest::initTestCase() {
  QVERIFY(test::UseTemporaryCacheFolder());
  g_dictionary = QString::fromStdString(test::WriteTestDictionary({"cat", "cet", "c\xC3\xA9t", "cot", "cut"}));
  QVERIFY(!g_dictionary.isEmpty());
}

void SettingsFileTest::cleanupTestCase() { QFile::remove(g_dictionary); }

// The file is UTF-8 throughout; the sets still reach the search in the
// dictionary's Windows-1252, and show in the properties as they were typed.
// Live results are off in this profile and the next ones: a search that
// started by itself while a test waits would be none of the test's doing.
void SettingsFileTest::letterSetsAreUtf8() {
  TestProgram program(g_dictionary,
                      "[View]\r\nLiveResults=0\r\n[Expansions]\r\nAt=[\xC3\xA9\xC3\xA8]\r\nHash=\xC5\x93\r\n");
  QVERIFY(program.Ready());
  program.Start();
  QCOMPARE(QByteArray::fromStdString(program.View().Session().AtExpansion()), QByteArray("[\xE9\xE8]"));
  QCOMPARE(QByteArray::fromStdString(program.View().Session().HashExpansion()), QByteArray("\x9C"));
  program.View().PatternBox()->setEditText(QStringLiteral("c@t"));
  QVERIFY2(program.View().StartButton()->isEnabled(), "the pattern compiles");

  const bool saved = SaveAsDefaults(program.View(), [](PropertiesDialog& dialog) {
    TemplateEdit* at = dialog.Control<TemplateEdit>(kAtEdit);
    // What the field paints is the set as typed: the same picture as the
    // field showing that text.
    const QImage shown = at->grab().toImage();
    at->SetText(QString::fromUtf8("[\xC3\xA9\xC3\xA8]"));
    QCOMPARE(at->grab().toImage(), shown);
    at->SetText(QString::fromUtf8("[\xC3\xA9\xC3\xA8\xC5\x93\xE2\x82\xAC]"));  // [éèœ€]
  });
  QVERIFY(saved);
  const QByteArray file = ReadFile(program.app.SettingsPath());
  QVERIFY2(file.contains("At=[\xC3\xA9\xC3\xA8\xC5\x93\xE2\x82\xAC]\r\n"), file.constData());
  QVERIFY2(file.contains("Hash=\xC5\x93\r\n"), file.constData());
  QVERIFY(IsValidUtf8(file.toStdString()));
  QVERIFY(SettingsBoxes(program.desktop).empty());
}

// The user made lom.ini read-only: no write replaces it, closing says
// nothing, and Save As Defaults says why it saved nothing.
void SettingsFileTest::aReadOnlyFileIsLeftAloneAndSavingSaysSo() {
  const QByteArray locked =
      "[Range]\nShortest=3\n[View]\nLiveResults=0\nWindowX=10\nWindowY=10\nWindowW=500\nWindowH=400\n";
  TestProgram program(g_dictionary, locked);
  QVERIFY(program.Ready());
  const std::string& path = program.app.SettingsPath();
  QCOMPARE(::chmod(path.c_str(), 0444), 0);
  const ino_t inode = Inode(path);
  program.Start();
  QCOMPARE(program.View().Session().MinimumLetters(), 3);

  QVERIFY(SaveAsDefaults(program.View(),
                         [](PropertiesDialog& dialog) { dialog.Control<QSpinBox>(kMinimumEdit)->setValue(4); }));
  const std::vector<std::string> expected = {"The settings could not be saved in " + path + ": the file is read-only."};
  QCOMPARE(SettingsBoxes(program.desktop), expected);

  program.Frame().resize(620, 480);
  QVERIFY(program.Frame().close());
  QCOMPARE(SettingsBoxes(program.desktop), expected);
  QCOMPARE(ReadFile(path), locked);
  QCOMPARE(Inode(path), inode);
}

void SettingsFileTest::aFileThatCannotBeReadWhole_data() {
  QTest::addColumn<bool>("pipe");
  QTest::addColumn<QString>("warning");
  QTest::newRow("a pipe") << true
                          << QStringLiteral(" is not a regular file: no settings are read from it or saved to it.");
  QTest::newRow("a runaway file") << false
                                  << QStringLiteral(
                                         " is larger than 1 MB: only its first 1 MB is read, "
                                         "and no settings are saved to it.");
}

// A pipe in lom.ini's place, or a file of megabytes: the program starts at
// once, says so once, and leaves the thing alone when it closes. Neither
// turns live results off (a pipe gives no settings, and the runaway file's
// [View] lies beyond what is read), but nothing is typed.
void SettingsFileTest::aFileThatCannotBeReadWhole() {
  QFETCH(bool, pipe);
  QFETCH(QString, warning);
  const QByteArray runaway = "[Range]\nShortest=3\n" + QByteArray(3 << 20, '\n') + "[View]\nSorted=0\n";
  TestProgram program(g_dictionary, pipe ? QByteArray() : runaway);
  QVERIFY(program.Ready());
  const std::string& path = program.app.SettingsPath();
  if (pipe) QCOMPARE(::mkfifo(path.c_str(), 0600), 0);

  // A start that blocks ends the test, rather than hanging it.
  ::alarm(60);
  program.Start();
  ::alarm(0);
  const std::vector<std::string> expected = {path + warning.toStdString()};
  QCOMPARE(SettingsBoxes(program.desktop), expected);
  QCOMPARE(program.View().Session().MinimumLetters(), pipe ? 1 : 3);
  QVERIFY(program.View().Session().Sorted());

  QVERIFY(program.Frame().close());
  QCOMPARE(SettingsBoxes(program.desktop), expected);
  struct stat status;
  QCOMPARE(::stat(path.c_str(), &status), 0);
  if (pipe) {
    QVERIFY(S_ISFIFO(status.st_mode));
  } else {
    QCOMPARE(ReadFile(path), runaway);
  }
}

// Installed where the program's folder may not be written, the program keeps
// its settings in the user's configuration folder, which starts with the
// settings beside the program.
void SettingsFileTest::aSystemWideInstallKeepsSettingsInTheUsersFolder() {
  QTemporaryDir install;
  QTemporaryDir config;
  QVERIFY(install.isValid() && config.isValid());
  const std::string directory = install.path().toStdString() + "/";
  const QByteArray system = "[Range]\nShortest=3\n[View]\nLiveResults=0\n";
  QVERIFY(QFile::copy(g_dictionary, QString::fromStdString(directory + "words.qdx")));
  QFile beside(QString::fromStdString(directory + "lom.ini"));
  QVERIFY(beside.open(QIODevice::WriteOnly) && beside.write(system) == system.size());
  beside.close();
  QCOMPARE(::chmod(directory.c_str(), 0555), 0);
  const QByteArray oldConfigHome = qgetenv("XDG_CONFIG_HOME");
  qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
  const auto restore = qScopeGuard([&] {
    qputenv("XDG_CONFIG_HOME", oldConfigHome);
    ::chmod(directory.c_str(), 0700);
  });

  test::FakeDesktop desktop;
  Application app(directory, desktop.Services());
  const std::string user = config.path().toStdString() + "/lom/lom.ini";
  QCOMPARE(app.SettingsPath(), user);
  app.BuildWindows();
  app.ShowWindows();
  QCOMPARE(app.View()->Session().MinimumLetters(), 3);
  app.Frame()->resize(640, 480);
  QVERIFY(app.Frame()->close());

  QCOMPARE(ReadSettingInt(user, keys::kRange, keys::kShortest, 0), 3);
  QVERIFY(ReadSettingInt(user, keys::kView, keys::kWindowW, 0) > 0);
  QCOMPARE(ReadFile(directory + "lom.ini"), system);
  QVERIFY(desktop.boxes.empty());
}

}  // namespace lom

QTEST_MAIN(lom::SettingsFileTest)
#include "SettingsFileTest.moc"
