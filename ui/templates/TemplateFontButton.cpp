#include "ui/templates/TemplateFontButton.h"

#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>

#include "ui/templates/FontMapping.h"
#include "ui/templates/TemplateDialog.h"

namespace lom {
namespace {

bool RunFontDialog(QFont& font, const QString& title, QWidget* parent) {
  QFontDialog dialog(font, parent);
  dialog.setWindowTitle(title);
  // Modal to the dialog it belongs to only: help stays usable.
  dialog.setWindowModality(Qt::WindowModal);
  if (dialog.exec() != QDialog::Accepted) return false;
  font = dialog.selectedFont();
  return true;
}

TemplateFontButton::FontChooser& Chooser() {
  static TemplateFontButton::FontChooser chooser = RunFontDialog;
  return chooser;
}

}  // namespace

TemplateFontButton::TemplateFontButton(TemplateDialog& owner, int id, QLabel* label, const char* sampleText)
    : QPushButton(&owner), owner_(owner), controlId_(id), label_(label), sampleText_(QString::fromUtf8(sampleText)) {
  setAutoDefault(false);
  if (label_) label_->setBuddy(this);
  // The face is a sample, not a name: a screen reader says what it sets.
  setAccessibleName(Subject() + QStringLiteral(" font"));
  connect(this, &QPushButton::clicked, this, &TemplateFontButton::Choose);
}

void TemplateFontButton::SetFontChooser(FontChooser chooser) {
  Chooser() = chooser ? std::move(chooser) : FontChooser(RunFontDialog);
}

void TemplateFontButton::SetFontSample(const FontSetting& setting) {
  setting_ = setting;
  empty_ = false;
  // A font that follows the desktop's is no font of the button's own.
  setFont(FontFromSetting(setting_));
  setText(sampleText_);
  Describe();
}

// The font in words, for a tool tip and a screen reader: the sample alone
// does not say which face or size it is.
void TemplateFontButton::Describe() {
  const QFontInfo shown(font());
  QString description = FollowsSystemFont(setting_) ? QStringLiteral("The desktop's font, ") : QString();
  description += QStringLiteral("%1, %2 pt").arg(shown.family()).arg(shown.pointSizeF(), 0, 'g', 3);
  setToolTip(description);
  setAccessibleDescription(description);
}

void TemplateFontButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::FontChange && !empty_) Describe();
}

QString TemplateFontButton::Subject() const {
  QString subject = label_ ? label_->text() : QString();
  subject.remove('&');
  const int colon = subject.indexOf(':');
  if (colon >= 0 && colon == subject.size() - 1) subject.chop(1);
  return subject;
}

QString TemplateFontButton::ChooserTitle() const { return Subject() + QStringLiteral(" Font"); }

void TemplateFontButton::Choose() {
  // A setting that follows the desktop's font starts the chooser there.
  QFont font = FollowsSystemFont(setting_) ? this->font() : FontFromSetting(setting_);
  if (!Chooser()(font, ChooserTitle(), this)) return;
  // The colour is not the chooser's to change: it passes through.
  owner_.FontChosen(SettingFromFont(font, setting_), controlId_);
}

}  // namespace lom
