// ChordSafeLineEdit: the line edit of every text field in the program's
// windows (the pattern box, the properties dialog's fields). A key pressed
// with Alt, Ctrl or Meta held is a command, never typing: a mnemonic, a
// shortcut, or an editing key such as Ctrl+A or Ctrl+V. Qt's own line edit
// types the letter of an Alt chord that nothing takes, and a mnemonic of a
// greyed-out button takes nothing (Alt+L while Lookup is disabled), so the
// letter would land in the pattern and give up a stopped search.
#ifndef LOM_UI_CHORDSAFELINEEDIT_H
#define LOM_UI_CHORDSAFELINEEDIT_H

#include <QLineEdit>

namespace lom {

class ChordSafeLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit ChordSafeLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

 protected:
  // A chord reaches the line edit's key handling without its text, so every
  // editing key still works and nothing is typed; a chord the line edit
  // does not use goes on to its parent as before.
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace lom

#endif
