// The application services (see AppServices.h).
#include "services/AppServices.h"

#include "dictionary/Windows1252.h"
#include "resources/StringTable.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsUpdate.h"

namespace lom {

// Builds target 1 for a settings file that has none: the bus route to lom-define, and a command
// route naming the program beside this one. The folder is joined to the program name with no
// separator added, and the whole path is wrapped in single quotes.
LookupTarget DefaultLookupTarget(const std::string& programDirectory) {
  // Quoted for the command line's splitting: the folder may hold blanks or
  // quotes. "--" keeps a word that starts with '-' from reading as an option.
  std::string quoted = "'";
  for (const char c : programDirectory + kDefaultLookupProgram) {
    // A quote inside the path closes the quoting, adds an escaped quote and reopens it. For
    // example, /opt/it's/ becomes '/opt/it'\''s/lom-define', which the command line splits back
    // into one argument.
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  quoted += "'";
  LookupTarget target;
  target.busService = kDefaultLookupBusService;
  target.busObject = kDefaultLookupBusObject;
  target.command = quoted + " -- %s";
  return target;
}

// Only the upper bounds of x and y are checked. A window at x = -50 passes, and one at x = 1920 on
// a 1920-wide screen fails because its corner lies just off the screen. A missing size reads as 0
// and is rejected here.
bool PlacementIsUsable(const Placement& placement, int screenWidth, int screenHeight) {
  return placement.width > 0 && placement.height > 0 && placement.x < screenWidth && placement.y < screenHeight;
}

AppServices::AppServices(std::string helpPath, std::string settingsPath, std::string programDirectory,
                         const DesktopServices& desktop)
    : helpPath_(std::move(helpPath)),
      settingsPath_(std::move(settingsPath)),
      programDirectory_(std::move(programDirectory)),
      desktop_(desktop) {}

// The owner view is recorded first, so the boxes shown later have an owner. The warning waits in
// settingsWarning_ until ShowSettingsWarning runs. Position keys missing from the file read as 0.
Placement AppServices::ReadSettings(const OwnerWindow* ownerView) {
  ownerView_ = ownerView;
  const SettingsReader reader(settingsPath_);
  settingsWarning_ = SettingsReadWarning(settingsPath_, reader.Contents());
  Placement placement;
  placement.x = reader.ReadInt(keys::kView, keys::kWindowX, 0);
  placement.y = reader.ReadInt(keys::kView, keys::kWindowY, 0);
  placement.width = reader.ReadInt(keys::kView, keys::kWindowW, 0);
  placement.height = reader.ReadInt(keys::kView, keys::kWindowH, 0);

  // A text replaces a target's field only when the file has one.
  auto readText = [&](const std::string& key, std::string& field) {
    // An empty or missing value leaves the field as it was. So a key such as `Command1=` keeps
    // target 1 empty only because the default was not installed.
    SettingText read = reader.ReadText(keys::kLookup, key, "", keys::kTextCapacity);
    if (read.length > 0) field = read.text;
  };
  // Any key of target 1 in the file, even an empty one, makes it the
  // user's: `Command1=` alone turns the default off.
  bool ownFirstTarget = false;
  for (const char* key :
       {keys::kBusService, keys::kBusObject, keys::kMessageWindow, keys::kMessageCommand, keys::kCommand}) {
    ownFirstTarget = ownFirstTarget || reader.FindValue(keys::kLookup, keys::LookupKey(key, 1)).has_value();
  }
  // Without a program folder, target 1 keeps only what the file gives. The default goes in before
  // the loop, but it is never overwritten, since the file holds no key of target 1.
  if (!ownFirstTarget && !programDirectory_.empty()) targets_[0] = DefaultLookupTarget(programDirectory_);
  for (int i = 0; i < kLookupTargets; ++i) {
    LookupTarget& target = targets_[i];
    readText(keys::LookupKey(keys::kBusService, i + 1), target.busService);
    readText(keys::LookupKey(keys::kBusObject, i + 1), target.busObject);
    readText(keys::LookupKey(keys::kMessageWindow, i + 1), target.messageWindow);
    // This is replaced whatever the file holds, 0 when the key is missing, and 0 turns the window
    // route off.
    target.messageCommand = reader.ReadInt(keys::kLookup, keys::LookupKey(keys::kMessageCommand, i + 1), 0);
    readText(keys::LookupKey(keys::kCommand, i + 1), target.command);
  }
  return placement;
}

SettingsWriteResult AppServices::WritePlacement(const Placement& placement) {
  SettingsUpdate update(settingsPath_);
  update.SetInt(keys::kView, keys::kWindowX, placement.x);
  update.SetInt(keys::kView, keys::kWindowY, placement.y);
  update.SetInt(keys::kView, keys::kWindowW, placement.width);
  update.SetInt(keys::kView, keys::kWindowH, placement.height);
  return update.Write();
}

// The boxes take Windows-1252 text; the path is UTF-8.
void AppServices::ShowSettingsWarning() {
  // The warning is cleared before the box shows, so it is told at most once per ReadSettings.
  if (settingsWarning_.empty()) return;
  const std::string text = Utf8ToWindows1252Lossy(settingsWarning_) + ".";
  settingsWarning_.clear();
  desktop_.messages.Show(ownerView_, text, kSettingsCaption, MessageIcon::Exclamation);
}

void AppServices::ReportUnsavedSettings(const SettingsWriteResult& result) {
  // A successful write says nothing; a failure names the settings path, converted with the rest of
  // the text.
  if (result.Ok()) return;
  const std::string text =
      "The settings could not be saved in " + settingsPath_ + ": " + DescribeWriteFailure(result) + ".";
  desktop_.messages.Show(ownerView_, Utf8ToWindows1252Lossy(text), kSettingsCaption, MessageIcon::Exclamation);
}

bool AppServices::ShowHelp(HelpCommand command, int data) {
  return desktop_.help.Show(ownerView_, helpPath_, command, data);
}

std::string AppServices::LoadResourceText(int id) const {
  const char* text = ResourceText(id);
  // A string id the table lacks gives a null pointer, which becomes the empty string.
  return text ? text : "";
}

bool AppServices::OpenDictionary(const char* fileName) {
  // A null name is taken as the empty path.
  const std::string path = fileName ? fileName : "";
  // The same file again costs one look at its identity; one rebuilt or
  // replaced since is read afresh.
  if (dictionary_.Loaded() && dictionary_.path == path && dictionary_.dictionary->StillOnDisk()) return true;
  // The previous load is replaced even when this one fails. Its path and result stay for
  // NoDictionaryReason.
  dictionary_ = LoadDictionary(path);
  return dictionary_.Loaded();
}

bool AppServices::CheckDictionary() {
  if (dictionary_.Loaded()) {
    // Forgetting the told reason means that if a later failure has the same reason as before, it
    // is told again.
    toldReason_.clear();
    return true;
  }
  std::string reason = NoDictionaryReason();
  // A repeat of the reason already told stays silent. A different file or a different result shows
  // a new box.
  if (reason != toldReason_) {
    toldReason_ = reason;
    desktop_.messages.Show(ownerView_, std::string(kNoDictionaryText) + "\n\n" + reason + ".", kNoDictionaryCaption,
                           MessageIcon::Exclamation);
  }
  return false;
}

std::string AppServices::NoDictionaryReason() const {
  // The same words lom-find uses; a file name is UTF-8, the texts shown are
  // Windows-1252.
  const std::string& path = dictionary_.path;
  // With no path, the name is left out: "Cannot load the dictionary: <reason>".
  const std::string file = path.empty() ? std::string() : " " + Utf8ToWindows1252Lossy(path);
  return "Cannot load the dictionary" + file + ": " + DescribeLoadResult(dictionary_.result);
}

void AppServices::LookupWord(std::string_view word) {
  bool reached = false;
  // Without an owner view the requester id is 0.
  const std::uint32_t requester = ownerView_ ? ownerView_->NativeWindowId() : 0;
  for (const LookupTarget& target : targets_) {
    bool running = false;
    // The bus route counts only when both its fields are set and the program answered true.
    if (!target.busService.empty() && !target.busObject.empty() &&
        desktop_.lookup.SendToService(target.busService, target.busObject, word)) {
      running = true;
    }
    if (!target.messageWindow.empty() && target.messageCommand != 0) {
      if (const std::uint32_t window = desktop_.lookup.FindWindow(target.messageWindow)) {
        // SendCommand carries only the command number and the requester id, so the word travels on
        // the clipboard and must be set first.
        CopyToClipboard(word);
        desktop_.lookup.SendCommand(window, target.messageCommand, requester);
        running = true;
      }
    }
    // The command route runs only when neither the bus nor the window route reached this target's
    // program.
    if (!running && !target.command.empty() && desktop_.lookup.StartCommand(target.command, word)) running = true;
    // One target reached anywhere is enough to avoid the failure box.
    reached = reached || running;
  }
  if (!reached) {
    desktop_.messages.Show(ownerView_, kLookupFailureText, kLookupFailureCaption, MessageIcon::Information);
  }
}

void AppServices::CopyToClipboard(std::string_view text) { desktop_.clipboard.SetText(ownerView_, text); }

}  // namespace lom
