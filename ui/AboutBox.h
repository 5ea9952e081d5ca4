// AboutBox: the About box of the Help menu, a modal dialog on
// template 4010 that shows the program's name, version line and icon. All
// it shows and does comes from the template and the dialog framework: the
// Ok button, Enter and Escape close it, and F1 opens help topic 4010, its
// help context (the box has no Help button).
#ifndef LOM_UI_ABOUTBOX_H
#define LOM_UI_ABOUTBOX_H

#include "ui/templates/TemplateDialog.h"

namespace lom {

class AboutBox : public TemplateDialog {
  Q_OBJECT

 public:
  // The frame builds it with itself as parent, runs it with Execute() and
  // deletes it; the services are not owned.
  AboutBox(QWidget* parent, AppServices& services);
};

}  // namespace lom

#endif
