// LookupPeer: the dictionary program at the other end of the lookup routes'
// tests. It records what reaches it in a file, one line each, and prints
// "ready <id>" once it can be reached.
//
//   LookupPeer bus <bus name> <words file>
//     Serves lom.WordSearch.Lookup.LookupWord(s) -> b at /Accept (answers
//     true), /Refuse (false), /Text (the string "true", a reply of the wrong
//     type) and /Slow (true, but only after kSlowReplyMs). Each word it gets
//     is appended as it arrived. Prints its unique connection name.
//   LookupPeer window <title> <record file>
//     Shows a top-level window with the title. For each LOM_LOOKUP_COMMAND
//     client message it appends "<command> <requester> <clipboard text>".
//     Prints the window's id.
//
// The peer dies with the test that started it.
#include <sys/prctl.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Longer than any timeout the tests give the bus route.
constexpr int kSlowReplyMs = 30000;
constexpr char kCommandAtom[] = "LOM_LOOKUP_COMMAND";

void AppendLine(const QString& path, const QString& line) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) std::abort();
  file.write(line.toUtf8() + '\n');
}

void PrintReady(const QString& id) {
  std::printf("ready %s\n", qPrintable(id));
  std::fflush(stdout);
}

enum class Answer { Accept, Refuse, Text, Slow };

class LookupService : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "lom.WordSearch.Lookup")

 public:
  LookupService(Answer answer, QString wordsFile) : answer_(answer), wordsFile_(std::move(wordsFile)) {}

 public slots:
  bool LookupWord(const QString& word) {
    AppendLine(wordsFile_, word);
    switch (answer_) {
      case Answer::Accept: return true;
      case Answer::Refuse: return false;
      case Answer::Text:
        setDelayedReply(true);
        connection().send(message().createReply(QStringLiteral("true")));
        return false;
      case Answer::Slow:
        // A delayed reply keeps the peer serving other calls meanwhile.
        setDelayedReply(true);
        QTimer::singleShot(kSlowReplyMs, this,
                           [bus = connection(), reply = message().createReply(true)]() mutable { bus.send(reply); });
        return false;
    }
    return false;
  }

 private:
  Answer answer_;
  QString wordsFile_;
};

int ServeBus(const QString& busName, const QString& wordsFile) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  const struct {
    const char* path;
    Answer answer;
  } objects[] = {
      {"/Accept", Answer::Accept}, {"/Refuse", Answer::Refuse}, {"/Text", Answer::Text}, {"/Slow", Answer::Slow}};
  for (const auto& object : objects) {
    auto* service = new LookupService(object.answer, wordsFile);
    if (!bus.registerObject(QString::fromLatin1(object.path), service, QDBusConnection::ExportAllSlots)) return 1;
  }
  if (!bus.registerService(busName)) return 1;
  PrintReady(bus.baseService());
  return QCoreApplication::exec();
}

class CommandRecorder : public QObject, public QAbstractNativeEventFilter {
 public:
  CommandRecorder(xcb_atom_t commandAtom, QString recordFile)
      : commandAtom_(commandAtom), recordFile_(std::move(recordFile)) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
    const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
    if (client->type != commandAtom_ || client->format != 32) return false;
    const qint32 command = static_cast<qint32>(client->data.data32[0]);
    const quint32 requester = client->data.data32[1];
    // The clipboard is read from the event loop: reading it here would wait
    // for its owner's answer in the middle of X event handling.
    QMetaObject::invokeMethod(
        this,
        [this, command, requester] {
          AppendLine(recordFile_,
                     QStringLiteral("%1 %2 %3").arg(command).arg(requester).arg(QGuiApplication::clipboard()->text()));
        },
        Qt::QueuedConnection);
    return true;
  }

 private:
  xcb_atom_t commandAtom_;
  QString recordFile_;
};

int ShowWindow(const QString& title, const QString& recordFile) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) return 1;
  xcb_connection_t* c = x11->connection();
  xcb_intern_atom_reply_t* atom =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, false, std::strlen(kCommandAtom), kCommandAtom), nullptr);
  if (!atom) return 1;
  CommandRecorder recorder(atom->atom, recordFile);
  std::free(atom);
  QCoreApplication::instance()->installNativeEventFilter(&recorder);

  QWidget window;
  window.setWindowTitle(title);
  window.resize(240, 80);
  window.show();
  // A round trip: the window and its title exist on the server before the
  // test is told to look for them.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  PrintReady(QString::number(window.winId()));
  return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (argc != 4) return 2;
  const QString mode = QString::fromLocal8Bit(argv[1]);
  const QString name = QString::fromUtf8(argv[2]);
  const QString file = QString::fromLocal8Bit(argv[3]);
  if (mode == QLatin1String("bus")) {
    QCoreApplication app(argc, argv);
    return ServeBus(name, file);
  }
  if (mode == QLatin1String("window")) {
    QApplication app(argc, argv);
    return ShowWindow(name, file);
  }
  return 2;
}

#include "LookupPeer.moc"
