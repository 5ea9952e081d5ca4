// The window route of the dictionary lookup on X11: finds a dictionary's
// top-level window by its exact title and sends it a LOM_LOOKUP_COMMAND
// client message (format 32: data32[0] the command number, data32[1] the
// asking window's id). It uses the X connection of Qt's xcb platform; on any
// other platform (offscreen, Wayland) there are no windows to find.
#ifndef LOM_PLATFORM_X11WINDOWROUTE_H
#define LOM_PLATFORM_X11WINDOWROUTE_H

#include <QString>
#include <cstdint>

namespace lom {

class X11WindowRoute {
 public:
  // The window whose _NET_WM_NAME (or, without one, WM_NAME) is exactly
  // `title`, among the window manager's clients and the root window's
  // children; 0 when there is none, the title is empty or there is no X.
  std::uint32_t FindWindow(const QString& title) const;
  // Does nothing for window 0 or without X; a window that has gone away
  // just misses the message.
  void SendCommand(std::uint32_t window, int command, std::uint32_t requester) const;
};

}  // namespace lom

#endif
