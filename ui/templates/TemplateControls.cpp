#include "ui/templates/TemplateControls.h"

#include <QApplication>
#include <QKeyEvent>

#include "settings/SettingsFile.h"
#include "ui/templates/TemplateDialog.h"

namespace lom {

TemplatePushButton::TemplatePushButton(TemplateDialog& owner, int id, const QString& text)
    : QPushButton(text, &owner), owner_(owner), controlId_(id) {
  connect(this, &QPushButton::clicked, this, [this] { owner_.ControlCommand(this, controlId_); });
}

TemplateCheckBox::TemplateCheckBox(TemplateDialog& owner, int id, const QString& text)
    : QCheckBox(text, &owner), owner_(owner), controlId_(id) {
  connect(this, &QCheckBox::clicked, this, [this] { owner_.ControlCommand(this, controlId_); });
}

void TemplateCheckBox::focusInEvent(QFocusEvent* event) {
  FocusGained();
  // Only the focus frame is drawn; nothing about the button's state changes.
  QWidget::focusInEvent(event);
}

TemplateEdit::TemplateEdit(TemplateDialog& owner, int id, int textLimit)
    : ChordSafeLineEdit(&owner), owner_(owner), controlId_(id) {
  SetTextLimit(textLimit);
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (guard_) return;
    guard_ = 1;
    owner_.EditChanged(this, controlId_);
    guard_ = 0;
  });
}

void TemplateEdit::SetTextLimit(int textLimit) { setMaxLength(textLimit > 1 ? textLimit - 1 : 32767); }

void TemplateEdit::SetText(const QString& text) {
  guard_ = 1;
  setText(text);
  guard_ = 0;
}

void TemplateEdit::SetInt(int n) { SetText(QString::number(n)); }
void TemplateEdit::SetLong(long n) { SetText(QString::number(n)); }
void TemplateEdit::Clear() { SetText(QString()); }

int TemplateEdit::GetInt() const { return ParseLeadingInt(text().left(30).toStdString()); }

void TemplateEdit::ShowAsReadOnly() {
  setReadOnly(true);
  setFocusPolicy(Qt::ClickFocus);
  readOnlyLook_ = true;
  ApplyReadOnlyColours();
}

void TemplateEdit::changeEvent(QEvent* event) {
  ChordSafeLineEdit::changeEvent(event);
  // A new palette (a dark theme chosen while the dialog is open) brings a new
  // window colour; only the field's ground is its own.
  if (readOnlyLook_ && !recolouring_ &&
      (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)) {
    ApplyReadOnlyColours();
  }
}

void TemplateEdit::ApplyReadOnlyColours() {
  recolouring_ = true;
  const QPalette around = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
  // Only the Base role is set, so every other colour still follows the parent.
  QPalette ground;
  ground.setBrush(QPalette::Base, around.brush(QPalette::Window));
  setPalette(ground);
  recolouring_ = false;
}

TemplateGroupBox::TemplateGroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

bool TemplateGroupBox::event(QEvent* event) {
  // The box's only shortcut is its mnemonic.
  if (event->type() == QEvent::Shortcut && buddy_) {
    if (buddy_->isEnabled()) buddy_->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
  return QGroupBox::event(event);
}

TemplateListView::TemplateListView(TemplateDialog& owner, int id) : RowListView(&owner), owner_(owner), controlId_(id) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TemplateListView::keyPressEvent(QKeyEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    const int key = event->key();
    if (key == Qt::Key_C) {
      // Declined, the key goes on as a list box's would: the view's own copy
      // of the current item would change the clipboard with nothing selected.
      if (!owner_.ListCopyKey(controlId_)) event->ignore();
      return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && owner_.ListEnterKey(controlId_)) return;
  }
  RowListView::keyPressEvent(event);
}

}  // namespace lom
