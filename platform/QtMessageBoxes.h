// The program's message boxes on QMessageBox: a modal box with one OK button
// and an information or exclamation icon, showing the program's Windows-1252
// text and caption exactly as given.
#ifndef LOM_PLATFORM_QTMESSAGEBOXES_H
#define LOM_PLATFORM_QTMESSAGEBOXES_H

#include "services/DesktopServices.h"

namespace lom {

class QtMessageBoxes : public MessageBoxes {
 public:
  // Blocks in the box's own event loop until the user closes it. An owner
  // that is a QWidget parents the box and is the only window it blocks; with
  // no owner, or one that is not a widget, the box blocks the whole program.
  void Show(const OwnerWindow* owner, const std::string& text, const std::string& caption, MessageIcon icon) override;
};

}  // namespace lom

#endif
