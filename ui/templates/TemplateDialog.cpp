// The dialog framework (see TemplateDialog.h).
#include "ui/templates/TemplateDialog.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>

#include "services/AppServices.h"
#include "ui/templates/DialogUnits.h"
#include "ui/templates/TemplateControls.h"

namespace lom {

TemplateDialog::TemplateDialog(QWidget* parent, AppServices& services, int templateId)
    : QDialog(parent), services_(services), template_(FindDialogTemplate(templateId)), helpContext_(templateId) {
  Q_ASSERT(template_);
  // No font of its own: the dialog and its controls follow the desktop's
  // font, and its changes.
  const DialogUnits units(font());
  if (template_->caption) {
    setWindowTitle(QString::fromUtf8(template_->caption));
    // A dialog on layouts takes the size its layout asks for.
    if (!template_->controls.empty()) setFixedSize(units.X(template_->width), units.Y(template_->height));
  } else {
    // A child window without caption or border: the main view inside the frame.
    setWindowFlags(Qt::Widget);
    resize(units.X(template_->width), units.Y(template_->height));
  }
}

QEvent::Type TemplateDialog::HelpMessageType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

QRect TemplateDialog::DialogRect(const ControlTemplate& control) const {
  return DialogUnits(font()).Rect(control.x, control.y, control.width, control.height);
}

void TemplateDialog::Create() {
  if (created_) return;
  created_ = true;
  BuildControls();
  SetUpControls();
}

void TemplateDialog::AddControl(int id, QWidget* widget) {
  widget->setObjectName(QLatin1String(ControlName(id)));
  controls_[id] = widget;
}

void TemplateDialog::BuildControls() {
  QWidget* previousTabStop = nullptr;
  for (const ControlTemplate& control : template_->controls) {
    QWidget* widget = CreateControl(control);
    if (!widget) widget = MakeStandardControl(control);
    ordered_.push_back(widget);
    widget->setGeometry(DialogRect(control));
    // A combo box's rectangle holds its drop-down list too; the box itself is one line high.
    if (control.kind == ControlKind::PatternBox) widget->resize(widget->width(), widget->sizeHint().height());
    widget->setObjectName(QLatin1String(ControlName(control.id)));
    if (control.id != kNoId) controls_[control.id] = widget;
    if (control.tabStop) {
      if (widget->focusPolicy() == Qt::NoFocus) widget->setFocusPolicy(Qt::StrongFocus);
      if (previousTabStop) setTabOrder(previousTabStop, widget);
      previousTabStop = widget;
    } else if (widget->focusPolicy() & Qt::TabFocus) {
      widget->setFocusPolicy(Qt::ClickFocus);
    }
  }
  ConnectMnemonics();
}

int TemplateDialog::Execute() {
  Create();
  // Modal to the window it belongs to, not to the whole program: the help
  // window, opened from here or before, must stay usable beside it.
  if (parentWidget()) setWindowModality(Qt::WindowModal);
  return exec();
}

// The mnemonic of a label or a group box moves the focus to the control
// that follows it in the template.
void TemplateDialog::ConnectMnemonics() {
  const std::vector<ControlTemplate>& controls = template_->controls;
  for (std::size_t i = 0; i + 1 < controls.size(); ++i) {
    if (!QString::fromUtf8(controls[i].text).contains('&')) continue;
    if (auto* label = qobject_cast<QLabel*>(ordered_[i]); label && controls[i].kind == ControlKind::Label) {
      label->setBuddy(ordered_[i + 1]);
    } else if (auto* group = qobject_cast<TemplateGroupBox*>(ordered_[i])) {
      group->SetBuddy(ordered_[i + 1]);
    }
  }
}

QWidget* TemplateDialog::CreateControl(const ControlTemplate&) { return nullptr; }

QWidget* TemplateDialog::MakeStandardControl(const ControlTemplate& control) {
  const QString text = QString::fromUtf8(control.text);
  switch (control.kind) {
    case ControlKind::Label: return new QLabel(text, this);
    case ControlKind::PatternBox: {
      auto* box = new QComboBox(this);
      box->setLineEdit(new ChordSafeLineEdit(box));
      box->setInsertPolicy(QComboBox::NoInsert);
      box->setDuplicatesEnabled(true);
      // What is typed is the pattern: completing it from the history would
      // search for something else.
      box->setCompleter(nullptr);
      return box;
    }
    case ControlKind::PushButton:
    case ControlKind::DefaultButton: {
      QPushButton* button;
      if (control.id == kIdOk || control.id == kIdCancel || control.id == kIdHelp) {
        button = new QPushButton(text, this);
        const int id = control.id;
        connect(button, &QPushButton::clicked, this, [this, id] {
          if (id == kIdHelp) {
            OpenHelp();
          } else {
            CloseWindow(id);
          }
        });
      } else {
        button = new TemplatePushButton(*this, control.id, text);
      }
      // Enter presses the default button; without one, OK.
      button->setAutoDefault(false);
      button->setDefault(control.kind == ControlKind::DefaultButton || control.id == kIdOk);
      return button;
    }
    case ControlKind::GroupBox: return new TemplateGroupBox(text, this);
    case ControlKind::ListBox: return new TemplateListView(*this, control.id);
    case ControlKind::OwnerDrawn: break;
  }
  return new QWidget(this);
}

QWidget* TemplateDialog::ControlWidget(int id) const {
  const auto it = controls_.find(id);
  return it == controls_.end() ? nullptr : it->second;
}

void TemplateDialog::Show() {
  showNormal();
  raise();
  activateWindow();
  shown_ = true;
}

void TemplateDialog::ControlCommand(QWidget*, int) {}
void TemplateDialog::EditChanged(TemplateEdit*, int) {}
void TemplateDialog::ArrowClicked(int, int) {}
void TemplateDialog::FontChosen(const FontSetting&, int) {}
bool TemplateDialog::ListEnterKey(int) { return false; }
bool TemplateDialog::ListCopyKey(int) { return false; }

void TemplateDialog::OpenHelp() { services_.ShowHelpTopic(helpContext_); }

void TemplateDialog::CloseWindow(int result) { Destroy(result); }

void TemplateDialog::Destroy(int result) { QDialog::done(result); }

bool TemplateDialog::event(QEvent* event) {
  if (event->type() == HelpMessageType()) {
    OpenHelp();
    return true;
  }
  return QDialog::event(event);
}

}  // namespace lom
