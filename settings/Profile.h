// The six operations through which the program reads and writes its
// settings in lom.ini: text, integers and font settings, each addressed by the
// profile's path, a section and a key. Every call reads the file afresh, and
// every write replaces it atomically (see ProfileFile.h). A missing or
// unreadable file reads as absent keys everywhere; nothing ever shows a
// message.
#ifndef LOM_SETTINGS_PROFILE_H
#define LOM_SETTINGS_PROFILE_H

#include <cstddef>
#include <string>
#include <string_view>

#include "settings/FontSetting.h"

namespace lom {

// The capacity with which font lines are read: at most 254 characters.
inline constexpr std::size_t kFontLineCapacity = 255;

struct ProfileText {
  std::string text;
  std::size_t length = 0;  // of text; callers keep their previous value when it is 0
};

// The key's value, or `defaultText` when the key is absent; either is cut to
// capacity - 1 characters (a capacity of 0 gives nothing at all).
ProfileText ProfileReadText(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view defaultText, std::size_t capacity);

// Writes the key, creating the file, the section or the key as needed. False
// when a name is refused or the file cannot be written; the old file is then
// unchanged.
bool ProfileWriteText(const std::string& file, std::string_view section, std::string_view key, std::string_view text);

// The value read as a decimal integer (an optional sign, then digits up to
// the first non-digit, clamped to the int range); a value without digits
// reads 0, and an absent key or an empty value gives `defaultValue`.
int ProfileReadInt(const std::string& file, std::string_view section, std::string_view key, int defaultValue);

// Writes the value in decimal.
bool ProfileWriteInt(const std::string& file, std::string_view section, std::string_view key, int value);

// Reads the font line, or `defaultLine` when the key is absent, with
// kFontLineCapacity, and parses it.
FontSetting ProfileReadFont(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view defaultLine);

// Writes the setting as a font line.
bool ProfileWriteFont(const std::string& file, std::string_view section, std::string_view key,
                      const FontSetting& setting);

}  // namespace lom

#endif
