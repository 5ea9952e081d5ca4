// AppServices: the application services, the one object the windows share
// for everything application-wide: the paths of the help and settings files,
// help requests, texts from the string table, the dictionary the windows use
// (opening and checking it, with the message the user sees when there is
// none), the frame's placement in the settings file, and the four lookup
// targets with the dictionary lookup that uses them.
//
// It reaches the desktop only through DesktopServices, so it is plain C++ and
// its tests replace every box, the clipboard, help and the lookup routes.
#ifndef LOM_SERVICES_APPSERVICES_H
#define LOM_SERVICES_APPSERVICES_H

#include <string>
#include <string_view>

#include "dictionary/Dictionary.h"
#include "services/DesktopServices.h"
#include "settings/SettingsStorage.h"

namespace lom {

// Message texts are sentences without line breaks of their own: the message
// box wraps them to its width.
inline constexpr const char kNoDictionaryText[] =
    "The current dictionary is invalid: use File/Setup... to open the LOM Properties dialog, then select a new "
    "dictionary.";
inline constexpr const char kNoDictionaryCaption[] = "No Dictionary Available";
inline constexpr const char kLookupFailureText[] =
    "No supported dictionary is running. Please start the dictionary you wish to use, then try the command again.";
inline constexpr const char kLookupFailureCaption[] = "Dictionary Lookup Failure";
inline constexpr const char kSettingsCaption[] = "LOM Settings";

// The frame's position and outer size, in pixels.
struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A stored placement is used only when it has a size and its top left corner
// lies on the screen; negative x and y are allowed.
bool PlacementIsUsable(const Placement& placement, int screenWidth, int screenHeight);

// One dictionary program the lookup can reach, by any of its configured routes.
struct LookupTarget {
  std::string busService;     // session bus route: the bus name, and the object
  std::string busObject;      // at "/" + busObject that serves the lookup interface
  std::string messageWindow;  // window route, with a command number other than 0
  int messageCommand = 0;
  std::string command;  // command route: a program and its arguments, %s for the word
};

// Target 1 of a settings file that names none of its keys: lom-define, the
// definition window that comes with the program, reached on the session bus
// while it runs and started from beside the program when it does not.
inline constexpr char kDefaultLookupBusService[] = "io.github.lom.Define";
inline constexpr char kDefaultLookupBusObject[] = "Define";
inline constexpr char kDefaultLookupProgram[] = "lom-define";
LookupTarget DefaultLookupTarget(const std::string& programDirectory);

class AppServices {
 public:
  static constexpr int kLookupTargets = 4;

  // The desktop's services are held by reference; they must outlive this object.
  AppServices(std::string helpPath, std::string settingsPath, std::string programDirectory,
              const DesktopServices& desktop);
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  const std::string& HelpPath() const { return helpPath_; }
  const std::string& SettingsPath() const { return settingsPath_; }
  const std::string& ProgramDirectory() const { return programDirectory_; }

  // Records the main view, whose window owns help and message boxes and is
  // named in lookups; reads the lookup targets; returns the stored placement.
  Placement ReadSettings(const OwnerWindow* ownerView);
  // Nothing tells the user when this fails: it happens at every close, and
  // the file's state was told at start (ShowSettingsWarning).
  SettingsWriteResult WritePlacement(const Placement& placement);
  // Tells the user, once the main window shows, when ReadSettings found the
  // settings file not to be a file it can read whole.
  void ShowSettingsWarning();
  // Tells the user that settings the user asked to save were not saved, and why.
  void ReportUnsavedSettings(const SettingsWriteResult& result);

  bool ShowHelpTopic(int context) { return ShowHelp(HelpCommand::Context, context); }
  bool ShowHelp(HelpCommand command, int data);
  // The text of a string id, empty when the table has none.
  std::string LoadResourceText(int id) const;

  // Opens the dictionary the windows use from now on; false when it cannot
  // be loaded, and then none is open.
  bool OpenDictionary(const char* fileName);
  // The open dictionary, null when none is.
  const std::shared_ptr<const Dictionary>& OpenedDictionary() const { return dictionary_.dictionary; }
  bool DictionaryOpen() const { return dictionary_.Loaded(); }
  // The name given to the last OpenDictionary.
  const std::string& DictionaryPath() const { return dictionary_.path; }
  // True when a dictionary is loaded. Otherwise tells the user which file
  // failed and why, once for each file and reason: the pattern is compiled at
  // every keystroke, and the same box at each would stop all typing.
  bool CheckDictionary();
  // Which file failed to load and why (Windows-1252), while none is loaded.
  std::string NoDictionaryReason() const;

  // Hands a word (Windows-1252, as listed) to every configured target: to its
  // bus and window routes, and to its command route only when neither of
  // those reached its program, so that a program already showing the word is
  // not started a second time. Tells the user when no target was reached.
  void LookupWord(std::string_view word);
  void CopyToClipboard(std::string_view text);

  const LookupTarget& Target(int index) const { return targets_[index]; }
  const DesktopServices& Desktop() const { return desktop_; }
  const OwnerWindow* OwnerView() const { return ownerView_; }

 private:
  std::string helpPath_;
  std::string settingsPath_;
  std::string programDirectory_;
  const OwnerWindow* ownerView_ = nullptr;
  std::string settingsWarning_;  // from ReadSettings, until shown
  DictionaryLoad dictionary_;
  // The reason last told by CheckDictionary; empty once a dictionary loads.
  std::string toldReason_;
  LookupTarget targets_[kLookupTargets];
  DesktopServices desktop_;
};

}  // namespace lom

#endif
