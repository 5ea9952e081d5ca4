// File > Dictionary in the whole desktop program: the dictionaries installed
// beside the program and in the user's folder listed by their descriptions,
// the current one checked as the menu paints it, a click that switches to
// another and keeps it in the profile, and the properties dialog's Cancel,
// which keeps the dictionary chosen from the menu.

// The dictionary headers come before any Qt header: they name parameters
// `slots`, which Qt defines as a keyword macro.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "dictionary/Dictionary.h"
#include "resources/MainMenu.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsUpdate.h"
#include "tests/support/TestDictionaries.h"
#include "tests/ui/SearchWait.h"
#include "tests/ui/TemporaryCache.h"
#include "tests/ui/TestProgram.h"
#include "tests/ui/WhileModal.h"
#include "ui/MainWindow.h"
#include "ui/SearchView.h"
#include "ui/StatusLine.h"

namespace lom {
namespace {

using test::TestProgram;

// Live results off: a search that started by itself while a test waits
// would be none of the test's doing.
const QByteArray kQuietView = "[View]\nLiveResults=0\n";

class DictionaryMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void listsChecksAndSwitches();
  void aMenuWithNothingInstalledSaysSo();
  void aSwitchSearchesTheNewDictionaryAndNamesIt();

 private:
  QTemporaryDir data_;
  std::string user_;  // the user's folder of dictionaries
};

void DictionaryMenuTest::initTestCase() {
  QVERIFY(test::UseTemporaryCacheFolder());
  QVERIFY(data_.isValid());
  qputenv("XDG_DATA_HOME", data_.path().toUtf8());
  user_ = data_.path().toStdString() + "/lom/dictionaries/";
}

// The menu as it opens: each item's text and whether it is checked, enabled.
QStringList Items(QMenu& menu) {
  QStringList items;
  for (QAction* action : menu.actions()) {
    items << action->text() + (action->isChecked() ? " *" : "") + (action->isEnabled() ? "" : " (greyed)");
  }
  return items;
}

// The menu painted, opened as a user opens it.
QImage Painted(QMenu& menu) {
  menu.popup(QPoint(10, 10));
  if (!QTest::qWaitForWindowExposed(&menu)) return {};
  return menu.grab().toImage();
}

void DictionaryMenuTest::listsChecksAndSwitches() {
  const std::string words = test::WriteTestDictionary({"cat", "cot"}, "American English, huge");
  TestProgram program(QString::fromStdString(words), kQuietView);
  QVERIFY(program.Ready());
  const std::string folder = program.Folder().toStdString() + "/";
  std::filesystem::copy_file(test::WriteTestDictionary({"cat"}, "American English, common words"),
                             folder + "common.qdx");
  std::filesystem::create_directories(user_);
  const std::string british = user_ + "british.qdx";
  std::filesystem::copy_file(test::WriteTestDictionary({"colour", "cot"}, "British English, huge"), british);
  std::ofstream(user_ + "notes.qdx") << "notes";
  program.Start();

  QMenu* menu = program.Frame().DictionaryMenu();
  QVERIFY(menu);
  QCOMPARE(program.Frame().CommandAction(command::kDictionaryMenu), menu->menuAction());
  QImage painted = Painted(*menu);
  QCOMPARE(Items(*menu), (QStringList{"American English, common words", "American English, huge *",
                                      "British English, huge", "notes (not a QDX dictionary) (greyed)"}));
  // The check mark is painted: the current item's row changes when it goes.
  QAction* current = menu->actions().at(1);
  const QRect row = menu->actionGeometry(current);
  QVERIFY(!painted.isNull());
  current->setChecked(false);
  menu->repaint();
  const QImage unchecked = menu->grab().toImage();
  QVERIFY(painted.copy(row) != unchecked.copy(row));
  QCOMPARE(painted.copy(menu->actionGeometry(menu->actions().at(0))),
           unchecked.copy(menu->actionGeometry(menu->actions().at(0))));

  // One click switches, and the profile keeps the choice for the next start.
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(2)).center());
  QTRY_VERIFY(!menu->isVisible());
  const AppServices& services = *program.app.Services();
  QCOMPARE(services.DictionaryPath(), british);
  QVERIFY(services.DictionaryOpen());
  QCOMPARE(program.View().DictionaryPath(), british);
  QCOMPARE(ReadSettingText(program.app.SettingsPath(), keys::kFiles, keys::kDictionary, "", keys::kTextCapacity).text,
           british);
  Painted(*menu);
  QCOMPARE(Items(*menu).at(2), QStringLiteral("British English, huge *"));
  menu->close();

  // Cancelling the properties keeps the dictionary the menu chose.
  QVERIFY(test::WhileModal([](QWidget&) {}, [&] { program.View().EditProperties(); }));
  QCOMPARE(services.DictionaryPath(), british);
}

void DictionaryMenuTest::aMenuWithNothingInstalledSaysSo() {
  std::filesystem::remove_all(user_);
  TestProgram program(QString::fromStdString(test::WriteTestDictionary({"cat"})), kQuietView);
  QVERIFY(program.Ready());
  QVERIFY(QFile::remove(QString::fromStdString(program.app.DefaultDictionaryPath())));
  program.Start();
  QMenu* menu = program.Frame().DictionaryMenu();
  Painted(*menu);
  QCOMPARE(Items(*menu), QStringList{"(No dictionaries installed) (greyed)"});
  menu->close();
}

// The list and the status line never show the matches of a dictionary no
// longer searched: the switch searches the new one for the same pattern,
// and the title says which dictionary the matches come from.
void DictionaryMenuTest::aSwitchSearchesTheNewDictionaryAndNamesIt() {
  const std::string words = test::WriteTestDictionary({"cat", "cot", "cut", "dog"}, "Everything");
  TestProgram program(QString::fromStdString(words), kQuietView);
  QVERIFY(program.Ready());
  const std::string common = program.Folder().toStdString() + "/common.qdx";
  std::filesystem::copy_file(test::WriteTestDictionary({"cat", "dog"}, "Common words"), common);
  program.Start();
  MainWindow& frame = program.Frame();
  SearchView& view = program.View();
  QVERIFY(frame.windowTitle().endsWith(QStringLiteral("Everything")));
  view.PatternBox()->lineEdit()->setText(QStringLiteral("c?t"));
  view.StartButton()->click();
  QVERIFY(test::WaitForSearch(view));
  QCOMPARE(view.Matches().Count(), 3);
  QCOMPARE(frame.Status()->text(), QStringLiteral("3 matches"));

  QMenu* menu = frame.DictionaryMenu();
  Painted(*menu);
  QAction* choice = menu->actions().at(0);
  QCOMPARE(choice->text(), QStringLiteral("Common words"));
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(choice).center());
  QTRY_VERIFY(!menu->isVisible());
  QVERIFY(test::WaitForSearch(view));
  QCOMPARE(view.Matches().Count(), 1);
  QCOMPARE(view.Matches().Text(0), std::string("cat"));
  QCOMPARE(frame.Status()->text(), QStringLiteral("1 match"));
  QVERIFY2(frame.windowTitle().endsWith(QStringLiteral("Common words")), qPrintable(frame.windowTitle()));
}

}  // namespace
}  // namespace lom

QTEST_MAIN(lom::DictionaryMenuTest)
#include "DictionaryMenuTest.moc"
