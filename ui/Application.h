// Application: the program as a whole. It finds the program's files
// beside the program itself (and its settings where SettingsLocation.h says),
// builds the application services, the main
// search view and the frame around it in that order, places the frame where
// the profile says, kept on the screen (or, when the stored placement is of
// no use, at the view's default size in the middle of the screen), shows the
// windows and runs the event loop until the frame closes.
// On the way out the frame goes first, taking the view with it, and then the
// services, which forget the current dictionary.
//
// The desktop program uses the real desktop services; tests give their own
// and a program directory of their own, and run the same start-up in-process.
#ifndef LOM_UI_APPLICATION_H
#define LOM_UI_APPLICATION_H

#include <memory>
#include <string>

#include "services/DesktopServices.h"

namespace lom {

class MainWindow;
class SearchView;
class AppServices;

class Application {
 public:
  // The desktop program: its directory is the one its executable is in,
  // and the desktop services are the real ones. Needs the QApplication.
  Application();
  // A program directory ending in '/', and desktop services that must
  // outlive this object.
  Application(std::string programDirectory, const DesktopServices& desktop);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The start-up, the event loop, and the exit code (0).
  int Run();

  // The steps of Run, for tests that act between them.
  // Builds the services, the view and the frame, and places the frame where
  // the profile says, kept on the screen.
  void BuildWindows();
  // Creates the view's controls, places the frame by default if the profile
  // did not, shows the frame and then the view, which puts the focus in the
  // pattern box.
  void ShowWindows();
  // Runs the event loop until the frame has closed.
  int RunEventLoop();

  // The directory of the running executable, with a final '/'.
  static std::string ExecutableDirectory();

  const std::string& ProgramDirectory() const { return programDirectory_; }
  const std::string& SettingsPath() const { return profilePath_; }
  const std::string& HelpPath() const { return helpPath_; }
  const std::string& DefaultDictionaryPath() const { return defaultDictionaryPath_; }

  // Null before BuildWindows.
  AppServices* Services() const { return services_.get(); }
  SearchView* View() const { return view_; }
  MainWindow* Frame() const { return frame_.get(); }

 private:
  struct ProgramDesktop;

  Application(std::string programDirectory, std::unique_ptr<ProgramDesktop> desktop);
  void FrameClosed();

  std::string programDirectory_;
  std::string profilePath_;
  std::string helpPath_;
  std::string defaultDictionaryPath_;
  // The real desktop services of the desktop program, which desktop_ then
  // refers to; null in tests.
  std::unique_ptr<ProgramDesktop> programDesktop_;
  DesktopServices desktop_;

  std::unique_ptr<AppServices> services_;
  SearchView* view_ = nullptr;  // owned by the frame, as its central widget
  std::unique_ptr<MainWindow> frame_;
  bool looping_ = false;
  bool placed_ = false;  // the profile's placement was used
};

}  // namespace lom

#endif
