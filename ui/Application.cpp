// The program's start-up and end (see Application.h).
#include "ui/Application.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSessionManager>
#include <algorithm>

#include "platform/DesktopLookupRoutes.h"
#include "platform/HelpWindow.h"
#include "platform/QtClipboard.h"
#include "platform/QtMessageBoxes.h"
#include "services/AppServices.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsLocation.h"
#include "ui/MainWindow.h"
#include "ui/ProgramIcon.h"
#include "ui/SearchView.h"

namespace lom {
namespace {

constexpr char kHelpFileName[] = "lom.hlp";

// A placement stored on a larger screen, or written by hand, may not fit the
// screen the frame opens on: the frame shrinks to that screen and moves onto
// it whole, so that the menu, Start and the buttons can always be reached.
// The placement written at the close is then the one that fitted.
Placement KeepOnScreen(Placement placement) {
  const QScreen* screen = QGuiApplication::screenAt(QPoint(placement.x, placement.y));
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return placement;
  const QRect area = screen->availableGeometry();
  placement.width = std::min(placement.width, area.width());
  placement.height = std::min(placement.height, area.height());
  placement.x = std::clamp(placement.x, area.left(), area.left() + area.width() - placement.width);
  placement.y = std::clamp(placement.y, area.top(), area.top() + area.height() - placement.height);
  return placement;
}

}  // namespace

struct Application::ProgramDesktop {
  QtMessageBoxes messages;
  QtClipboard clipboard;
  HelpWindow help;
  DesktopLookupRoutes lookup;
};

Application::Application() : Application(ExecutableDirectory(), std::make_unique<ProgramDesktop>()) {}

Application::Application(std::string programDirectory, std::unique_ptr<ProgramDesktop> desktop)
    : Application(std::move(programDirectory),
                  DesktopServices{desktop->messages, desktop->clipboard, desktop->help, desktop->lookup}) {
  programDesktop_ = std::move(desktop);
}

Application::Application(std::string programDirectory, const DesktopServices& desktop)
    : programDirectory_(std::move(programDirectory)),
      profilePath_(LocateSettingsFile(programDirectory_, ProcessSettingsEnvironment())),
      helpPath_(programDirectory_ + kHelpFileName),
      defaultDictionaryPath_(programDirectory_ + keys::kDefaultDictionaryName),
      desktop_(desktop) {
  // Every window of the program carries its icon, those of the desktop layer
  // (help, message boxes) included, which cannot reach the icon themselves.
  QApplication::setWindowIcon(ProgramIcon());
}

Application::~Application() {
  frame_.reset();
  view_ = nullptr;
  services_.reset();
}

std::string Application::ExecutableDirectory() {
  // The executable's own path, never the working directory: the program is
  // started from menus and launchers in whatever directory they choose.
  return QFile::encodeName(QCoreApplication::applicationDirPath() + QLatin1Char('/')).toStdString();
}

int Application::Run() {
  BuildWindows();
  ShowWindows();
  return RunEventLoop();
}

void Application::BuildWindows() {
  services_ = std::make_unique<AppServices>(helpPath_, profilePath_, programDirectory_, desktop_);
  // Until the frame takes it as its central widget, nothing owns the view;
  // nothing between here and there can fail.
  view_ = new SearchView(*services_, profilePath_, defaultDictionaryPath_);
  const Placement placement = services_->ReadSettings(view_);
  bool usable = false;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect desktop = screen->geometry();
    usable = PlacementIsUsable(placement, desktop.width(), desktop.height());
  }
  frame_ = std::make_unique<MainWindow>(*services_, view_);
  placed_ = usable;
  if (usable) frame_->SetPlacement(KeepOnScreen(placement));
  QObject::connect(frame_.get(), &MainWindow::Closed, [this] { FrameClosed(); });

#if QT_CONFIG(sessionmanager)
  // Ending the session closes the frame as the close box does; while a
  // search runs the frame refuses, and so does the program.
  QObject::connect(qApp, &QGuiApplication::commitDataRequest, frame_.get(), [this](QSessionManager& manager) {
    if (frame_->isVisible() && !frame_->close()) manager.cancel();
  });
#endif
}

void Application::ShowWindows() {
  view_->Create();
  if (!placed_) frame_->PlaceByDefault();
  frame_->show();
  view_->Show();
  services_->ShowSettingsWarning();
}

int Application::RunEventLoop() {
  // The program ends when the frame closes, even with the help window still
  // open: that window is the program's, not a program of its own.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  if (!frame_->isVisible()) return 0;
  looping_ = true;
  const int exitCode = QApplication::exec();
  looping_ = false;
  return exitCode;
}

void Application::FrameClosed() {
  // Closing the frame outside the event loop (a test that never runs it)
  // must not leave a quit waiting for the next loop.
  if (looping_) QCoreApplication::quit();
}

}  // namespace lom
