// The session bus route of the dictionary lookup: one plain method call,
// lom.WordSearch.Lookup.LookupWord(s) -> b, to a bus name at object path
// "/" + topic. No proxy object is built, so nothing is introspected and the
// only wait is the call's own timeout. While it waits, the program's events
// other than the user's go on being served (the clipboard among them), and
// the user's wait until the call is over.
#ifndef LOM_PLATFORM_DBUSLOOKUPROUTE_H
#define LOM_PLATFORM_DBUSLOOKUPROUTE_H

#include <QString>

namespace lom {

class DBusLookupRoute {
 public:
  static constexpr int kDefaultTimeoutMs = 10000;

  explicit DBusLookupRoute(int timeoutMs = kDefaultTimeoutMs) : timeoutMs_(timeoutMs) {}

  // True only when the service replies with the boolean true. A missing bus,
  // a malformed bus name or object path, an absent service, an error reply,
  // a reply of another type and a timeout all give false.
  bool Send(const QString& service, const QString& topic, const QString& word) const;

 private:
  int timeoutMs_;
};

}  // namespace lom

#endif
