// The session bus route (see DBusLookupRoute.h). The bus name and the object
// path come from the settings file, so they are checked against the bus's
// naming rules here, before Qt or libdbus ever sees them.
#include "platform/DBusLookupRoute.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QList>
#include <QMetaType>
#include <QVariant>

namespace lom {
namespace {

constexpr char kInterface[] = "lom.WordSearch.Lookup";
constexpr char kMethod[] = "LookupWord";
constexpr qsizetype kMaxBusNameLength = 255;

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A bus name is a well-known name ("lom.Dictionary") or a unique connection
// name (":1.42"): at least two non-empty elements of [A-Za-z0-9_-] separated
// by dots, at most 255 characters. Only unique names may have elements that
// start with a digit.
bool IsValidBusName(const QString& name) {
  if (name.isEmpty() || name.size() > kMaxBusNameLength) return false;
  const bool unique = name.front() == u':';
  const QStringView elements = QStringView(name).mid(unique ? 1 : 0);
  qsizetype count = 0;
  for (QStringView element : elements.split(u'.')) {
    if (element.isEmpty()) return false;
    if (!unique && IsAsciiDigit(element.front())) return false;
    for (QChar c : element) {
      if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'_' && c != u'-') return false;
    }
    ++count;
  }
  return count >= 2;
}

// An object path is "/" alone or "/"-separated non-empty elements of
// [A-Za-z0-9_], with no slash at the end.
bool IsValidObjectPath(const QString& path) {
  if (path.isEmpty() || path.front() != u'/') return false;
  if (path.size() == 1) return true;
  for (QStringView element : QStringView(path).mid(1).split(u'/')) {
    if (element.isEmpty()) return false;
    for (QChar c : element) {
      if (!IsAsciiLetter(c) && !IsAsciiDigit(c) && c != u'_') return false;
    }
  }
  return true;
}

// Waits for the answer while the program goes on serving everything but the
// user: the clipboard above all, which a window route of the same lookup may
// just have filled for another dictionary program that is reading it now.
// Keys, clicks and close requests wait until the answer is in, so nothing of
// ours starts while the lookup runs.
void WaitWithoutUserInput(QDBusPendingCall& pending) {
  if (pending.isFinished()) return;
  if (QCoreApplication::instance() == nullptr) {
    pending.waitForFinished();
    return;
  }
  QEventLoop loop;
  QDBusPendingCallWatcher watcher(pending);
  QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
  // The answer may have come in while the watcher was being made.
  if (!pending.isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

bool DBusLookupRoute::Send(const QString& service, const QString& topic, const QString& word) const {
  const QString path = u'/' + topic;
  if (!IsValidBusName(service) || !IsValidObjectPath(path)) return false;

  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;

  QDBusMessage call = QDBusMessage::createMethodCall(service, path, QLatin1String(kInterface), QLatin1String(kMethod));
  call << word;
  QDBusPendingCall pending = bus.asyncCall(call, timeoutMs_);
  WaitWithoutUserInput(pending);
  if (!pending.isFinished()) return false;
  const QDBusMessage reply = pending.reply();
  if (reply.type() != QDBusMessage::ReplyMessage) return false;
  const QList<QVariant> arguments = reply.arguments();
  return arguments.size() == 1 && arguments.front().metaType().id() == QMetaType::Bool && arguments.front().toBool();
}

}  // namespace lom
