// The program's clipboard on the desktop's: the Windows-1252 text the program
// copies goes there as Unicode plain text.
#ifndef LOM_PLATFORM_QTCLIPBOARD_H
#define LOM_PLATFORM_QTCLIPBOARD_H

#include "services/DesktopServices.h"

namespace lom {

class QtClipboard : public Clipboard {
 public:
  // The text goes over as it is, line feeds and all; Qt adds no terminating
  // zero. The owner plays no part; Qt's clipboard is per display.
  bool SetText(const OwnerWindow* owner, std::string_view windows1252Text) override;
};

}  // namespace lom

#endif
