// VornAboutBoxViewWindows: the About box of the Help menu, a modal dialog on
// template 4010 that shows the program's name, version line and icon. All
// it shows and does comes from the template and the dialog framework: the
// Ok button, Enter and Escape close it, and F1 opens help topic 4010, its
// help context (the box has no Help button).
#ifndef LOM_UI_VORNABOUTBOXVIEWWINDOWS_H
#define LOM_UI_VORNABOUTBOXVIEWWINDOWS_H

#include "ui/propview/PropertiesViewWindows.h"

namespace lom {

class VornAboutBoxViewWindows : public PropertiesViewWindows {
  Q_OBJECT

 public:
  // The frame builds it with itself as parent, runs it with Execute() and
  // deletes it; the services are not owned.
  VornAboutBoxViewWindows(QWidget* parent, VornViewWindows& services);
};

}  // namespace lom

#endif
