// lom.ini, the settings file that holds every setting, as it is changed: an
// INI file of bracketed section names, each followed by `key=value` lines
// (SettingsSyntax.h gives the rules). It is rewritten so that the Windows
// private-profile functions read it back as this program does, because the
// same file has always been written by hand and by other programs as well as
// by this one.
//
// Writing changes one line, or adds one or two, and keeps every other byte:
// comments, unknown lines, the line ending and a UTF-8 byte order mark.
// Values are bytes and are never converted.
#ifndef LOM_SETTINGS_SETTINGSFILE_H
#define LOM_SETTINGS_SETTINGSFILE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "settings/SettingsSyntax.h"

namespace lom {

// A settings file in memory. Each operation reads through the whole file,
// which is no larger than kSettingsSizeLimit (SettingsStorage.h).
class SettingsFile {
 public:
  // An empty file, which is also what a missing file reads as.
  SettingsFile() = default;
  // The file with these bytes.
  explicit SettingsFile(std::string_view bytes) : bytes_(bytes) {}

  // The value of the key in the first section of that name, trimmed and
  // unquoted; nothing when the key is absent or a name is not valid.
  std::optional<std::string> FindValue(std::string_view section, std::string_view key) const;

  // Sets the key: replaces the value of the first matching key in place, adds
  // the key after the section's last key, or adds the section at the end.
  // False, with nothing changed, when a name is refused (CleanName).
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);

  // The whole file as it is to be written.
  const std::string& Bytes() const { return bytes_; }

 private:
  // Where a key is, or where it would go.
  struct KeyPlace {
    bool sectionFound = false;
    std::optional<SettingsLine> key;  // the first key of that name in the section
    SettingsLine lastKey;             // the section's last key, or its header
  };

  std::string_view Body() const { return SettingsBody(bytes_); }
  std::size_t BodyStart() const { return bytes_.size() - Body().size(); }
  KeyPlace FindKey(std::string_view section, std::string_view key) const;
  // Inserts a line after `after` (which is empty for the start of an empty file).
  void InsertLineAfter(const std::optional<SettingsLine>& after, const std::string& text, std::string_view ending);
  std::optional<SettingsLine> LastLine() const;

  std::string bytes_;
};

}  // namespace lom

#endif
