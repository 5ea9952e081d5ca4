// Desktop services that record what the application services ask of them.
#ifndef LOM_TESTS_SERVICES_FAKEDESKTOP_H
#define LOM_TESTS_SERVICES_FAKEDESKTOP_H

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/DesktopServices.h"

namespace lom::test {

// Stands in for the window the services pass along as owner; the tests compare owners by address,
// and its native id is a fixed constant.
struct FakeOwner : OwnerWindow {
  std::uint32_t NativeWindowId() const override { return 0x2a00007; }
};

// Serves as all four desktop interfaces at once. Each request is appended to a public record for
// the tests to inspect, and each answer comes from maps the tests fill in beforehand.
class FakeDesktop : public MessageBoxes, public Clipboard, public HelpViewer, public LookupRoutes {
 public:
  struct Box {
    const OwnerWindow* owner;
    std::string text, caption;
    MessageIcon icon;
  };
  struct Help {
    const OwnerWindow* owner;
    std::string file;
    HelpCommand command;
    int data;
  };

  // The box is recorded before onBox runs, so the callback receives the stored copy and sees every
  // earlier box in the vector.
  void Show(const OwnerWindow* owner, const std::string& text, const std::string& caption, MessageIcon icon) override {
    boxes.push_back({owner, text, caption, icon});
    if (onBox) onBox(boxes.back());
  }
  // Always succeeds and replaces the clipboard, so the record of a later send shows which word was
  // placed there before sending.
  bool SetText(const OwnerWindow*, std::string_view text) override {
    clipboard = text;
    return true;
  }
  bool Show(const OwnerWindow* owner, const std::string& file, HelpCommand command, int data) override {
    helps.push_back({owner, file, command, data});
    return true;
  }
  // Succeeds only when the key "service/object" is present in acceptingServices; only the key's
  // presence counts, not its mapped value.
  bool SendToService(const std::string& service, const std::string& object, std::string_view word) override {
    calls.push_back("service " + service + "/" + object + " " + std::string(word));
    return acceptingServices.count(service + "/" + object) > 0;
  }
  // Matches the title exactly and returns 0 when nothing matches, so a window titled "Dictionary
  // Pro" is not found under "Dictionary".
  std::uint32_t FindWindow(const std::string& title) override {
    calls.push_back("find " + title);
    auto it = windows.find(title);
    return it == windows.end() ? 0 : it->second;
  }
  // Records the clipboard as it stands at the moment of sending, which shows whether the word was
  // copied before the window was told.
  void SendCommand(std::uint32_t window, int command, std::uint32_t requester) override {
    calls.push_back("send " + std::to_string(window) + " " + std::to_string(command) + " " + std::to_string(requester) +
                    " clipboard=" + clipboard);
  }
  // Records the command line as configured, with its "%s" left in, followed by the word; succeeds
  // only for command lines listed in startable.
  bool StartCommand(const std::string& commandLine, std::string_view word) override {
    calls.push_back("start " + commandLine + " " + std::string(word));
    return startable.count(commandLine) > 0;
  }

  DesktopServices Services() { return {*this, *this, *this, *this}; }

  std::vector<Box> boxes;
  // Called as each box is shown, for tests that look at the windows then.
  std::function<void(const Box&)> onBox;
  std::string clipboard;
  std::vector<Help> helps;
  std::vector<std::string> calls;
  std::map<std::string, bool> acceptingServices;  // "service/object"
  std::map<std::string, std::uint32_t> windows;
  std::map<std::string, bool> startable;
};

}  // namespace lom::test

#endif
