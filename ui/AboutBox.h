// AboutBox: the About box of the Help menu, a modal dialog that shows the
// program's icon, name and version line. Its OK button, Enter and Escape
// close it, and F1 opens help topic 4010, its help context (the box has no
// Help button).
#ifndef LOM_UI_ABOUTBOX_H
#define LOM_UI_ABOUTBOX_H

#include <QString>

#include "ui/templates/TemplateDialog.h"

namespace lom {

class AboutBox : public TemplateDialog {
  Q_OBJECT

 public:
  // The frame builds it with itself as parent, runs it with Execute() and
  // deletes it; the services are not owned.
  AboutBox(QWidget* parent, AppServices& services);

  // "Version 1.2  (64 bit), 17 December 2026": the version this build was
  // made as, the width of its pointers and the day it was configured.
  static QString VersionLine();

 protected:
  void BuildControls() override;
};

}  // namespace lom

#endif
