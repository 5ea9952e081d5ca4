// The profile operations: each reads lom.ini, looks up or changes one key,
// and writes the file back when something changed.
#include "settings/Profile.h"

#include <optional>

#include "settings/ProfileFile.h"

namespace lom {
namespace {

std::optional<std::string> ReadValue(const std::string& file, std::string_view section, std::string_view key) {
  std::string bytes;
  ReadProfileBytes(file, bytes);  // a file that cannot be read holds no keys
  return ProfileFile(bytes).FindValue(section, key);
}

}  // namespace

ProfileText ProfileReadText(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view defaultText, std::size_t capacity) {
  if (capacity == 0) return {};
  const std::optional<std::string> value = ReadValue(file, section, key);
  std::string text = value ? *value : std::string(defaultText.substr(0, defaultText.find('\0')));
  if (text.size() > capacity - 1) text.resize(capacity - 1);
  const std::size_t length = text.size();
  return {std::move(text), length};
}

bool ProfileWriteText(const std::string& file, std::string_view section, std::string_view key, std::string_view text) {
  std::string bytes;
  // A file that exists but cannot be read is not overwritten with the one
  // key it would be left with.
  const ProfileRead read = ReadProfileBytes(file, bytes);
  if (read == ProfileRead::Failed) return false;
  ProfileFile profile(bytes);
  if (!profile.SetValue(section, key, text)) return false;
  const std::string changed = profile.Bytes();
  if (read == ProfileRead::Read && changed == bytes) return true;
  return WriteProfileBytes(file, changed);
}

int ProfileReadInt(const std::string& file, std::string_view section, std::string_view key, int defaultValue) {
  const std::optional<std::string> value = ReadValue(file, section, key);
  if (!value || value->empty()) return defaultValue;
  return ParseLeadingInt(*value);
}

bool ProfileWriteInt(const std::string& file, std::string_view section, std::string_view key, int value) {
  return ProfileWriteText(file, section, key, std::to_string(value));
}

FontSetting ProfileReadFont(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view defaultLine) {
  return ParseFontLine(ProfileReadText(file, section, key, defaultLine, kFontLineCapacity).text);
}

bool ProfileWriteFont(const std::string& file, std::string_view section, std::string_view key,
                      const FontSetting& setting) {
  return ProfileWriteText(file, section, key, FormatFontLine(setting));
}

}  // namespace lom
