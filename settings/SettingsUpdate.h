// The operations through which the program reads and writes its settings in
// lom.ini: text, integers and font settings, each addressed by the settings file's
// path, a section and a key.
//
// The six single-setting operations each read the file afresh. The program
// itself reads a whole group of settings through one SettingsReader, and
// writes a group through one SettingsUpdate, which reads the file once and
// replaces it once (atomically: see SettingsStorage.h), so that a group is
// saved whole or not at all. A missing or unreadable file reads as absent
// keys everywhere.
//
// Several programs may save settings to the same file at once (two windows,
// each keeping its placement, its dictionary or its defaults): each update
// holds the file's update lock from its read to its replace, and changes only
// its own keys in what it read, so every program's changes are kept.
#ifndef LOM_SETTINGS_SETTINGSUPDATE_H
#define LOM_SETTINGS_SETTINGSUPDATE_H

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "files/FileUpdateLock.h"
#include "settings/FontSetting.h"
#include "settings/SettingsReader.h"
#include "settings/SettingsStorage.h"

namespace lom {

// Changes to a settings file, written together.
class SettingsUpdate {
 public:
  // `lockWait` is how long the write waits for another program's update of
  // the file to end.
  explicit SettingsUpdate(std::string file, std::chrono::milliseconds lockWait = FileUpdateLock::kDefaultWait)
      : file_(std::move(file)), lockWait_(lockWait) {}

  void SetText(std::string_view section, std::string_view key, std::string_view text);
  // In decimal.
  void SetInt(std::string_view section, std::string_view key, int value);
  // As a font line.
  void SetFont(std::string_view section, std::string_view key, const FontSetting& setting);

  // Takes the file's update lock, reads the file, makes every change in turn,
  // as that many single writes would, and replaces the file when that changed
  // it. A name that is refused (CleanName), a file that cannot be read whole,
  // a lock another program keeps (Busy) and a failed write all leave the file
  // as it was.
  SettingsWriteResult Write() const;

  const std::string& File() const { return file_; }

 private:
  struct Change {
    std::string section, key, value;
  };
  std::string file_;
  std::chrono::milliseconds lockWait_;
  std::vector<Change> changes_;
};

// The key's value, or `defaultText` when the key is absent (SettingsReader::ReadText).
SettingText ReadSettingText(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view defaultText, std::size_t capacity);

// Writes the key, creating the file, the section or the key as needed. False
// when a name is refused or the file cannot be written; the old file is then
// unchanged.
bool WriteSettingText(const std::string& file, std::string_view section, std::string_view key, std::string_view text);

// The value as an integer, or `defaultValue` (SettingsReader::ReadInt).
int ReadSettingInt(const std::string& file, std::string_view section, std::string_view key, int defaultValue);

// Writes the value in decimal.
bool WriteSettingInt(const std::string& file, std::string_view section, std::string_view key, int value);

// The font setting, or that of `defaultLine` (SettingsReader::ReadFont).
FontSetting ReadSettingFont(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view defaultLine);

// Writes the setting as a font line.
bool WriteSettingFont(const std::string& file, std::string_view section, std::string_view key,
                      const FontSetting& setting);

}  // namespace lom

#endif
