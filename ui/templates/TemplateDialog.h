// TemplateDialog: the base of every dialog of the program (the main
// search view, the properties dialog, the About box). It builds its controls
// from a dialog template, uses the template id as its help context, and
// receives the notifications of its template controls through virtual operations
// that each view overrides, keyed by control id.
//
// A view holds its values in fields of its own: it moves them into the
// controls in SetUpControls, after the controls exist, and takes them back in
// its own close handling. The framework validates nothing and shows nothing.
//
// Views are built in two steps, so that the controls are made by the view's
// own BuildControls (or CreateControl): construct, then Create() (which ends
// with SetUpControls); a modal dialog's Execute does both and runs it. A view
// on Qt layouts builds its controls itself and registers each under its id
// with AddControl; the others are placed from their template.
#ifndef LOM_UI_TEMPLATES_TEMPLATEDIALOG_H
#define LOM_UI_TEMPLATES_TEMPLATEDIALOG_H

#include <QDialog>
#include <QEvent>
#include <map>
#include <vector>

#include "resources/DialogTemplates.h"
#include "settings/FontSetting.h"

namespace lom {

class TemplateEdit;
class AppServices;

class TemplateDialog : public QDialog {
  Q_OBJECT

 public:
  // The services are not owned.
  TemplateDialog(QWidget* parent, AppServices& services, int templateId);

  AppServices& Services() const { return services_; }
  int HelpContext() const { return helpContext_; }
  bool Shown() const { return shown_; }

  // BuildControls, then SetUpControls.
  void Create();
  // Create, then runs the dialog modally; returns the result it closed with
  // (kIdOk or kIdCancel).
  int Execute();

  // Shows the window normally, brings it to the top.
  virtual void Show();

  // Notifications from the template controls; the defaults do nothing.
  virtual void ControlCommand(QWidget* control, int id);
  virtual void EditChanged(TemplateEdit* edit, int id);
  virtual void ArrowClicked(int step, int id);
  virtual void FontChosen(const FontSetting& setting, int id);
  virtual bool ListEnterKey(int id);
  virtual bool ListCopyKey(int id);
  // Opens help at the view's topic (the Help button, F1).
  virtual void OpenHelp();

  // Closing: OK (kIdOk) and Cancel (kIdCancel, also Escape) come here first;
  // the default hands the result to Destroy, which ends the dialog.
  virtual void CloseWindow(int result);
  virtual void Destroy(int result);

  // The control of a template id, as the class it was made as.
  QWidget* ControlWidget(int id) const;
  template <class T>
  T* Control(int id) const {
    return qobject_cast<T*>(ControlWidget(id));
  }
  const DialogTemplate& Template() const { return *template_; }
  // A rectangle of the template in pixels, for this view's font.
  QRect DialogRect(const ControlTemplate& control) const;

  // The event the help key posts to a dialog (see HelpKeyFilter).
  static QEvent::Type HelpMessageType();

  void accept() override { CloseWindow(kIdOk); }
  void reject() override { CloseWindow(kIdCancel); }

 protected:
  // Makes every control. The default places the template's controls where
  // the template puts them, each made by CreateControl.
  virtual void BuildControls();
  // Makes the control of one template entry; null leaves it to the framework.
  virtual QWidget* CreateControl(const ControlTemplate& control);
  // Names a control built by the view after its id and lets Control find it.
  void AddControl(int id, QWidget* widget);
  // Fills the controls from the view's fields.
  virtual void SetUpControls() {}

  bool event(QEvent* event) override;

 private:
  QWidget* MakeStandardControl(const ControlTemplate& control);
  void ConnectMnemonics();

  AppServices& services_;
  const DialogTemplate* template_;
  int helpContext_;
  bool shown_ = false;
  bool created_ = false;
  std::map<int, QWidget*> controls_;  // owned by Qt as children of the view
  std::vector<QWidget*> ordered_;     // every control, in template order
};

}  // namespace lom

#endif
