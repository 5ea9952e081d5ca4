// TemplateFontButton: a push button whose face is a sample of a font setting
// and which, when clicked, runs the font chooser titled after the font it
// sets; a font chosen with OK reports FontChosen. The button does not change
// its own sample: the owner decides, with SetFontSample.
//
// The sample is the button's own text in the button's own font, drawn by the
// style in the palette's colours, so it reads in a dark theme too. A setting
// that follows the desktop's font gives the button no font of its own, and
// the sample follows the desktop's font as the pattern box and the list do.
#ifndef LOM_UI_TEMPLATES_TEMPLATEFONTBUTTON_H
#define LOM_UI_TEMPLATES_TEMPLATEFONTBUTTON_H

#include <QPushButton>
#include <functional>

#include "settings/FontSetting.h"

class QLabel;

namespace lom {

class TemplateDialog;

class TemplateFontButton : public QPushButton {
  Q_OBJECT
 public:
  // Runs the font chooser: starts from `font`, titled `title`, owned by
  // `parent`; true with the chosen font when the user chose OK. Tests replace it.
  using FontChooser = std::function<bool(QFont& font, const QString& title, QWidget* parent)>;

  // `label` is the static text that names the button (and becomes its
  // buddy); not owned.
  TemplateFontButton(TemplateDialog& owner, int id, QLabel* label, const char* sampleText);
  int ControlId() const { return controlId_; }

  void SetFontSample(const FontSetting& setting);
  const FontSetting& Setting() const { return setting_; }
  bool Empty() const { return empty_; }
  // What the label names, without the colon that ends it ("Pattern").
  QString Subject() const;
  // The chooser's title: which font it sets ("Pattern Font").
  QString ChooserTitle() const;

  // An empty chooser puts the real one back.
  static void SetFontChooser(FontChooser chooser);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Choose();
  void Describe();

  TemplateDialog& owner_;
  int controlId_;
  FontSetting setting_;
  bool empty_ = true;
  QLabel* label_;
  QString sampleText_;
};

}  // namespace lom

#endif
