// Tests of the whole desktop program, built in-process by Application from
// a temporary program directory (its own lom.ini and words.qdx) with fake
// desktop services: where the frame opens, its smallest size and what
// placement it writes when it closes, the menu's commands and their
// enabling, the status line, closing during a search, the help key in the
// main window, its menus and the dialogs, help opened from a dialog, the
// mnemonics of every window, the message when there is no dictionary, and
// the About box. Searches run through the view's Start button over a test
// dictionary large enough that a search takes hundreds of steps, which a
// SearchGate holds where a test acts during a search. Modal dialogs are
// answered from timers, so no test waits for a user.

// The dictionary headers come before any Qt header: they name parameters
// `slots`, which Qt defines as a keyword macro.
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "platform/HelpWindow.h"
#include "resources/DialogTemplates.h"
#include "resources/MainMenu.h"
#include "services/AppServices.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsUpdate.h"
#include "tests/services/FakeDesktop.h"
#include "tests/support/TestDictionaries.h"
#include "tests/ui/SearchGate.h"
#include "tests/ui/SearchWait.h"
#include "tests/ui/TemporaryCache.h"
#include "tests/ui/TestProgram.h"
#include "tests/ui/WhileModal.h"
#include "ui/AboutBox.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/MatchListView.h"
#include "ui/PropertiesDialog.h"
#include "ui/SearchView.h"
#include "ui/StatusLine.h"
#include "ui/templates/DialogUnits.h"

namespace lom {

// How a test asks the frame to close.
enum class CloseWay { CloseBox, Exit };

}  // namespace lom

Q_DECLARE_METATYPE(lom::Placement)
Q_DECLARE_METATYPE(lom::CloseWay)

namespace lom {
namespace {

using test::WhileModal;

// Random words without the letter c, so that `c?t` finds exactly the three
// words added for it; `*` finds all of them, in hundreds of steps.
constexpr int kRandomWords = 400000;
const char* const kCatWords[] = {"cat", "cot", "cut"};
constexpr int kAllWords = kRandomWords + 3;

std::vector<std::string> ManyWords() {
  std::vector<std::string> words;
  words.reserve(kAllWords);
  unsigned state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fff;
  };
  const char letters[] = "abdefghijklmnopqrstuvwxyz";
  for (int i = 0; i < kRandomWords; ++i) {
    std::string word(3 + next() % 7, ' ');
    for (char& letter : word) letter = letters[next() % 25];
    words.push_back(word);
  }
  for (const char* word : kCatWords) words.emplace_back(word);
  return words;
}

QString g_dictionary;  // written once, copied into every program directory

// Live results off, in every profile: a search that started by itself while
// a test waits would be none of the test's doing.
const QByteArray kQuietView = "[View]\nLiveResults=0\n";

// The whole program, with the commands of its menu and the help it opened.
class Program : public test::TestProgram {
 public:
  explicit Program(const QByteArray& profile = kQuietView, HelpViewer* help = nullptr)
      : TestProgram(g_dictionary, profile, help) {}

  QAction* Command(int id) const { return Frame().CommandAction(id); }

  // The help topics opened so far (context requests only).
  QList<int> HelpTopics() const {
    QList<int> topics;
    for (const test::FakeDesktop::Help& help : desktop.helps) {
      if (help.command == HelpCommand::Context) topics.append(help.data);
    }
    return topics;
  }
};

QByteArray PlacementSettings(int x, int y, int width, int height) {
  return QStringLiteral("[View]\nLiveResults=0\nWindowX=%1\nWindowY=%2\nWindowW=%3\nWindowH=%4\n")
      .arg(x)
      .arg(y)
      .arg(width)
      .arg(height)
      .toUtf8();
}

QSize ScreenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }
QRect ScreenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// Placements compare, and show a difference, as rectangles.
QRect AsRect(const Placement& p) { return QRect(p.x, p.y, p.width, p.height); }

int MatchRows(const SearchView& view) { return view.MatchListView()->model()->rowCount(); }

// Runs a search for `pattern` to its end, as the user does with Start;
// false when it did not end.
[[nodiscard]] bool SearchToTheEnd(SearchView& view, const QString& pattern) {
  view.PatternBox()->setEditText(pattern);
  view.StartButton()->click();
  return test::WaitForSearch(view);
}

void SelectRows(SearchView& view, int count) {
  QAbstractItemModel* model = view.MatchListView()->model();
  QItemSelectionModel* selection = view.MatchListView()->selectionModel();
  selection->clearSelection();
  for (int row = 0; row < count; ++row) selection->select(model->index(row, 0), QItemSelectionModel::Select);
}

// The menu of the frame that holds a command.
QMenu* MenuOf(Program& program, int commandId) {
  for (QMenu* menu : program.Frame().findChildren<QMenu*>()) {
    if (menu->actions().contains(program.Command(commandId))) return menu;
  }
  return nullptr;
}

// Starts a search for `pattern` held at a gate, and acts once from the
// event loop when the gate first holds it, the matches found so far listed;
// then lets the search go on. The gate is opened when this goes, before the
// program: a view waits for its search's run to end.
class WhileSearching {
 public:
  WhileSearching(SearchView& view, std::function<void()> act) : view_(view), act_(std::move(act)) {
    view_.Session().SetStepHook(gate_.Hook());
    poll_.setInterval(1);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      if (!gate_.Holding() || view_.Matches().HasPending()) return;
      poll_.stop();
      acted_ = true;
      act_();
      gate_.Open();
    });
  }
  // Types the pattern and clicks Start.
  void Start(const QString& pattern) {
    view_.PatternBox()->setEditText(pattern);
    poll_.start();
    view_.StartButton()->click();
  }
  bool Acted() const { return acted_; }

 private:
  SearchView& view_;
  std::function<void()> act_;
  test::SearchGate gate_;
  QTimer poll_;
  bool acted_ = false;
};

// Lets posted events run, as the event loop would before the next key.
void DeliverPosted() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

}  // namespace

class FrameTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void cleanup();

  void startsFromItsProgramDirectory();
  void theFrameAndItsMenu();
  void unusablePlacementOpensInTheMiddle_data();
  void unusablePlacementOpensInTheMiddle();
  void theHistoryDropDownShowsWholePatterns();
  void usablePlacementIsKeptOnTheScreen_data();
  void usablePlacementIsKeptOnTheScreen();
  void anOversizedPlacementIsNotWrittenBack();
  void theFrameKeepsEveryControlUsable_data();
  void theFrameKeepsEveryControlUsable();
  void maximisedCloseWritesTheRestoredPlacement();
  void theStatusBarShowsTheViewsStatus();
  void matchCommandsFollowTheSelection_data();
  void matchCommandsFollowTheSelection();
  void setupIsGreyedDuringASearch();
  void exportMenuActsOnTheMatches();
  void helpMenuCommands_data();
  void helpMenuCommands();
  void closing_data();
  void closing();
  void helpKeyInTheMainWindow_data();
  void helpKeyInTheMainWindow();
  void helpKeyInAMenu_data();
  void helpKeyInAMenu();
  void helpKeyInModalWindows_data();
  void helpKeyInModalWindows();
  void helpOpenedFromADialogIsUsable_data();
  void helpOpenedFromADialogIsUsable();
  void everyMnemonicHasOneOwner();
  void altHInThePropertiesDialogOpensHelp();
  void withoutADictionaryTheMessageStandsOverTheWindowOnce();
  void aboutBoxShowsVersionAndCloses_data();
  void aboutBoxShowsVersionAndCloses();
  void theWindowsKeysWorkFromAnywhere();
  void aMaximisedWindowFillsWithColumnsOfMatches();
};

void FrameTest::initTestCase() {
  QVERIFY(test::UseTemporaryCacheFolder());
  g_dictionary = QString::fromStdString(test::WriteTestDictionary(ManyWords()));
  QVERIFY(!g_dictionary.isEmpty());
}

void FrameTest::cleanupTestCase() { QFile::remove(g_dictionary); }

// A test that fails inside a modal loop leaves nothing open for the next one.
void FrameTest::cleanup() {
  while (QWidget* modal = QApplication::activeModalWidget()) modal->close();
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

void FrameTest::startsFromItsProgramDirectory() {
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  const std::string directory = program.app.ProgramDirectory();
  QCOMPARE(program.app.SettingsPath(), directory + "lom.ini");
  QCOMPARE(program.app.HelpPath(), directory + "lom.hlp");
  QCOMPARE(program.View().DictionaryPath(), directory + "words.qdx");
  QCOMPARE(program.app.Services()->ProgramDirectory(), directory);
  QVERIFY(program.app.Services()->DictionaryOpen());
  // The view owns help and boxes, and the pattern box has the focus.
  QCOMPARE(program.app.Services()->OwnerView(), static_cast<const OwnerWindow*>(&program.View()));
  QVERIFY(QTest::qWaitForWindowActive(&program.Frame()));
  QVERIFY(program.View().PatternBox()->hasFocus());
  // The desktop program looks beside its executable, wherever it was started from.
  QCOMPARE(Application::ExecutableDirectory(),
           QFile::encodeName(QCoreApplication::applicationDirPath() + '/').toStdString());
}

void FrameTest::theFrameAndItsMenu() {
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  MainWindow& frame = program.Frame();
  // The title names the dictionary searched after the program.
  QCOMPARE(frame.windowTitle(), QStringLiteral("LOM Word Search \u2014 test dictionary"));
  QCOMPARE(frame.objectName(), QStringLiteral("LOMMainWindow"));
  QVERIFY(!frame.windowIcon().isNull());
  QCOMPARE(frame.centralWidget(), static_cast<QWidget*>(&program.View()));
  QVERIFY(frame.findChildren<QToolBar*>().isEmpty());
  QCOMPARE(frame.Status()->parentWidget(), static_cast<QWidget*>(frame.statusBar()));

  // The menu bar holds the program's menus in order, Help last, and Edit
  // after File. An item's name holds no tab: the key written after one in
  // the menu's text is the action's real shortcut, which the menu draws and
  // a screen reader reads as a key.
  QList<QAction*> bar = frame.menuBar()->actions();
  const std::vector<Menu>& menus = MainMenu();
  QCOMPARE(bar.size(), static_cast<qsizetype>(menus.size()) + 1);
  QCOMPARE(bar[1]->text(), QStringLiteral("E&dit"));
  const QList<QAction*> edit = bar[1]->menu()->actions();
  QCOMPARE(edit.size(), 2);
  QCOMPARE(edit[0]->text(), QStringLiteral("&Copy"));
  QCOMPARE(edit[0]->shortcut(), QKeySequence(QKeySequence::Copy));
  QCOMPARE(edit[1]->text(), QStringLiteral("Select &All"));
  QCOMPARE(edit[1]->shortcut(), QKeySequence(QKeySequence::SelectAll));
  bar.removeAt(1);
  QCOMPARE(bar.last()->text(), QStringLiteral("&Help"));
  for (std::size_t m = 0; m < menus.size(); ++m) {
    QCOMPARE(bar[m]->text(), QString::fromUtf8(menus[m].title));
    const QList<QAction*> items = bar[m]->menu()->actions();
    QCOMPARE(items.size(), static_cast<qsizetype>(menus[m].commands.size()));
    for (qsizetype i = 0; i < items.size(); ++i) {
      const MenuCommand& command = menus[m].commands[static_cast<std::size_t>(i)];
      QCOMPARE(items[i]->isSeparator(), command.text == nullptr);
      if (!command.text) continue;
      const QStringList parts = QString::fromUtf8(command.text).split('\t');
      QCOMPARE(items[i]->text(), parts[0]);
      // Ctrl+Enter stands for either Enter key.
      if (parts.size() > 1) QVERIFY2(items[i]->shortcuts().contains(QKeySequence(parts[1])), qPrintable(parts[1]));
    }
  }
  // The desktop's own keys for the commands that have one.
  const std::pair<int, QKeySequence> keys[] = {{command::kExit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
                                               {command::kToPrinter, QKeySequence(QKeySequence::Print)},
                                               {command::kHelpOnWindow, QKeySequence(Qt::Key_F1)},
                                               {command::kToClipboard, QKeySequence(Qt::CTRL | Qt::Key_C)},
                                               {command::kLookup, QKeySequence(Qt::CTRL | Qt::Key_Return)}};
  for (const auto& [id, key] : keys) QCOMPARE(program.Command(id)->shortcut(), key);
  QCOMPARE(program.Command(command::kToClipboard)->text(), QStringLiteral("To &Clipboard"));
}

void FrameTest::unusablePlacementOpensInTheMiddle_data() {
  const QSize screen = ScreenSize();
  QTest::addColumn<QByteArray>("profile");
  // Without [View], live results are on; the test's one search starts with
  // Start as soon as its pattern is there, before any pause could start one.
  QTest::newRow("no profile") << QByteArray();
  QTest::newRow("no [View]") << QByteArray("[Range]\nShortest=2\n");
  QTest::newRow("WindowW=0") << PlacementSettings(40, 30, 0, 400);
  QTest::newRow("WindowH=0") << PlacementSettings(40, 30, 400, 0);
  QTest::newRow("WindowX at the screen width") << PlacementSettings(screen.width(), 30, 400, 400);
  QTest::newRow("WindowY at the screen height") << PlacementSettings(40, screen.height(), 400, 400);
}

// Without a placement to use, the frame opens in the middle of the screen,
// with about 20 matches and a long pattern in view.
void FrameTest::unusablePlacementOpensInTheMiddle() {
  QFETCH(QByteArray, profile);
  Program program(profile);
  QVERIFY(program.Ready());
  program.Start();
  MainWindow& frame = program.Frame();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  // The window frame's margins are known only once it is shown: the middle
  // is the client area's, within them.
  const QPoint middle = ScreenArea().center();
  const QPoint off = frame.frameGeometry().center() - middle;
  const QSize margins = frame.frameGeometry().size() - frame.geometry().size();
  QVERIFY2(std::abs(off.x()) <= margins.width() / 2 + 1 && std::abs(off.y()) <= margins.height() / 2 + 1,
           qPrintable(QStringLiteral("frame %1 px, %2 px off the middle").arg(off.x()).arg(off.y())));
  QVERIFY(frame.frameGeometry().top() >= ScreenArea().top());

  SearchView& view = program.View();
  QVERIFY(SearchToTheEnd(view, QStringLiteral("a??")));
  const int rowsInView = view.MatchListView()->viewport()->height() / view.MatchListView()->sizeHintForRow(0);
  QVERIFY2(rowsInView >= 19 && rowsInView <= 22, qPrintable(QString::number(rowsInView)));
  QLineEdit* field = view.PatternBox()->lineEdit();
  QVERIFY(field->width() >= 40 * field->fontMetrics().averageCharWidth());
  QVERIFY(view.rect().contains(view.PatternBox()->geometry()));
  QVERIFY(view.rect().contains(view.StartButton()->geometry()));
}

// The history's drop-down is as wide as a long pattern, whatever the box's width.
void FrameTest::theHistoryDropDownShowsWholePatterns() {
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  SearchView& view = program.View();
  const QString pattern = QStringLiteral("abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefgh");
  QVERIFY(SearchToTheEnd(view, pattern));
  QComboBox* box = view.PatternBox();
  QCOMPARE(box->itemText(0), pattern);
  box->showPopup();
  QAbstractItemView* list = box->view();
  QTRY_VERIFY(list->isVisible());
  const int needed = list->fontMetrics().horizontalAdvance(pattern);
  QVERIFY2(list->viewport()->width() > needed,
           qPrintable(QStringLiteral("%1 for %2").arg(list->viewport()->width()).arg(needed)));
  QVERIFY(list->window()->width() > box->width());
  box->hidePopup();
}

void FrameTest::usablePlacementIsKeptOnTheScreen_data() {
  const QRect area = ScreenArea();
  QTest::addColumn<Placement>("stored");
  QTest::addColumn<QRect>("placed");
  QTest::newRow("on the screen") << Placement{30, 40, 420, 380} << QRect(30, 40, 420, 380);
  QTest::newRow("WindowX=-50") << Placement{-50, 40, 420, 380} << QRect(area.left(), 40, 420, 380);
  QTest::newRow("negative y") << Placement{20, -30, 400, 450} << QRect(20, area.top(), 400, 450);
  QTest::newRow("corner on the last pixel") << Placement{area.right(), area.bottom(), 420, 320}
                                            << QRect(area.right() + 1 - 420, area.bottom() + 1 - 320, 420, 320);
  QTest::newRow("larger than the screen") << Placement{0, 0, 2000, 1500} << area;
  QTest::newRow("absurdly large") << Placement{0, 0, 99999, 99999} << area;
  QTest::newRow("wider than the screen, moved")
      << Placement{100, 50, area.width() + 10, 300} << QRect(area.left(), 50, area.width(), 300);
}

// A stored placement is used as far as it fits the screen: the frame shrinks
// to the screen and moves onto it, whole.
void FrameTest::usablePlacementIsKeptOnTheScreen() {
  QFETCH(Placement, stored);
  QFETCH(QRect, placed);
  Program program(PlacementSettings(stored.x, stored.y, stored.width, stored.height));
  QVERIFY(program.Ready());
  program.Start();
  QVERIFY(QTest::qWaitForWindowExposed(&program.Frame()));
  QTRY_COMPARE(program.Frame().frameGeometry(), placed);
  // Start, the list and the buttons lie within the screen.
  for (int id : {view::kStartButton, view::kMatchList, view::kCopyButton}) {
    QWidget* control = program.View().ControlWidget(id);
    const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
    QVERIFY2(ScreenArea().contains(onScreen), qPrintable(QString::number(id)));
  }
}

// What is written at the close is the placement that fitted, not the one read.
void FrameTest::anOversizedPlacementIsNotWrittenBack() {
  Program program(PlacementSettings(0, 0, 99999, 99999));
  QVERIFY(program.Ready());
  program.Start();
  QVERIFY(QTest::qWaitForWindowExposed(&program.Frame()));
  QTRY_COMPARE(program.Frame().frameGeometry(), ScreenArea());
  QVERIFY(program.Frame().close());
  QCOMPARE(AsRect(program.Written()), ScreenArea());
}

void FrameTest::theFrameKeepsEveryControlUsable_data() {
  QTest::addColumn<QSize>("asked");
  QTest::newRow("60x40") << QSize(60, 40);
  QTest::newRow("120x150") << QSize(120, 150);
  QTest::newRow("1x1") << QSize(1, 1);
}

// Where a control stands in the view: the list and its buttons stand in the
// Matches group.
QRect InView(const QWidget& view, const QWidget* control) {
  return {control->mapTo(&view, QPoint(0, 0)), control->size()};
}

// However small the user makes the frame, every control keeps room to be
// seen and used: nothing overlaps, the pattern box can hold a pattern and
// the list a few matches.
void FrameTest::theFrameKeepsEveryControlUsable() {
  QFETCH(QSize, asked);
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  MainWindow& frame = program.Frame();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  SearchView& view = program.View();
  QVERIFY(SearchToTheEnd(view, QStringLiteral("a??")));
  frame.resize(asked);
  QApplication::processEvents();
  QVERIFY(frame.width() > asked.width() && frame.height() > asked.height());

  const int patternWidth = view.PatternBox()->lineEdit()->width();
  QVERIFY2(patternWidth >= 8 * view.PatternBox()->fontMetrics().averageCharWidth(),
           qPrintable(QString::number(patternWidth)));
  QVERIFY(view.MatchListView()->viewport()->height() >= 3 * view.MatchListView()->sizeHintForRow(0));
  QList<const QWidget*> controls;
  for (int id : {view::kPatternBox, view::kStartButton, view::kProgressBar, view::kLengthDisplay, view::kMatchList,
                 view::kLookupButton, view::kPrintButton, view::kCopyButton}) {
    controls << view.ControlWidget(id);
  }
  for (const char* name : {"variablesBox", "enumerationLabel", "enumerationEdit", "withLabel", "withEdit",
                           "withoutLabel", "withoutEdit"}) {
    controls << view.findChild<QWidget*>(QLatin1String(name));
  }
  for (const QWidget* a : controls) {
    QVERIFY(a);
    const QRect rect = InView(view, a);
    QVERIFY2(view.rect().contains(rect), qPrintable(a->objectName()));
    for (const QWidget* b : controls) {
      if (b == a || !b) continue;
      const QRect overlap = rect & InView(view, b);
      QVERIFY2(overlap.isEmpty(), qPrintable(QStringLiteral("%1 and %2 overlap by %3 rows")
                                                 .arg(a->objectName(), b->objectName())
                                                 .arg(overlap.height())));
    }
  }
  QVERIFY(frame.Status()->isVisible());
}
// The offscreen platform maximises a window to the whole screen, as a
// window manager would.
void FrameTest::maximisedCloseWritesTheRestoredPlacement() {
  Program program(PlacementSettings(30, 40, 400, 420));
  QVERIFY(program.Ready());
  program.Start();
  MainWindow& frame = program.Frame();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  QTRY_COMPARE(frame.frameGeometry(), QRect(30, 40, 400, 420));

  frame.move(120, 90);
  frame.resize(frame.size() + QSize(30, -20));
  QTRY_COMPARE(frame.frameGeometry(), QRect(120, 90, 430, 400));
  frame.showMaximized();
  QTRY_VERIFY(frame.isMaximized());
  QTRY_VERIFY(frame.frameGeometry().width() > 430);

  QVERIFY(frame.close());
  QCOMPARE(AsRect(program.Written()), QRect(120, 90, 430, 400));
}

// The status line in the frame's status bar says what the view says, drawn;
// a line too long for the window is cut short, and whole in the tool tip.
void FrameTest::theStatusBarShowsTheViewsStatus() {
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  MainWindow& frame = program.Frame();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  StatusLine* status = frame.Status();
  QVERIFY(SearchToTheEnd(program.View(), QStringLiteral("c?t")));
  QCOMPARE(status->text(), QStringLiteral("3 matches"));
  QCOMPARE(status->ShownText(), QStringLiteral("3 matches"));
  const QImage drawn = status->grab().toImage();
  int ink = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) ink += qGray(drawn.pixel(x, y)) < 96;
  }
  QVERIFY(ink > 20);

  program.View().PatternBox()->setEditText(QStringLiteral("ab)"));
  const QString message = QStringLiteral("Pattern Syntax Error: subpattern terminator without matching (");
  QCOMPARE(status->text(), message);
  frame.resize(frame.minimumSizeHint().width(), frame.height());
  QTRY_VERIFY(status->ShownText() != message);
  QVERIFY(status->ShownText().endsWith(QChar(0x2026)));
  QCOMPARE(status->toolTip(), message);
}

void FrameTest::matchCommandsFollowTheSelection_data() {
  QTest::addColumn<int>("selected");
  QTest::addColumn<bool>("copyAndPrint");
  QTest::addColumn<bool>("lookup");
  QTest::newRow("none") << 0 << false << false;
  QTest::newRow("one") << 1 << true << true;
  QTest::newRow("two") << 2 << true << false;
  QTest::newRow("three") << 3 << true << false;
}

void FrameTest::matchCommandsFollowTheSelection() {
  QFETCH(int, selected);
  QFETCH(bool, copyAndPrint);
  QFETCH(bool, lookup);
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  QVERIFY(SearchToTheEnd(program.View(), QStringLiteral("c?t")));
  QCOMPARE(MatchRows(program.View()), 3);
  SelectRows(program.View(), selected);

  // The commands that follow the state start in the state they must not
  // keep, so the menus are seen to set each one as they open.
  program.Command(command::kSetup)->setEnabled(false);
  program.Command(command::kToClipboard)->setEnabled(!copyAndPrint);
  program.Command(command::kToPrinter)->setEnabled(!copyAndPrint);
  program.Command(command::kLookup)->setEnabled(!lookup);

  for (QAction* title : program.Frame().menuBar()->actions()) {
    QMenu* menu = title->menu();
    menu->popup(program.Frame().mapToGlobal(QPoint(0, 0)));
    QTRY_VERIFY(menu->isVisible());
    menu->close();
  }
  QCOMPARE(program.Command(command::kToClipboard)->isEnabled(), copyAndPrint);
  QCOMPARE(program.Command(command::kToPrinter)->isEnabled(), copyAndPrint);
  QCOMPARE(program.Command(command::kLookup)->isEnabled(), lookup);
  QVERIFY(program.Command(command::kSetup)->isEnabled());
  const int alwaysEnabled[] = {command::kExit,         command::kPrinterSetup, command::kSelectAll,
                               command::kHelpOnWindow, command::kHelpContents, command::kHelpOnHelp,
                               command::kAbout};
  for (int id : alwaysEnabled) QVERIFY2(program.Command(id)->isEnabled(), qPrintable(program.Command(id)->text()));
}

void FrameTest::setupIsGreyedDuringASearch() {
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  QMenu* file = MenuOf(program, command::kSetup);
  QVERIFY(file);
  bool enabledWhileSearching = true;
  WhileSearching during(program.View(), [&] {
    file->popup(program.Frame().mapToGlobal(QPoint(0, 0)));
    enabledWhileSearching = program.Command(command::kSetup)->isEnabled();
    file->close();
    program.View().StartButton()->click();  // Stop
  });
  during.Start(QStringLiteral("*"));
  QVERIFY(test::WaitForSearch(program.View()));
  QVERIFY(during.Acted());
  QVERIFY(!enabledWhileSearching);

  QCOMPARE(program.View().Session().State(), SearchState::Stopped);
  file->popup(program.Frame().mapToGlobal(QPoint(0, 0)));
  QVERIFY(program.Command(command::kSetup)->isEnabled());
  file->close();
}

void FrameTest::exportMenuActsOnTheMatches() {
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  QVERIFY(SearchToTheEnd(program.View(), QStringLiteral("c?t")));
  program.Command(command::kSelectAll)->trigger();
  QCOMPARE(program.View().SelectedCount(), 3);
  program.Command(command::kToClipboard)->trigger();
  QCOMPARE(program.desktop.clipboard, std::string("cat\ncot\ncut\n"));
}

void FrameTest::helpMenuCommands_data() {
  QTest::addColumn<int>("commandId");
  QTest::addColumn<int>("helpCommand");
  QTest::addColumn<int>("data");
  QTest::newRow("On This Window") << command::kHelpOnWindow << int(HelpCommand::Context) << kMainViewTemplate;
  QTest::newRow("Contents") << command::kHelpContents << int(HelpCommand::Contents) << 0;
  QTest::newRow("How to Use Help") << command::kHelpOnHelp << int(HelpCommand::HelpOnHelp) << 0;
}

void FrameTest::helpMenuCommands() {
  QFETCH(int, commandId);
  QFETCH(int, helpCommand);
  QFETCH(int, data);
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  program.Command(commandId)->trigger();
  QCOMPARE(program.desktop.helps.size(), std::size_t(1));
  const test::FakeDesktop::Help& help = program.desktop.helps.front();
  QCOMPARE(help.file, program.app.HelpPath());
  QCOMPARE(int(help.command), helpCommand);
  QCOMPARE(help.data, data);
  QCOMPARE(help.owner, static_cast<const OwnerWindow*>(&program.View()));
}

void FrameTest::closing_data() {
  QTest::addColumn<CloseWay>("way");
  QTest::addColumn<bool>("duringSearch");
  QTest::newRow("close box") << CloseWay::CloseBox << false;
  QTest::newRow("Exit") << CloseWay::Exit << false;
  QTest::newRow("close box during a search") << CloseWay::CloseBox << true;
  QTest::newRow("Exit during a search") << CloseWay::Exit << true;
}

// The program runs its own event loop here, from start to end. It starts
// without a placement, so a placement in the profile was written by the close.
void FrameTest::closing() {
  QFETCH(CloseWay, way);
  QFETCH(bool, duringSearch);
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  MainWindow& frame = program.Frame();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  frame.move(60, 70);
  QTRY_COMPARE(frame.frameGeometry().topLeft(), QPoint(60, 70));
  const QRect placed = frame.frameGeometry();

  auto close = [&] {
    if (way == CloseWay::CloseBox) {
      frame.windowHandle()->close();
    } else {
      program.Command(command::kExit)->trigger();
    }
  };
  bool closedAtOnce = true;
  bool writtenAtOnce = true;
  SearchState stateAfterRequest = SearchState::Searching;
  WhileSearching during(program.View(), [&] {
    close();
    closedAtOnce = !frame.isVisible();
    writtenAtOnce = program.Written().width != -1;
    stateAfterRequest = program.View().Session().State();
  });
  if (duringSearch) {
    QTimer::singleShot(0, &frame, [&] { during.Start(QStringLiteral("*")); });
  } else {
    QTimer::singleShot(0, &frame, close);
  }
  bool watchdogFired = false;
  QTimer::singleShot(30000, &frame, [&] {
    watchdogFired = true;
    QCoreApplication::exit(1);
  });

  QCOMPARE(program.app.RunEventLoop(), 0);
  QVERIFY(!watchdogFired);
  QVERIFY(!frame.isVisible());
  QCOMPARE(AsRect(program.Written()), placed);
  QCOMPARE(during.Acted(), duringSearch);
  if (duringSearch) {
    // The request was refused and left to the search, which stopped early.
    QVERIFY(!closedAtOnce);
    QVERIFY(!writtenAtOnce);
    QCOMPARE(stateAfterRequest, SearchState::Closing);
    QVERIFY(!program.View().IsSearching());
    QVERIFY(MatchRows(program.View()) < kAllWords);
  }
}

void FrameTest::helpKeyInTheMainWindow_data() {
  QTest::addColumn<int>("controlId");
  QTest::newRow("pattern box") << view::kPatternBox;
  QTest::newRow("Start button") << view::kStartButton;
  QTest::newRow("match list") << view::kMatchList;
}

void FrameTest::helpKeyInTheMainWindow() {
  QFETCH(int, controlId);
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  QVERIFY(QTest::qWaitForWindowActive(&program.Frame()));
  program.View().ControlWidget(controlId)->setFocus();
  QWidget* focus = QApplication::focusWidget();
  QVERIFY(focus);
  QCOMPARE(focus->window(), static_cast<QWidget*>(&program.Frame()));
  QTest::keyClick(focus, Qt::Key_F1);
  DeliverPosted();
  QCOMPARE(program.HelpTopics(), QList<int>{kMainViewTemplate});
}

void FrameTest::helpKeyInAMenu_data() {
  QTest::addColumn<int>("commandId");
  QTest::newRow("File") << command::kSetup;
  QTest::newRow("Export") << command::kLookup;
  QTest::newRow("Help") << command::kAbout;
}

void FrameTest::helpKeyInAMenu() {
  QFETCH(int, commandId);
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  QMenu* menu = MenuOf(program, commandId);
  QVERIFY(menu);
  menu->popup(program.Frame().mapToGlobal(QPoint(0, 0)));
  QTRY_VERIFY(menu->isVisible());
  QTest::keyClick(menu, Qt::Key_F1);
  DeliverPosted();
  QCOMPARE(program.HelpTopics(), QList<int>{kMainViewTemplate});
  menu->close();
}

void FrameTest::helpKeyInModalWindows_data() {
  QTest::addColumn<int>("commandId");
  QTest::addColumn<QList<int>>("topics");
  QTest::newRow("About box") << command::kAbout << QList<int>{kAboutTemplate};
  QTest::newRow("properties dialog") << command::kSetup << QList<int>{kPropertiesTemplate};
  // No command: a message box of the view, which is not a dialog of ours.
  QTest::newRow("message box") << 0 << QList<int>{};
}

void FrameTest::helpKeyInModalWindows() {
  QFETCH(int, commandId);
  QFETCH(QList<int>, topics);
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  QList<int> seen;
  const bool opened = WhileModal(
      [&](QWidget& modal) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == &modal ? focus : &modal, Qt::Key_F1);
        DeliverPosted();
        seen = program.HelpTopics();
      },
      [&] {
        if (commandId != 0) {
          program.Command(commandId)->trigger();
        } else {
          QMessageBox box(QMessageBox::Information, QStringLiteral("LOM"), QStringLiteral("text"), QMessageBox::Ok,
                          &program.View());
          box.exec();
        }
      });
  QVERIFY(opened);
  QCOMPARE(seen, topics);
}

void FrameTest::helpOpenedFromADialogIsUsable_data() {
  QTest::addColumn<int>("commandId");
  QTest::addColumn<QString>("topic");
  QTest::newRow("About box") << command::kAbout << QStringLiteral("topic-4010");
  QTest::newRow("properties dialog") << command::kSetup << QStringLiteral("topic-4310");
}

// Help asked for in a modal dialog opens in front and answers the user while
// the dialog stays open: a click on its Contents button, through the window
// system as a real click comes, reaches it.
void FrameTest::helpOpenedFromADialogIsUsable() {
  QFETCH(int, commandId);
  QFETCH(QString, topic);
  HelpWindow help;
  Program program(kQuietView, &help);
  QVERIFY(program.Ready());
  QFile file(QString::fromStdString(program.app.HelpPath()));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(
      "<html><body><h1><a name=\"contents\"></a>Contents</h1>"
      "<h2><a name=\"topic-4010\"></a>About</h2><h2><a name=\"topic-4310\"></a>Properties</h2>"
      "</body></html>");
  file.close();
  program.Start();
  QString shown;
  QString afterClick;
  bool inFront = false;
  bool dialogOpen = false;
  const bool opened = WhileModal(
      [&](QWidget& modal) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == &modal ? focus : &modal, Qt::Key_F1);
        DeliverPosted();
        if (!QTest::qWaitForWindowExposed(&help)) return;
        shown = help.currentAnchor();
        inFront = QTest::qWaitFor([&] { return QApplication::activeWindow() == &help; }, 2000);
        auto* contents = help.findChild<QPushButton*>(QStringLiteral("contentsButton"));
        const QPoint at = contents->mapTo(&help, contents->rect().center());
        QTest::mouseClick(help.windowHandle(), Qt::LeftButton, {}, at);
        afterClick = help.currentAnchor();
        dialogOpen = modal.isVisible();
      },
      [&] { program.Command(commandId)->trigger(); });
  QVERIFY(opened);
  QCOMPARE(shown, topic);
  QVERIFY(inFront);
  QVERIFY(dialogOpen);
  QCOMPARE(afterClick, QStringLiteral("contents"));
  help.close();
}

// The texts with a mnemonic in a window: the buttons, the labels that name a
// control, the group boxes, and the menu bar's titles.
QMap<QChar, QStringList> Mnemonics(QWidget& window) {
  QMap<QChar, QStringList> owners;
  auto add = [&](const QString& text) {
    const qsizetype at = text.indexOf('&');
    if (at >= 0 && at + 1 < text.size()) owners[text[at + 1].toLower()] << text;
  };
  for (QWidget* widget : window.findChildren<QWidget*>()) {
    if (widget->window() != &window) continue;
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) add(button->text());
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->buddy()) add(label->text());
    if (auto* group = qobject_cast<QGroupBox*>(widget)) add(group->title());
    if (auto* bar = qobject_cast<QMenuBar*>(widget)) {
      for (QAction* title : bar->actions()) add(title->text());
    }
  }
  return owners;
}

QStringList Clashes(const QMap<QChar, QStringList>& owners) {
  QStringList clashes;
  for (auto it = owners.begin(); it != owners.end(); ++it) {
    if (it.value().size() > 1) clashes << it.value().join(QStringLiteral(" / "));
  }
  return clashes;
}

// Every window, every menu: no two mnemonics on one letter, and every label
// that shows one names a control.
void FrameTest::everyMnemonicHasOneOwner() {
  HelpWindow help;
  Program program(kQuietView, &help);
  QVERIFY(program.Ready());
  program.Start();
  QMap<QString, QStringList> clashes;
  clashes[QStringLiteral("main window")] = Clashes(Mnemonics(program.Frame()));
  for (QAction* title : program.Frame().menuBar()->actions()) {
    QMap<QChar, QStringList> owners;
    for (QAction* item : title->menu()->actions()) {
      const qsizetype at = item->text().indexOf('&');
      if (at >= 0) owners[item->text()[at + 1].toLower()] << item->text();
    }
    clashes[title->text()] = Clashes(owners);
  }
  for (int id : {command::kSetup, command::kAbout}) {
    WhileModal([&](QWidget& modal) { clashes[modal.windowTitle()] = Clashes(Mnemonics(modal)); },
               [&] { program.Command(id)->trigger(); });
  }
  clashes[QStringLiteral("help")] = Clashes(Mnemonics(help));
  QCOMPARE(clashes.size(), 8);
  for (auto it = clashes.begin(); it != clashes.end(); ++it) {
    QVERIFY2(it.value().isEmpty(), qPrintable(it.key() + ": " + it.value().join(", ")));
  }

  for (QLabel* label : program.View().findChildren<QLabel*>()) {
    if (label->text().contains('&')) QVERIFY2(label->buddy(), qPrintable(label->text()));
  }
}

// Alt+H has one owner in the properties dialog: Help.
void FrameTest::altHInThePropertiesDialogOpensHelp() {
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  QList<int> topics;
  const bool opened = WhileModal(
      [&](QWidget& modal) {
        QVERIFY(QTest::qWaitForWindowActive(&modal));
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus && focus->window() == &modal ? focus : &modal;
        QTest::sendKeyEvent(QTest::Press, target, Qt::Key_H, QStringLiteral("h"), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, target, Qt::Key_H, QStringLiteral("h"), Qt::AltModifier);
        // A mnemonic presses its button as a click would be seen: a moment later.
        (void)QTest::qWaitFor([&] { return !program.HelpTopics().isEmpty(); }, 1000);
        topics = program.HelpTopics();
      },
      [&] { program.Command(command::kSetup)->trigger(); });
  QVERIFY(opened);
  QCOMPARE(topics, QList<int>{kPropertiesTemplate});
}

// With no dictionary, the message comes once the window is there, over it;
// it names the file and the reason; typing brings it no more, and only
// another failed file brings it again.
void FrameTest::withoutADictionaryTheMessageStandsOverTheWindowOnce() {
  Program program(kQuietView + "[Files]\nDictionary=/nonexistent/first.qdx\n");
  QVERIFY(program.Ready());
  QList<bool> frameShown;
  program.desktop.onBox = [&](const test::FakeDesktop::Box&) { frameShown << program.Frame().isVisible(); };
  program.Start();
  QCOMPARE(frameShown, QList<bool>{true});
  const test::FakeDesktop::Box& box = program.desktop.boxes.front();
  QCOMPARE(box.owner, static_cast<const OwnerWindow*>(&program.View()));
  QCOMPARE(box.caption, std::string(kNoDictionaryCaption));
  QVERIFY(box.text.find(kNoDictionaryText) == 0);
  QVERIFY(box.text.find("/nonexistent/first.qdx: no such file") != std::string::npos);

  QTest::keyClicks(program.View().PatternBox()->lineEdit(), QStringLiteral("c?t"));
  QCOMPARE(frameShown.size(), 1);

  // Another file that fails is another cause.
  const QString notADictionary = program.Folder() + QStringLiteral("/lom.ini");
  PropertiesDialog::SetFileChooser([&](QString& path, const QString&, const QString&, const QString&, QWidget*) {
    path = notADictionary;
    return true;
  });
  WhileModal<PropertiesDialog>(
      [&](PropertiesDialog& dialog) {
        qobject_cast<QPushButton*>(dialog.ControlWidget(properties::kChangeButton))->click();
        dialog.Control<QPushButton>(kIdOk)->click();
      },
      [&] { program.Command(command::kSetup)->trigger(); });
  PropertiesDialog::SetFileChooser(nullptr);
  QCOMPARE(frameShown.size(), 2);
  QVERIFY(program.desktop.boxes.back().text.find(": not a QDX dictionary") != std::string::npos);
}

void FrameTest::aboutBoxShowsVersionAndCloses_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("result");
  QTest::newRow("Enter") << int(Qt::Key_Return) << kIdOk;
  QTest::newRow("Escape") << int(Qt::Key_Escape) << kIdCancel;
  // No key: the Ok button is clicked.
  QTest::newRow("Ok button") << 0 << kIdOk;
}

void FrameTest::aboutBoxShowsVersionAndCloses() {
  QFETCH(int, key);
  QFETCH(int, result);
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  QStringList texts;
  bool hasIcon = false;
  bool hasHelpButton = true;
  int finishedWith = -1;
  QString caption, okText;
  const bool opened = WhileModal(
      [&](QWidget& modal) {
        auto* about = qobject_cast<AboutBox*>(&modal);
        QVERIFY(about);
        QCOMPARE(about->parentWidget(), static_cast<QWidget*>(&program.Frame()));
        for (const QLabel* label : about->findChildren<QLabel*>()) {
          texts << label->text();
          hasIcon = hasIcon || !label->pixmap().isNull();
        }
        hasHelpButton = about->ControlWidget(kIdHelp) != nullptr;
        caption = about->windowTitle();
        okText = about->Control<QPushButton>(kIdOk)->text();
        QObject::connect(about, &QDialog::finished, [&](int code) { finishedWith = code; });
        if (key != 0) {
          // The box takes the focus once the window system has made it active.
          QVERIFY(QTest::qWaitForWindowActive(about));
          QWidget* focus = QApplication::focusWidget();
          QTest::keyClick(focus && focus->window() == about ? focus : about, Qt::Key(key));
        } else {
          about->Control<QPushButton>(kIdOk)->click();
        }
      },
      [&] { program.Command(command::kAbout)->trigger(); });
  QVERIFY(opened);
  // The version this build was made as, the width of its pointers and the
  // day it was configured, as the line has always been set.
  const QRegularExpression versionLine(
      QStringLiteral("^Version %1  \\(%2 bit\\), [1-9][0-9]? [A-Z][a-z]+ 20[0-9][0-9]$")
          .arg(QRegularExpression::escape(QStringLiteral(LOM_PROJECT_VERSION)))
          .arg(QSysInfo::WordSize));
  QVERIFY2(texts.filter(versionLine).size() == 1, qPrintable(texts.join('|')));
  QCOMPARE(texts.filter(versionLine).front(), AboutBox::VersionLine());
  QCOMPARE(caption, QStringLiteral("About LOM"));
  QCOMPARE(okText, QStringLiteral("OK"));
  QVERIFY(hasIcon);
  QVERIFY(!hasHelpButton);
  QCOMPARE(finishedWith, result);
  // The frame deleted the box once it had closed.
  QVERIFY(program.Frame().findChildren<AboutBox*>().isEmpty());
}

// Ctrl+A selects every match and Ctrl+C copies them from anywhere in the
// window: from the list, and from the pattern box while it has no text
// selected (with text selected, Ctrl+C copies that text, as in any field).
void FrameTest::theWindowsKeysWorkFromAnywhere() {
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  MainWindow& frame = program.Frame();
  QVERIFY(QTest::qWaitForWindowActive(&frame));
  SearchView& view = program.View();
  QVERIFY(SearchToTheEnd(view, QStringLiteral("a??")));
  const int rows = MatchRows(view);
  QVERIFY(rows > 1);
  view.MatchListView()->setFocus();
  QTest::keyClick(view.MatchListView(), Qt::Key_A, Qt::ControlModifier);
  QCOMPARE(view.SelectedCount(), rows);
  SelectRows(view, 1);
  QLineEdit* pattern = view.PatternBox()->lineEdit();
  pattern->setFocus();
  pattern->deselect();
  program.desktop.clipboard.clear();
  QTest::keyClick(pattern, Qt::Key_C, Qt::ControlModifier);
  QVERIFY(!program.desktop.clipboard.empty());
  QCOMPARE(QString::fromStdString(program.desktop.clipboard).trimmed(), QString::fromStdString(view.Matches().Text(0)));
}

// Maximised, the matches stand in as many columns as fit, so a large result
// fills the screen; Right moves to the next match, Down a line further. In
// its normal size the window lists them in one column again.
void FrameTest::aMaximisedWindowFillsWithColumnsOfMatches() {
  Program program;
  QVERIFY(program.Ready());
  program.Start();
  MainWindow& frame = program.Frame();
  QVERIFY(QTest::qWaitForWindowExposed(&frame));
  SearchView& view = program.View();
  QVERIFY(SearchToTheEnd(view, QStringLiteral("a??")));
  MatchListView* list = view.MatchListView();
  QCOMPARE(list->Columns(), 1);
  frame.showMaximized();
  QTRY_VERIFY(frame.isMaximized());
  QApplication::processEvents();
  const int columns = list->Columns();
  QVERIFY2(columns >= 4, qPrintable(QString::number(columns)));
  // Painted side by side: the first line holds ink across the list's width.
  const QImage shown = list->viewport()->grab().toImage();
  const QRect first = list->visualRect(list->model()->index(0, 0));
  const QRect last = list->visualRect(list->model()->index(columns - 1, 0));
  QCOMPARE(last.top(), first.top());
  QVERIFY(last.left() > list->viewport()->width() / 2);
  const QColor ground = list->palette().color(QPalette::Base);
  auto inked = [&](const QRect& area) {
    const qreal scale = shown.devicePixelRatio();
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (shown.pixelColor(int(x * scale), int(y * scale)) != ground) return true;
    return false;
  };
  QVERIFY(inked(first));
  QVERIFY(inked(last));
  list->setFocus();
  list->setCurrentIndex(list->model()->index(0, 0));
  QTest::keyClick(list, Qt::Key_Right);
  QCOMPARE(list->currentIndex().row(), 1);
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(list->currentIndex().row(), 1 + columns);
  frame.showNormal();
  QTRY_COMPARE(list->Columns(), 1);
}

}  // namespace lom

QTEST_MAIN(lom::FrameTest)
#include "FrameTest.moc"
