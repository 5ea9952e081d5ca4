// lom-define on the session bus (see DefinitionService.h). Claiming the name
// is what decides which lom-define shows the words: two started at once both
// try, the bus gives the name to one, and the other hands its word over. The
// object is registered before the name, so a call that arrives as soon as
// the name is ours finds it.
#include "tools/define/DefinitionService.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMetaType>
#include <QVariant>

#include "tools/define/DefinitionWindow.h"

namespace lom {
namespace {

constexpr char kInterface[] = "lom.WordSearch.Lookup";
constexpr char kMethod[] = "LookupWord";
// The owner answers as soon as it has shown the word; one that takes longer
// is stuck, and this program then opens a window of its own.
constexpr int kHandOverTimeoutMs = 10000;

QString ObjectPath() { return u'/' + QLatin1String(kDefinitionTopic); }

bool HandOver(QDBusConnection& bus, const QString& word) {
  QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kDefinitionServiceName), ObjectPath(),
                                                     QLatin1String(kInterface), QLatin1String(kMethod));
  call << word;
  const QDBusMessage reply = bus.call(call, QDBus::Block, kHandOverTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) return false;
  const QVariant accepted = reply.arguments().front();
  return accepted.metaType().id() == QMetaType::Bool && accepted.toBool();
}

}  // namespace

bool DefinitionService::LookupWord(const QString& word) {
  if (!word.trimmed().isEmpty()) window_->ShowWord(word);
  window_->Present();
  return true;
}

BusStart StartOnBus(DefinitionService& service, const QString& word) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return BusStart::Alone;
  if (!bus.registerObject(ObjectPath(), &service, QDBusConnection::ExportAllSlots)) return BusStart::Alone;
  const QString name = QLatin1String(kDefinitionServiceName);
  if (bus.registerService(name)) return BusStart::Serving;
  if (HandOver(bus, word)) return BusStart::HandedOver;
  // The owner may have quit in between.
  if (bus.registerService(name)) return BusStart::Serving;
  bus.unregisterObject(ObjectPath());
  return BusStart::Alone;
}

}  // namespace lom
