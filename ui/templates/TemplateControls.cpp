#include "ui/templates/TemplateControls.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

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

TemplateArrows::TemplateArrows(TemplateDialog& owner, int id)
    : QWidget(&owner), owner_(owner), controlId_(id), repeat_(new QTimer(this)) {
  setFocusPolicy(Qt::NoFocus);
  // Holding an arrow steps on, as a scroll bar's arrow does.
  connect(repeat_, &QTimer::timeout, this, [this] {
    repeat_->setInterval(50);
    Step();
  });
}

void TemplateArrows::Step() {
  if (pressed_ != 0) owner_.ArrowClicked(pressed_, controlId_);
}

void TemplateArrows::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  pressed_ = event->position().y() < height() / 2.0 ? +1 : -1;
  update();
  Step();
  repeat_->start(400);
}

void TemplateArrows::mouseReleaseEvent(QMouseEvent*) {
  pressed_ = 0;
  repeat_->stop();
  update();
}

void TemplateArrows::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect halves[2] = {QRect(0, 0, width(), height() / 2),
                           QRect(0, height() / 2, width(), height() - height() / 2)};
  for (int i = 0; i < 2; ++i) {
    QStyleOptionButton button;
    button.initFrom(this);
    button.rect = halves[i];
    button.state |= (pressed_ == (i == 0 ? +1 : -1)) ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = halves[i].adjusted(2, 1, -2, -1);
    style()->drawPrimitive(i == 0 ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, &arrow, &painter,
                           this);
  }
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
