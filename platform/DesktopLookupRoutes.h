// The lookup routes of the desktop program: the session bus, X11 window and
// command routes behind the LookupRoutes interface. Words arrive as
// Windows-1252 display texts and leave as UTF-8; the settings texts (service,
// topic, title, command line) are UTF-8 already.
#ifndef LOM_PLATFORM_DESKTOPLOOKUPROUTES_H
#define LOM_PLATFORM_DESKTOPLOOKUPROUTES_H

#include "platform/CommandLookupRoute.h"
#include "platform/DBusLookupRoute.h"
#include "platform/X11WindowRoute.h"
#include "services/DesktopServices.h"

namespace lom {

class DesktopLookupRoutes final : public LookupRoutes {
 public:
  // `busTimeoutMs` bounds the wait for a service's answer.
  explicit DesktopLookupRoutes(int busTimeoutMs = DBusLookupRoute::kDefaultTimeoutMs) : bus_(busTimeoutMs) {}

  bool SendToService(const std::string& service, const std::string& topic, std::string_view word) override;
  std::uint32_t FindWindow(const std::string& title) override;
  void SendCommand(std::uint32_t window, int command, std::uint32_t requester) override;
  bool StartCommand(const std::string& commandLine, std::string_view word) override;

 private:
  DBusLookupRoute bus_;
  X11WindowRoute windows_;
  CommandLookupRoute commands_;
};

}  // namespace lom

#endif
