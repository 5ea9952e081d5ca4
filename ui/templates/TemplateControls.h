// The template controls: each is built on a control of its owner's template and,
// when the user does something with it, calls one notification of its owner
// with its control id, and does nothing else with the value.
#ifndef LOM_UI_TEMPLATES_TEMPLATECONTROLS_H
#define LOM_UI_TEMPLATES_TEMPLATECONTROLS_H

#include <QCheckBox>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>

#include "ui/ChordSafeLineEdit.h"
#include "ui/RowListView.h"

namespace lom {

class TemplateDialog;

// A click reports ControlCommand.
class TemplatePushButton : public QPushButton {
  Q_OBJECT
 public:
  TemplatePushButton(TemplateDialog& owner, int id, const QString& text);
  int ControlId() const { return controlId_; }

 private:
  TemplateDialog& owner_;
  int controlId_;
};

// A check box in this program (the Sorted box); a click reports
// ControlCommand, and gaining the focus calls FocusGained instead of any
// standard behaviour of the button.
class TemplateCheckBox : public QCheckBox {
  Q_OBJECT
 public:
  TemplateCheckBox(TemplateDialog& owner, int id, const QString& text);
  int ControlId() const { return controlId_; }
  virtual void FocusGained() {}

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  TemplateDialog& owner_;
  int controlId_;
};

// A text field. A change the user makes reports EditChanged; text the program
// writes never does: the setters raise the Guard around their change, and the
// same guard keeps a change made while the owner answers one silent.
class TemplateEdit : public ChordSafeLineEdit {
  Q_OBJECT
 public:
  // The text limit counts the terminating zero, as the field's buffer size:
  // 3 lets the user type two characters; 0 means no limit.
  TemplateEdit(TemplateDialog& owner, int id, int textLimit = 0);
  int ControlId() const { return controlId_; }

  void SetTextLimit(int textLimit);
  void SetText(const QString& text);
  void SetInt(int n);
  void SetLong(long n);
  void Clear();
  QString GetText() const { return text(); }
  // Read-only, off the tab chain, and drawn on the window's colour rather
  // than the colour of a field that takes typing, in every palette.
  void ShowAsReadOnly();
  // Reads at most 30 characters as a decimal integer: leading blanks
  // skipped, an optional sign, digits up to the first non-digit; 0 without digits.
  int GetInt() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ApplyReadOnlyColours();

  TemplateDialog& owner_;
  int controlId_;
  int guard_ = 0;
  bool readOnlyLook_ = false;
  bool recolouring_ = false;
};

// A group box whose mnemonic gives the focus to the control it frames. The
// templates place that control beside the box, not inside it, where Qt's own
// group box looks for the control to focus and would find nothing.
class TemplateGroupBox : public QGroupBox {
  Q_OBJECT
 public:
  TemplateGroupBox(const QString& title, QWidget* parent);
  void SetBuddy(QWidget* buddy) { buddy_ = buddy; }
  QWidget* Buddy() const { return buddy_; }

 protected:
  bool event(QEvent* event) override;

 private:
  QPointer<QWidget> buddy_;
};

// The list of matches: Ctrl+C reports ListCopyKey and Ctrl+Enter
// ListEnterKey while the list has the focus; a key the owner does not take
// goes on to the list's ordinary handling.
class TemplateListView : public RowListView {
  Q_OBJECT
 public:
  TemplateListView(TemplateDialog& owner, int id);
  int ControlId() const { return controlId_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TemplateDialog& owner_;
  int controlId_;
};

}  // namespace lom

#endif
