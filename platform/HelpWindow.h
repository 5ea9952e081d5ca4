// The program's help viewer: a window of its own that shows the HTML help
// file in a QTextBrowser with Back, Forward and Contents buttons. One window
// serves every request; each request brings it forward at the topic asked
// for. It opens beside the window it was asked from, where the screen has
// room, and draws the help in the colours of the desktop's palette.
#ifndef LOM_PLATFORM_HELPWINDOW_H
#define LOM_PLATFORM_HELPWINDOW_H

#include <QRect>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "services/DesktopServices.h"

class QPushButton;
class QTextBrowser;

namespace lom {

class HelpWindow : public QWidget, public HelpViewer {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Context opens the anchor "topic-<data>", or the contents when the file
  // has no such topic; Contents opens "contents"; HelpOnHelp "using-help".
  // False, with nothing shown, when the file cannot be read.
  bool Show(const OwnerWindow* owner, const std::string& helpFile, HelpCommand command, int topic) override;

  // What the window shows, for tests: the anchor it was last sent to (by a
  // request, a link, Back or Forward) and its browser.
  QString currentAnchor() const;
  QTextBrowser* browser() const { return browser_; }

  // Where a help window whose frame is `help` large goes for a main window
  // whose frame is `main`, on a screen whose free area is `area`: beside the
  // main window on the side with room (narrowed to it, down to a readable
  // width), else against the screen's edge on the roomier side; always whole
  // on the screen, level with the main window's top where it fits.
  static QRect PlaceBeside(const QRect& main, QSize help, const QRect& area);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void OpenAnchor(const QString& anchor);
  // Moves the window beside its owner's window, or to the middle of the
  // screen without one.
  void Place(const OwnerWindow* owner);
  // The table heads and examples are shaded from the palette.
  void FollowPalette();

  QTextBrowser* browser_;
  QPushButton* back_;
  QPushButton* forward_;
  QPushButton* contents_;
  // The help file shown, without a fragment; empty before the first request.
  QUrl file_;
  QString shownText_;
};

}  // namespace lom

#endif
