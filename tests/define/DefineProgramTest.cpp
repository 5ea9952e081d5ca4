// lom-define as LOM Word Search reaches it: the real program, on the private
// session bus and the virtual X server that CMakeLists.txt runs this test
// in, reached through the program's own lookup routes (DesktopLookupRoutes):
// the bus route at io.github.lom.Define, topic Define, and the command
// route that starts it. What the program shows is read off the screen: its
// page must be, pixel for pixel, the page of a window made here for the
// same word, whose contents DefinitionWindowTest checks.
#include <signal.h>
#include <sys/types.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>
#include <string>
#include <string_view>

#include "platform/DesktopLookupRoutes.h"
#include "services/AppServices.h"
#include "tests/services/FakeDesktop.h"
#include "tools/define/DefinitionService.h"
#include "tools/define/DefinitionWindow.h"
#include "wordnet/WordNetDatabase.h"

namespace lom::test {
namespace {

constexpr char kProgram[] = LOM_DEFINE_PROGRAM;
constexpr int kWaitMs = 10000;

QString ServiceName() { return QString::fromLatin1(kDefinitionServiceName); }

QDBusConnectionInterface* Bus() { return QDBusConnection::sessionBus().interface(); }

bool IsRunning() { return Bus()->isServiceRegistered(ServiceName()); }

uint RunningProcess() { return Bus()->servicePid(ServiceName()); }

std::string_view View(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The command line a [Lookup] CommandN would hold to start lom-define.
std::string CommandLine(const QString& options = {}) {
  return ('"' + QString::fromUtf8(kProgram) + "\" " + options + " -- %s").toStdString();
}

}  // namespace

class DefineProgramTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();
  void theCommandRouteStartsItAndTheBusRouteThenReachesIt();
  void theDefaultSettingsReachIt();
  void theBusRouteShowsEachWord_data();
  void theBusRouteShowsEachWord();
  void theCommandRouteHandsTheWordToTheRunningOne();
  void aMissingDatabaseIsShownAndReportedOnStandardError();

 private:
  // Starts lom-define with `arguments` and waits until it owns its name.
  void Start(const QStringList& arguments);
  // Whether the running lom-define's window shows the page a window here
  // shows for `word` (with the database in `folder`).
  bool Shows(const QString& word, const QString& folder = QString::fromUtf8(kDefaultWordNetFolder));

  DesktopLookupRoutes routes_;
  QProcess program_;
  QString lastDifference_;
};

void DefineProgramTest::initTestCase() {
  QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
           "run under dbus-run-session and xvfb-run with QT_QPA_PLATFORM=xcb (see CMakeLists.txt)");
  QVERIFY(QDBusConnection::sessionBus().isConnected());
  QVERIFY2(WordNetDatabase().Check().status == LookupStatus::NoEntry, "run scripts/setup (package wordnet-base)");
}

// Each test starts with no lom-define running: the one the command route
// starts is no child of this test, so it is found through the bus.
void DefineProgramTest::cleanup() {
  if (IsRunning()) ::kill(static_cast<pid_t>(RunningProcess()), SIGTERM);
  program_.kill();
  program_.waitForFinished(kWaitMs);
  QTRY_VERIFY_WITH_TIMEOUT(!IsRunning(), kWaitMs);
}

void DefineProgramTest::Start(const QStringList& arguments) {
  program_.setProcessChannelMode(QProcess::ForwardedChannels);
  program_.start(QString::fromUtf8(kProgram), arguments);
  QVERIFY(program_.waitForStarted(kWaitMs));
  QTRY_VERIFY_WITH_TIMEOUT(IsRunning(), kWaitMs);
}

bool DefineProgramTest::Shows(const QString& word, const QString& folder) {
  // The title names the word shown.
  const QString title = word + QStringLiteral(" \u2014 ") + QString::fromUtf8(kDefinitionWindowTitle);
  const std::uint32_t window = routes_.FindWindow(title.toStdString());
  if (window == 0) {
    lastDifference_ = QStringLiteral("no window titled %1").arg(title);
    return false;
  }
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(window).toImage();

  DefinitionWindow expected{WordNetDatabase(folder.toStdString())};
  expected.setAttribute(Qt::WA_DontShowOnScreen);
  expected.show();
  expected.resize(screen.size());
  expected.ShowWord(word);
  QWidget* page = expected.findChild<QTextBrowser*>(QStringLiteral("definition"))->viewport();
  const QRect area(page->mapTo(&expected, QPoint(0, 0)), page->size());
  const QImage wanted = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QImage shown = screen.copy(area).convertToFormat(QImage::Format_RGB32);
  if (shown == wanted) return true;
  lastDifference_ = QStringLiteral("the page of a %1x%2 window is not that of \"%3\"")
                        .arg(screen.width())
                        .arg(screen.height())
                        .arg(word);
  return false;
}

void DefineProgramTest::theCommandRouteStartsItAndTheBusRouteThenReachesIt() {
  // Not running: the bus route fails and the command route starts it.
  QVERIFY(!routes_.SendToService(kDefinitionServiceName, kDefinitionTopic, "cat"));
  QVERIFY(routes_.StartCommand(CommandLine(), "cats"));
  QTRY_VERIFY_WITH_TIMEOUT(IsRunning(), kWaitMs);
  QTRY_VERIFY2_WITH_TIMEOUT(Shows(QStringLiteral("cats")), qPrintable(lastDifference_), kWaitMs);

  QVERIFY(routes_.SendToService(kDefinitionServiceName, kDefinitionTopic, "better"));
  QTRY_VERIFY2_WITH_TIMEOUT(Shows(QStringLiteral("better")), qPrintable(lastDifference_), kWaitMs);
}

// A profile without [Lookup], on the program's real routes: the first Lookup
// starts the lom-define beside the program, the next finds it running; the
// user is told nothing.
void DefineProgramTest::theDefaultSettingsReachIt() {
  QTemporaryDir folder;
  FakeDesktop desktop;
  AppServices services("", folder.filePath(QStringLiteral("lom.ini")).toStdString(),
                       QFileInfo(QString::fromUtf8(kProgram)).absolutePath().toStdString() + "/",
                       DesktopServices{desktop, desktop, desktop, routes_});
  services.ReadSettings(nullptr);

  services.LookupWord("cats");
  QTRY_VERIFY_WITH_TIMEOUT(IsRunning(), kWaitMs);
  QTRY_VERIFY2_WITH_TIMEOUT(Shows(QStringLiteral("cats")), qPrintable(lastDifference_), kWaitMs);
  const uint running = RunningProcess();

  services.LookupWord("better");
  QTRY_VERIFY2_WITH_TIMEOUT(Shows(QStringLiteral("better")), qPrintable(lastDifference_), kWaitMs);
  QCOMPARE(RunningProcess(), running);
  QVERIFY(desktop.boxes.empty());
}

void DefineProgramTest::theBusRouteShowsEachWord_data() {
  QTest::addColumn<QByteArray>("word");  // Windows-1252, as LOM lists it
  QTest::addColumn<QString>("shown");

  QTest::newRow("irregular plural") << QByteArray("geese") << "geese";
  QTest::newRow("collocation") << QByteArray("piece of cake") << "piece of cake";
  QTest::newRow("accented") << QByteArray("caf\xE9") << QString::fromUtf8("caf\xC3\xA9");
  QTest::newRow("no entry") << QByteArray("xyzzyq") << "xyzzyq";
  QTest::newRow("leading hyphen") << QByteArray("-rf") << "-rf";
}

void DefineProgramTest::theBusRouteShowsEachWord() {
  QFETCH(QByteArray, word);
  QFETCH(QString, shown);
  Start({});
  // A word without an entry is shown too: the window says so.
  QVERIFY(routes_.SendToService(kDefinitionServiceName, kDefinitionTopic, View(word)));
  QTRY_VERIFY2_WITH_TIMEOUT(Shows(shown), qPrintable(lastDifference_), kWaitMs);
}

void DefineProgramTest::theCommandRouteHandsTheWordToTheRunningOne() {
  Start({QStringLiteral("cat")});
  QTRY_VERIFY2_WITH_TIMEOUT(Shows(QStringLiteral("cat")), qPrintable(lastDifference_), kWaitMs);
  const uint running = RunningProcess();

  QVERIFY(routes_.StartCommand(CommandLine(), "ran"));
  QTRY_VERIFY2_WITH_TIMEOUT(Shows(QStringLiteral("ran")), qPrintable(lastDifference_), kWaitMs);
  QCOMPARE(RunningProcess(), running);

  // A second lom-define started by hand does the same, and ends.
  QProcess second;
  second.start(QString::fromUtf8(kProgram), {QStringLiteral("--"), QStringLiteral("-x")});
  QVERIFY(second.waitForFinished(kWaitMs));
  QCOMPARE(second.exitStatus(), QProcess::NormalExit);
  QCOMPARE(second.exitCode(), 0);
  QTRY_VERIFY2_WITH_TIMEOUT(Shows(QStringLiteral("-x")), qPrintable(lastDifference_), kWaitMs);
  QCOMPARE(RunningProcess(), running);
}

void DefineProgramTest::aMissingDatabaseIsShownAndReportedOnStandardError() {
  QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString nowhere = dir.filePath(QStringLiteral("nowhere"));
  program_.setProcessChannelMode(QProcess::SeparateChannels);
  program_.setReadChannel(QProcess::StandardError);
  program_.start(QString::fromUtf8(kProgram), {QStringLiteral("--database"), nowhere, QStringLiteral("cat")});
  QVERIFY(program_.waitForStarted(kWaitMs));
  QByteArray error;
  while (!error.endsWith('\n') && program_.waitForReadyRead(kWaitMs)) error += program_.readAll();
  QCOMPARE(QString::fromUtf8(error),
           QStringLiteral("lom-define: There is no WordNet database in %1: the folder does not exist. "
                          "Install Debian\u2019s wordnet-base package: sudo apt install wordnet-base\n")
               .arg(nowhere));
  // It keeps running, and its window says the same.
  QTRY_VERIFY2_WITH_TIMEOUT(Shows(QStringLiteral("cat"), nowhere), qPrintable(lastDifference_), kWaitMs);
  QCOMPARE(program_.state(), QProcess::Running);
}

}  // namespace lom::test

QTEST_MAIN(lom::test::DefineProgramTest)
#include "DefineProgramTest.moc"
