#include "ui/templates/TemplateFontButton.h"

#include <QFontDialog>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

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
    : QAbstractButton(&owner), owner_(owner), controlId_(id), label_(label), sampleText_(sampleText) {
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractButton::clicked, this, &TemplateFontButton::Choose);
}

void TemplateFontButton::SetFontChooser(FontChooser chooser) { Chooser() = std::move(chooser); }

void TemplateFontButton::SetFontSample(const FontSetting& setting, QColor background) {
  setting_ = setting;
  background_ = background;
  empty_ = false;
  updateGeometry();
  update();
}

QString TemplateFontButton::ChooserTitle() const {
  QString title = label_ ? label_->text() : QString();
  const int colon = title.indexOf(':');
  if (colon >= 0 && colon == title.size() - 1) title.chop(1);
  return title;
}

void TemplateFontButton::Choose() {
  QFont font = FontFromSetting(setting_);
  if (!Chooser()(font, ChooserTitle(), this)) return;
  // The colour is not the chooser's to change: it passes through.
  owner_.FontChosen(SettingFromFont(font, setting_), controlId_);
}

QSize TemplateFontButton::sizeHint() const {
  if (empty_) return {96, 24};
  const QFontMetrics metrics(FontFromSetting(setting_));
  constexpr int kFrame = 2 * 3;  // the outline, the default mark and a pixel of air, each side
  return {metrics.horizontalAdvance(sampleText_) + kFrame, metrics.height() + kFrame};
}

void TemplateFontButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect r = rect().adjusted(0, 0, -1, -1);
  painter.setPen(Qt::black);
  painter.setBrush(empty_ ? QColor(Qt::white) : background_);
  painter.drawRect(r);
  // Marked as the default button while it has the focus, as push buttons are.
  if (hasFocus()) {
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(1, 1, -1, -1));
  }
  if (empty_) return;
  painter.setPen(ColourFromSetting(setting_));
  painter.setFont(FontFromSetting(setting_));
  painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, sampleText_);
}

}  // namespace lom
