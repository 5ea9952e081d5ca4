// The settings operations: reading through a SettingsReader, writing through a
// SettingsFile that is read once and written back when something changed.
#include "settings/SettingsUpdate.h"

#include "files/FileUpdateLock.h"
#include "settings/SettingsFile.h"

namespace lom {

void SettingsUpdate::SetText(std::string_view section, std::string_view key, std::string_view text) {
  changes_.push_back({std::string(section), std::string(key), std::string(text)});
}

void SettingsUpdate::SetInt(std::string_view section, std::string_view key, int value) {
  SetText(section, key, std::to_string(value));
}

void SettingsUpdate::SetFont(std::string_view section, std::string_view key, const FontSetting& setting) {
  SetText(section, key, FormatFontLine(setting));
}

SettingsWriteResult SettingsUpdate::Write() const {
  // From the read to the replace, so that what another program saved
  // meanwhile is read, kept, and never written over with what it was before.
  const FileUpdateLock lock(file_, lockWait_);
  if (lock.Busy()) return {SettingsWriteError::Busy, 0};
  const SettingsBytes read = ReadSettingsBytes(file_);
  switch (read.status) {
    case SettingsRead::Read:
    case SettingsRead::Missing: break;
    case SettingsRead::NotAFile: return {SettingsWriteError::NotAFile, 0};
    case SettingsRead::TooLarge:
      // Written back, the part that was not read would be lost.
      return {SettingsWriteError::TooLarge, 0};
    case SettingsRead::Failed:
      // A file that exists but cannot be read is not overwritten with the
      // few keys it would be left with.
      return {SettingsWriteError::System, read.error};
  }
  SettingsFile file(read.bytes);
  for (const Change& change : changes_) {
    if (!file.SetValue(change.section, change.key, change.value)) return {SettingsWriteError::BadName, 0};
  }
  if (read.status == SettingsRead::Read && file.Bytes() == read.bytes) return {};
  return WriteSettingsBytes(file_, file.Bytes());
}

SettingText ReadSettingText(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view defaultText, std::size_t capacity) {
  if (capacity == 0) return {};
  return SettingsReader(file).ReadText(section, key, defaultText, capacity);
}

bool WriteSettingText(const std::string& file, std::string_view section, std::string_view key, std::string_view text) {
  SettingsUpdate update(file);
  update.SetText(section, key, text);
  return update.Write().Ok();
}

int ReadSettingInt(const std::string& file, std::string_view section, std::string_view key, int defaultValue) {
  return SettingsReader(file).ReadInt(section, key, defaultValue);
}

bool WriteSettingInt(const std::string& file, std::string_view section, std::string_view key, int value) {
  SettingsUpdate update(file);
  update.SetInt(section, key, value);
  return update.Write().Ok();
}

FontSetting ReadSettingFont(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view defaultLine) {
  return SettingsReader(file).ReadFont(section, key, defaultLine);
}

bool WriteSettingFont(const std::string& file, std::string_view section, std::string_view key,
                      const FontSetting& setting) {
  SettingsUpdate update(file);
  update.SetFont(section, key, setting);
  return update.Write().Ok();
}

}  // namespace lom
