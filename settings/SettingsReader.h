// The settings of lom.ini as one reading of the file: the file is read and
// split once, and every setting is then looked up in an index of its first
// sections and keys, so that reading all of them costs time and memory in
// proportion to the file's size, whatever the file holds. The program reads
// its settings through one SettingsReader for each use (the view's settings at
// start, the services' settings at start, lom-find's defaults).
//
// Lookups follow the rules of SettingsSyntax.h, exactly as SettingsFile finds a
// key, and give what the Windows private-profile functions would.
#ifndef LOM_SETTINGS_SETTINGSREADER_H
#define LOM_SETTINGS_SETTINGSREADER_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "settings/FontSetting.h"
#include "settings/SettingsStorage.h"

namespace lom {

struct SettingText {
  std::string text;
  std::size_t length = 0;  // of text; callers keep their previous value when it is 0
};

class SettingsReader {
 public:
  // Reads the file at `path` (ReadSettingsBytes).
  explicit SettingsReader(const std::string& path);
  // The settings these bytes hold.
  explicit SettingsReader(SettingsBytes contents);
  // The index points into the bytes held here.
  SettingsReader(const SettingsReader&) = delete;
  SettingsReader& operator=(const SettingsReader&) = delete;

  // How the file was read (a missing or unreadable file holds no keys).
  const SettingsBytes& Contents() const { return contents_; }

  // The value of the key in the first section of that name, trimmed and
  // unquoted, up to a NUL; nothing when the key is absent or a name is not
  // valid (CleanName).
  std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;

  // The key's value, or `defaultText` when the key is absent; either is cut to
  // capacity - 1 characters (a capacity of 0 gives nothing at all).
  SettingText ReadText(std::string_view section, std::string_view key, std::string_view defaultText,
                       std::size_t capacity) const;
  // The value read as a decimal integer (ParseLeadingInt); a value without
  // digits reads 0, and an absent key or an empty value gives `defaultValue`.
  int ReadInt(std::string_view section, std::string_view key, int defaultValue) const;
  // Reads the font line, or `defaultLine` when the key is absent, with
  // kFontLineCapacity, and parses it.
  FontSetting ReadFont(std::string_view section, std::string_view key, std::string_view defaultLine) const;

 private:
  // Names compare and hash without regard to ASCII letter case.
  struct NameHash {
    std::size_t operator()(std::string_view name) const;
  };
  struct NameEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  using Keys = std::unordered_map<std::string_view, std::string_view, NameHash, NameEqual>;  // to quoted values

  void BuildIndex();

  SettingsBytes contents_;
  std::unordered_map<std::string_view, Keys, NameHash, NameEqual> sections_;
};

// The capacity with which font lines are read: at most 254 characters.
inline constexpr std::size_t kFontLineCapacity = 255;

}  // namespace lom

#endif
