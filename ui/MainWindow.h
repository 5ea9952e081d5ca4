// MainWindow: the program's main window. It holds the main search view
// and, under it, a status bar with the view's status line (how many matches,
// or why no search can start); it carries the menu of
// resources/MainMenu and sends its commands to the view and the services,
// answers F1 for itself and its menus (HelpKeyFilter), and decides whether
// it may close: never while a search runs (the search is asked to close the
// view instead, which closes the frame again once it has stopped), and on
// every close it allows it writes its placement into the profile.
//
// File > Dictionary lists the installed dictionaries (InstalledDictionaries)
// by their descriptions each time it opens, so a dictionary added while the
// program runs shows up; the current one is checked, and a click switches to
// another and keeps it in the profile for the next start.
//
// The placement written is the frame's last restored one: the position and
// outer size it last had while neither minimised nor maximised, so a window
// closed maximised opens at its normal size next time.
#ifndef LOM_UI_MAINWINDOW_H
#define LOM_UI_MAINWINDOW_H

#include <QMainWindow>
#include <QRect>
#include <QSize>
#include <map>

#include "services/AppServices.h"
#include "ui/HelpKeyFilter.h"

class QAction;
class QMenu;

namespace lom {

class SearchView;
class StatusLine;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The view becomes the frame's central widget, so Qt deletes it with the
  // frame; the services are not owned. The caller places the frame, with
  // SetPlacement or PlaceByDefault.
  MainWindow(AppServices& services, SearchView* view);
  ~MainWindow() override;

  // The first start's placement: the size that holds the view at its default
  // size, in the middle of the screen. Once the view's controls exist.
  void PlaceByDefault();

  // Puts the frame's top left corner at x, y and makes its outer size
  // width by height. The window frame's margins are known only once the
  // window manager has framed the window, so the size is corrected then.
  void SetPlacement(const Placement& placement);
  // The last restored position and outer size.
  Placement RestoredPlacement() const;

  SearchView* View() const { return view_; }
  StatusLine* Status() const { return statusLine_; }
  // The menu command of a resources/MainMenu id; null for an unknown id.
  QAction* CommandAction(int id) const;
  // Edit > Copy and Edit > Select All.
  QAction* CopyAction() const { return copyAction_; }
  QAction* SelectAllAction() const { return selectAllAction_; }
  // Enables the commands for the view's state; each menu asks before it opens.
  void UpdateCommands();
  // The File > Dictionary submenu; its items are made by FillDictionaryMenu.
  QMenu* DictionaryMenu() const { return dictionaryMenu_; }
  // Lists the installed dictionaries in the submenu, the current one checked.
  void FillDictionaryMenu();

 signals:
  // The frame has allowed a close: the program is ending.
  void Closed();

 protected:
  bool event(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildMenus();
  void BuildEditMenu();
  void ShowTitle(const QString& dictionary);
  void RunCommand(int id);
  void ShowAbout();
  void SwitchDictionary(const std::string& path);
  void TrackRestoredGeometry();
  void FitOuterSize();

  AppServices& services_;
  SearchView* view_;        // the central widget, owned by Qt as the frame's child
  StatusLine* statusLine_;  // owned by Qt, in the frame's status bar
  HelpKeyFilter helpKeys_;
  std::map<int, QAction*> actions_;  // owned by their menus
  QMenu* dictionaryMenu_ = nullptr;  // owned by the File menu
  QAction* copyAction_ = nullptr;    // Edit menu; owned by it
  QAction* selectAllAction_ = nullptr;
  QRect restored_;  // frame geometry, outer size included
  // The outer size SetPlacement asked for, until the frame's margins are
  // known and the client size has been corrected for them; and the client
  // size it set, so that a resize by anyone else cancels the correction.
  QSize pendingOuterSize_;
  QSize placedClientSize_;
};

}  // namespace lom

#endif
