// The three lookup routes against LookupPeer, which plays the dictionary
// program: on the private session bus and the virtual X server that
// tests/platform/CMakeLists.txt runs this test in, with Qt's xcb platform, and with a
// shell script for the command route. One test runs this program again on
// Qt's offscreen platform with an unusable bus, to see the routes fail when
// their desktop is missing although the peers are still there.
#include <xcb/xcb.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/DesktopLookupRoutes.h"
#include "platform/QtClipboard.h"
#include "services/AppServices.h"
#include "tests/services/FakeDesktop.h"

namespace {

constexpr char kPeerProgram[] = LOM_LOOKUP_PEER;
constexpr char kService[] = "lom.WordSearch.TestPeer";
constexpr char kTitle[] = "Lookup Peer \xE2\x80\x93 W\xC3\xB6rterbuch";  // "Lookup Peer – Wörterbuch"
constexpr int kBusTimeoutMs = 800;
constexpr int kWaitMs = 10000;
// Set in the copy of this program that runs without a desktop.
constexpr char kNoDesktopVariable[] = "LOM_LOOKUP_TEST_WITHOUT_DESKTOP";

std::string_view View(const QByteArray& bytes) {
  return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

qint64 FileSize(const QString& path) { return QFileInfo(path).size(); }

// What was appended to a file since it had `from` bytes.
QByteArray ReadFrom(const QString& path, qint64 from) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  file.seek(from);
  return file.readAll();
}

// Starts the peer and returns the id it prints once it can be reached.
QString StartPeer(QProcess& peer, const QStringList& arguments) {
  peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  peer.start(QString::fromUtf8(kPeerProgram), arguments);
  QByteArray line;
  while (!line.endsWith('\n') && peer.waitForReadyRead(kWaitMs)) line += peer.readLine();
  if (!line.startsWith("ready ")) return {};
  return QString::fromUtf8(line.mid(6).trimmed());
}

void StopPeer(QProcess& peer) {
  peer.kill();
  peer.waitForFinished(kWaitMs);
}

xcb_connection_t* QtXcbConnection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t Atom(const char* name) {
  xcb_connection_t* c = QtXcbConnection();
  const auto cookie = xcb_intern_atom(c, false, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

void SetProperty(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QByteArray& value) {
  xcb_change_property(QtXcbConnection(), XCB_PROP_MODE_REPLACE, window, property, type, 8,
                      static_cast<std::uint32_t>(value.size()), value.constData());
}

xcb_window_t CreateWindow(xcb_window_t parent) {
  xcb_connection_t* c = QtXcbConnection();
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, parent, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  return window;
}

}  // namespace

class LookupRoutesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanupTestCase();
  void sendToService_data();
  void sendToService();
  void findWindow_data();
  void findWindow();
  void findWindowByItsProperties_data();
  void findWindowByItsProperties();
  void sendCommand_data();
  void sendCommand();
  void routesFailWithoutTheirDesktop();
  void aSlowServiceDoesNotHoldUpTheClipboard();
  void startCommand_data();
  void startCommand();
  void startCommandFails_data();
  void startCommandFails();

 private:
  QString WordsFile() const { return dir_.filePath(QStringLiteral("words.txt")); }
  QString RecordFile() const { return dir_.filePath(QStringLiteral("commands.txt")); }

  QTemporaryDir dir_;
  QProcess busPeer_;
  QProcess windowPeer_;
  QString peerUniqueName_;
  std::uint32_t peerWindow_ = 0;
  lom::DesktopLookupRoutes routes_{kBusTimeoutMs};
};

void LookupRoutesTest::initTestCase() {
  if (qEnvironmentVariableIsSet(kNoDesktopVariable)) return;
  QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
           "run under dbus-run-session and xvfb-run with QT_QPA_PLATFORM=xcb (see tests/platform/CMakeLists.txt)");
  QVERIFY(dir_.isValid());
  peerUniqueName_ = StartPeer(busPeer_, {QStringLiteral("bus"), QLatin1String(kService), WordsFile()});
  QVERIFY2(!peerUniqueName_.isEmpty(), "the bus peer did not start");
  const QString window = StartPeer(windowPeer_, {QStringLiteral("window"), QString::fromUtf8(kTitle), RecordFile()});
  peerWindow_ = window.toUInt();
  QVERIFY2(peerWindow_ != 0, "the window peer did not start");
}

void LookupRoutesTest::init() {
  // Qt warns about a malformed bus name or object path (libdbus even aborts
  // on some) and about X errors: the routes must never let one get that far.
  QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void LookupRoutesTest::cleanupTestCase() {
  StopPeer(busPeer_);
  StopPeer(windowPeer_);
}

void LookupRoutesTest::sendToService_data() {
  QTest::addColumn<QString>("service");
  QTest::addColumn<QString>("topic");
  QTest::addColumn<QByteArray>("word");  // Windows-1252
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QByteArray>("received");  // UTF-8; empty when the call must not reach the peer
  QTest::addColumn<bool>("waitsForTimeout");

  const QString peer = QLatin1String(kService);
  const QByteArray word("pied-\xE0-terre's");
  const QByteArray utf8Word("pied-\xC3\xA0-terre's");
  // clang-format off
  QTest::newRow("accepted") << peer << "Accept" << word << true << utf8Word << false;
  QTest::newRow("accepted, letters only Windows-1252 has")
      << peer << "Accept" << QByteArray("\x9Cuvre\x92s") << true << QByteArray("\xC5\x93uvre\xE2\x80\x99s") << false;
  QTest::newRow("accepted at the unique name") << peerUniqueName_ << "Accept" << word << true << utf8Word << false;
  QTest::newRow("refused") << peer << "Refuse" << word << false << utf8Word << false;
  QTest::newRow("reply of the wrong type") << peer << "Text" << word << false << utf8Word << false;
  QTest::newRow("too slow") << peer << "Slow" << word << false << utf8Word << true;
  QTest::newRow("no object at the path") << peer << "Nowhere" << word << false << QByteArray() << false;
  QTest::newRow("absent service") << "lom.WordSearch.Nobody" << "Accept" << word << false << QByteArray() << false;
  QTest::newRow("topic with a blank") << peer << "Accept now" << word << false << QByteArray() << false;
  QTest::newRow("topic ending in a slash") << peer << "Accept/" << word << false << QByteArray() << false;
  QTest::newRow("topic with an empty element") << peer << "Accept//x" << word << false << QByteArray() << false;
  QTest::newRow("empty service") << "" << "Accept" << word << false << QByteArray() << false;
  QTest::newRow("service of one element") << "WordSearch" << "Accept" << word << false << QByteArray() << false;
  QTest::newRow("service element led by a digit")
      << "lom.9WordSearch" << "Accept" << word << false << QByteArray() << false;
  // clang-format on
}

void LookupRoutesTest::sendToService() {
  QFETCH(QString, service);
  QFETCH(QString, topic);
  QFETCH(QByteArray, word);
  QFETCH(bool, accepted);
  QFETCH(QByteArray, received);
  QFETCH(bool, waitsForTimeout);

  const qint64 before = FileSize(WordsFile());
  QElapsedTimer timer;
  timer.start();
  QCOMPARE(routes_.SendToService(service.toStdString(), topic.toStdString(), View(word)), accepted);
  const qint64 elapsed = timer.elapsed();
  if (waitsForTimeout) {
    QVERIFY2(elapsed >= kBusTimeoutMs * 9 / 10, qPrintable(QStringLiteral("returned after %1 ms").arg(elapsed)));
  } else {
    QVERIFY2(elapsed < kBusTimeoutMs, qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
  }
  // The peer writes a word down before it answers, so it is there by now.
  QCOMPARE(ReadFrom(WordsFile(), before), received.isEmpty() ? QByteArray() : received + '\n');
}

void LookupRoutesTest::findWindow_data() {
  QTest::addColumn<QByteArray>("title");  // UTF-8
  QTest::addColumn<bool>("found");

  const QByteArray title(kTitle);
  QTest::newRow("exact title") << title << true;
  QTest::newRow("all but the last letter") << title.chopped(1) << false;
  QTest::newRow("a suffix") << title.mid(title.indexOf("W")) << false;
  QTest::newRow("longer") << title + " 2" << false;
  QTest::newRow("other case") << QString::fromUtf8(title).toUpper().toUtf8() << false;
  QTest::newRow("empty") << QByteArray() << false;
}

void LookupRoutesTest::findWindow() {
  QFETCH(QByteArray, title);
  QFETCH(bool, found);
  QCOMPARE(routes_.FindWindow(title.toStdString()), found ? peerWindow_ : 0u);
}

// Windows this test makes itself: one inside a frame and known only from
// _NET_CLIENT_LIST, as under a reparenting window manager, and ones whose
// title properties are not the pair Qt sets.
void LookupRoutesTest::findWindowByItsProperties_data() {
  QTest::addColumn<QByteArray>("netWmName");  // UTF-8; empty: none
  QTest::addColumn<QByteArray>("wmName");     // Latin-1 STRING; empty: none
  QTest::addColumn<bool>("framed");
  QTest::addColumn<QByteArray>("title");  // UTF-8
  QTest::addColumn<bool>("found");

  // clang-format off
  QTest::newRow("a window manager's client in its frame")
      << QByteArray("Framed Dictionary") << QByteArray() << true << QByteArray("Framed Dictionary") << true;
  QTest::newRow("WM_NAME only, in Latin-1")
      << QByteArray() << QByteArray("Dictionnaire \xE9t\xE9") << false << QByteArray("Dictionnaire \xC3\xA9t\xC3\xA9")
      << true;
  QTest::newRow("_NET_WM_NAME before WM_NAME")
      << QByteArray("New Name") << QByteArray("Old Name") << false << QByteArray("Old Name") << false;
  // clang-format on
}

void LookupRoutesTest::findWindowByItsProperties() {
  QFETCH(QByteArray, netWmName);
  QFETCH(QByteArray, wmName);
  QFETCH(bool, framed);
  QFETCH(QByteArray, title);
  QFETCH(bool, found);

  xcb_connection_t* c = QtXcbConnection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_window_t topLevel = CreateWindow(root);
  const xcb_window_t window = framed ? CreateWindow(topLevel) : topLevel;
  const xcb_atom_t clientList = Atom("_NET_CLIENT_LIST");
  const auto cleanUp = qScopeGuard([&] {
    xcb_delete_property(c, root, clientList);
    xcb_destroy_window(c, topLevel);
    xcb_flush(c);
  });
  if (!netWmName.isEmpty()) SetProperty(window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), netWmName);
  if (!wmName.isEmpty()) SetProperty(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, wmName);
  if (framed) xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, clientList, XCB_ATOM_WINDOW, 32, 1, &window);
  // The route's requests follow these on the same connection.
  QCOMPARE(routes_.FindWindow(title.toStdString()), found ? window : 0u);
}

void LookupRoutesTest::sendCommand_data() {
  QTest::addColumn<int>("command");
  QTest::addColumn<std::uint32_t>("requester");
  QTest::addColumn<QString>("clipboard");

  QTest::newRow("help contents") << 3 << std::uint32_t{0x04A00007} << QString::fromUtf8("pied-\xC3\xA0-terre's");
  QTest::newRow("every bit of the ids") << 0x7FFFFFFF << std::uint32_t{0xFFFFFFFF}
                                        << QString::fromUtf8("\xC5\x93uvre\xE2\x80\x99s");
}

void LookupRoutesTest::sendCommand() {
  QFETCH(int, command);
  QFETCH(std::uint32_t, requester);
  QFETCH(QString, clipboard);

  // The peer reads the clipboard from this process, which answers while
  // QTRY_COMPARE runs the event loop.
  QGuiApplication::clipboard()->setText(clipboard);
  const qint64 before = FileSize(RecordFile());
  routes_.SendCommand(peerWindow_, command, requester);
  QTRY_COMPARE_WITH_TIMEOUT(ReadFrom(RecordFile(), before),
                            QStringLiteral("%1 %2 %3\n").arg(command).arg(requester).arg(clipboard).toUtf8(), kWaitMs);
}

void LookupRoutesTest::routesFailWithoutTheirDesktop() {
  const std::string title(kTitle);
  const QByteArray word("pied-\xE0-terre's");
  if (qEnvironmentVariableIsSet(kNoDesktopVariable)) {
    // This is the copy on the offscreen platform, with no bus to reach.
    QCOMPARE(routes_.FindWindow(title), 0u);
    QVERIFY(!routes_.SendToService(kService, "Accept", View(word)));
    return;
  }
  // Both are there for the X11 and bus clients of this process.
  QCOMPARE(routes_.FindWindow(title), peerWindow_);
  QVERIFY(routes_.SendToService(kService, "Accept", View(word)));

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QLatin1String(kNoDesktopVariable), QStringLiteral("1"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                     "unix:path=" + dir_.filePath(QStringLiteral("no-bus")));
  QProcess copy;
  copy.setProcessEnvironment(environment);
  copy.setProcessChannelMode(QProcess::MergedChannels);
  copy.start(QCoreApplication::applicationFilePath(), {QStringLiteral("routesFailWithoutTheirDesktop")});
  QVERIFY(copy.waitForFinished(kWaitMs));
  const QByteArray output = copy.readAll();
  QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0, output.constData());
}

// Target 1 reaches the window peer, which then reads the word from our
// clipboard; target 2 is a bus service that takes longer than the route
// waits. The clipboard is served while the bus call waits, so the window
// peer has its word before the lookup is over.
void LookupRoutesTest::aSlowServiceDoesNotHoldUpTheClipboard() {
  const QString profile = dir_.filePath(QStringLiteral("lom.ini"));
  QFile file(profile);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(QByteArray("[Lookup]\nMessageWindow1=") + kTitle + "\nMessageCommand1=7\nDDEService2=" + kService +
             "\nDDETopic2=Slow\n");
  file.close();

  constexpr int kSlowBusMs = 3000;
  lom::test::FakeDesktop fakes;
  lom::QtClipboard clipboard;
  lom::DesktopLookupRoutes routes(kSlowBusMs);
  lom::AppServices services("lom.hlp", profile.toStdString(), dir_.path().toStdString() + "/",
                            {fakes, clipboard, fakes, routes});
  services.ReadSettings(nullptr);

  const qint64 before = FileSize(RecordFile());
  QElapsedTimer timer;
  timer.start();
  services.LookupWord("pied-\xE0-terre's");
  QVERIFY2(timer.elapsed() >= kSlowBusMs * 9 / 10, "the bus route waited for its answer");
  // Read before this test runs any events of its own.
  QCOMPARE(ReadFrom(RecordFile(), before), QString::fromUtf8("7 0 pied-\xC3\xA0-terre's\n").toUtf8());
  QVERIFY(fakes.boxes.empty());
}

void LookupRoutesTest::startCommand_data() {
  QTest::addColumn<QString>("arguments");  // what follows the script and its output file
  QTest::addColumn<QByteArray>("word");    // Windows-1252
  QTest::addColumn<QStringList>("expected");

  const QString utf8Word = QString::fromUtf8("pied-\xC3\xA0-terre's");
  // clang-format off
  QTest::newRow("the word") << "%s" << QByteArray("pied-\xE0-terre's") << QStringList{utf8Word};
  QTest::newRow("blanks") << "%s" << QByteArray("ice  cream cone ") << QStringList{"ice  cream cone "};
  QTest::newRow("quotes") << "%s" << QByteArray("say \"don't\"") << QStringList{"say \"don't\""};
  QTest::newRow("shell syntax") << "%s" << QByteArray("a; rm x $(id) `id` $HOME | b > c & *")
                                << QStringList{"a; rm x $(id) `id` $HOME | b > c & *"};
  QTest::newRow("leading dash") << "%s" << QByteArray("-rf") << QStringList{"-rf"};
  QTest::newRow("a %s in the word stays") << "%s" << QByteArray("100%s") << QStringList{"100%s"};
  QTest::newRow("inside arguments, twice, with quoted blanks")
      << "--word=%s \"%s and %s\" \"two words\"" << QByteArray("a b")
      << QStringList{"--word=a b", "a b and a b", "two words"};
  QTest::newRow("no %s: no word") << "--fixed" << QByteArray("a b") << QStringList{"--fixed"};
  // clang-format on
}

void LookupRoutesTest::startCommand() {
  QFETCH(QString, arguments);
  QFETCH(QByteArray, word);
  QFETCH(QStringList, expected);

  // The script writes its arguments one a line; the blanks in both paths
  // show that quotes group the command line's words.
  const QString script = dir_.filePath(QStringLiteral("record arguments.sh"));
  const QString output = dir_.filePath(QStringLiteral("recorded arguments.txt"));
  QFile file(script);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("#!/bin/sh\nout=$1\nshift\nprintf '%s\\n' \"$@\" > \"$out.part\"\nmv \"$out.part\" \"$out\"\n");
  file.close();
  QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  QFile::remove(output);

  const QString commandLine = '"' + script + "\" \"" + output + "\" " + arguments;
  QVERIFY(routes_.StartCommand(commandLine.toStdString(), View(word)));
  QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(output), kWaitMs);
  QFile recorded(output);
  QVERIFY(recorded.open(QIODevice::ReadOnly));
  QStringList lines = QString::fromUtf8(recorded.readAll()).split('\n');
  QCOMPARE(lines.takeLast(), QString());
  QCOMPARE(lines, expected);
}

void LookupRoutesTest::startCommandFails_data() {
  QTest::addColumn<QString>("commandLine");
  QTest::newRow("empty") << "";
  QTest::newRow("only blanks") << "   ";
  QTest::newRow("empty program") << "\"\" %s";
  QTest::newRow("missing program") << '"' + dir_.filePath(QStringLiteral("no such program")) + "\" %s";
}

void LookupRoutesTest::startCommandFails() {
  QFETCH(QString, commandLine);
  QVERIFY(!routes_.StartCommand(commandLine.toStdString(), "word"));
}

QTEST_MAIN(LookupRoutesTest)
#include "LookupRoutesTest.moc"
