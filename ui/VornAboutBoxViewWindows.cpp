// The About box (see VornAboutBoxViewWindows.h).
#include "ui/VornAboutBoxViewWindows.h"

#include "resources/DialogTemplates.h"

namespace lom {

VornAboutBoxViewWindows::VornAboutBoxViewWindows(QWidget* parent, VornViewWindows& services)
    : PropertiesViewWindows(parent, services, kAboutTemplate) {
  // The box has a caption but no window menu or title-bar buttons: it is
  // left by its Ok button, Enter or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

}  // namespace lom
