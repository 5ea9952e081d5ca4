// What the program needs from the desktop it runs on: modal message boxes,
// the clipboard, the help viewer and the routes that hand a word to another
// program, as interfaces in plain C++, so that the code that uses them stays
// free of Qt. The application services (services/AppServices) reach the
// desktop through nothing else; the copying of matches (search/) takes the
// clipboard, and the printer (platform/QtPrinter) the message boxes.
//
// platform/ implements them on Qt, D-Bus and X11 (QtMessageBoxes,
// QtClipboard, HelpWindow, DesktopLookupRoutes), and the main view (ui/) is
// the OwnerWindow. Tests put fakes in their place (tests/services/FakeDesktop),
// so no test ever blocks on a box.
#ifndef LOM_SERVICES_DESKTOPSERVICES_H
#define LOM_SERVICES_DESKTOPSERVICES_H

#include <cstdint>
#include <string>
#include <string_view>

namespace lom {

// A window of the program that owns message boxes and help, and that lookup
// commands name as the one asking.
class OwnerWindow {
 public:
  virtual ~OwnerWindow() = default;
  // The window's X11 id, 0 when it has none (another display server, or none).
  virtual std::uint32_t NativeWindowId() const = 0;
};

enum class MessageIcon { Information, Exclamation };

// A modal box with one OK button; returns once the user has closed it.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  virtual void Show(const OwnerWindow* owner, const std::string& text, const std::string& caption,
                    MessageIcon icon) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // Replaces the clipboard's content with Windows-1252 text, as plain text;
  // false when the clipboard could not be set.
  virtual bool SetText(const OwnerWindow* owner, std::string_view windows1252Text) = 0;
};

// What help is asked to show: a topic by its context number, the contents, or
// the page on using help.
enum class HelpCommand { Context, Contents, HelpOnHelp };

class HelpViewer {
 public:
  virtual ~HelpViewer() = default;
  // Opens the help file at a topic (Context, with its context number), at its
  // contents, or at the page on using help; false when it cannot be shown.
  virtual bool Show(const OwnerWindow* owner, const std::string& helpFile, HelpCommand command, int data) = 0;
};

// The three ways a word reaches a dictionary program. Words are Windows-1252
// display texts; the routes convert them for the outside world.
class LookupRoutes {
 public:
  virtual ~LookupRoutes() = default;
  // Calls LookupWord(word) of the interface lom.WordSearch.Lookup on the
  // session bus, at the bus name `service` and the object path "/" + object;
  // true only when the program answers true, having taken the word.
  virtual bool SendToService(const std::string& service, const std::string& object, std::string_view word) = 0;
  // The top-level window whose title is exactly `title`, or 0.
  virtual std::uint32_t FindWindow(const std::string& title) = 0;
  // Sends that window the command number and the asking window's id.
  virtual void SendCommand(std::uint32_t window, int command, std::uint32_t requester) = 0;
  // Starts a program directly, never through a shell: `commandLine` is the
  // program and its arguments, in which %s stands for the word, passed as
  // part of one argument exactly as listed. True when the program started.
  virtual bool StartCommand(const std::string& commandLine, std::string_view word) = 0;
};

struct DesktopServices {
  MessageBoxes& messages;
  Clipboard& clipboard;
  HelpViewer& help;
  LookupRoutes& lookup;
};

}  // namespace lom

#endif
