// TemplateFontButton: an owner-drawn button that shows a sample of a font setting
// and, when clicked, runs the font chooser titled after its label; a font
// chosen with OK reports FontChosen. The button does not change its own
// sample: the owner decides, with SetFontSample.
#ifndef LOM_UI_TEMPLATES_TEMPLATEFONTBUTTON_H
#define LOM_UI_TEMPLATES_TEMPLATEFONTBUTTON_H

#include <QAbstractButton>
#include <QColor>
#include <functional>

#include "settings/FontSetting.h"

class QLabel;

namespace lom {

class TemplateDialog;

class TemplateFontButton : public QAbstractButton {
  Q_OBJECT
 public:
  // Runs the font chooser: starts from `font`, titled `title`, owned by
  // `parent`; true with the chosen font when the user chose OK. Tests replace it.
  using FontChooser = std::function<bool(QFont& font, const QString& title, QWidget* parent)>;

  // `label` is the static text that names the button; not owned.
  TemplateFontButton(TemplateDialog& owner, int id, QLabel* label, const char* sampleText);
  int ControlId() const { return controlId_; }

  void SetFontSample(const FontSetting& setting, QColor background);
  const FontSetting& Setting() const { return setting_; }
  bool Empty() const { return empty_; }
  // The chooser's title: the label's text, a colon that ends it removed.
  QString ChooserTitle() const;

  static void SetFontChooser(FontChooser chooser);

  // Room for the sample in its font, inside the frame and the default mark.
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Choose();

  TemplateDialog& owner_;
  int controlId_;
  FontSetting setting_;
  QColor background_ = Qt::white;
  bool empty_ = true;
  QLabel* label_;
  QString sampleText_;
};

}  // namespace lom

#endif
