// The desktop's lookup routes (see DesktopLookupRoutes.h): the conversions
// between the program's texts and Qt's, then the route that does the work.
#include "platform/DesktopLookupRoutes.h"

#include <QString>

#include "dictionary/Windows1252.h"
#include "platform/QtText.h"

namespace lom {

bool DesktopLookupRoutes::SendToService(const std::string& service, const std::string& topic, std::string_view word) {
  return bus_.Send(FromUtf8Bytes(service), FromUtf8Bytes(topic), FromWindows1252(word));
}

std::uint32_t DesktopLookupRoutes::FindWindow(const std::string& title) {
  return windows_.FindWindow(FromUtf8Bytes(title));
}

void DesktopLookupRoutes::SendCommand(std::uint32_t window, int command, std::uint32_t requester) {
  windows_.SendCommand(window, command, requester);
}

bool DesktopLookupRoutes::StartCommand(const std::string& commandLine, std::string_view word) {
  return commands_.Start(commandLine, Windows1252ToUtf8(word));
}

}  // namespace lom
