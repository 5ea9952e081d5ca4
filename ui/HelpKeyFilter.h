// HelpKeyFilter: the F1 key, application-wide. Qt hands a key press to
// the widget that has the focus, and most of the program's windows would
// never see F1 there: it arrives in a control, an open menu or a modal
// dialog's child. This filter watches every key press of the program and
// turns F1 into a help request for the window the user is working in:
//
//   - a control of the main window (the main view, the menu bar, a drop-down
//     list of the view): the main window gets TemplateDialog::
//     HelpMessageType() and opens its topic; the key goes no further;
//   - a dialog of ours (a TemplateDialog that is a window of its own,
//     such as the properties dialog or the About box), or a drop-down list
//     of one: the dialog gets the same event and opens its own topic; the
//     key goes no further;
//   - an open menu that belongs to the main window: the main window gets the
//     event, and the key goes on to the menu as well;
//   - any other window (a file chooser, a font chooser, a message box, the
//     help window): nothing; the key goes on untouched.
//
// The help requests are posted, never handled inside the filter, so the
// widget that saw the key has finished with it before any help window opens.
#ifndef LOM_UI_HELPKEYFILTER_H
#define LOM_UI_HELPKEYFILTER_H

#include <QObject>
#include <QPointer>

class QWidget;

namespace lom {

class HelpKeyFilter : public QObject {
  Q_OBJECT

 public:
  // The main window answers help requests for itself and its menus; it is
  // not owned and may go away first.
  explicit HelpKeyFilter(QWidget* mainWindow, QObject* parent = nullptr);
  ~HelpKeyFilter() override;

  // Starts and stops watching the application's key presses; each may be
  // called when it has nothing to do.
  void Install();
  void Remove();
  bool Installed() const { return installed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The window F1 counts as pressed in: a drop-down list counts as the
  // window it drops from. Menus are not followed.
  static QWidget* OwningWindow(QWidget* widget);
  bool IsMenuOfMainWindow(QWidget* window) const;

  QPointer<QWidget> mainWindow_;
  bool installed_ = false;
};

}  // namespace lom

#endif
