// The About box (see AboutBox.h).
#include "ui/AboutBox.h"

#include "resources/DialogTemplates.h"

namespace lom {

AboutBox::AboutBox(QWidget* parent, AppServices& services) : TemplateDialog(parent, services, kAboutTemplate) {
  // The box has a caption but no window menu or title-bar buttons: it is
  // left by its Ok button, Enter or Escape.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

}  // namespace lom
