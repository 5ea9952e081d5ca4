// The profile operations: reading through a ProfileReader, writing through a
// ProfileFile that is read once and written back when something changed.
#include "settings/Profile.h"

#include "settings/ProfileFile.h"

namespace lom {

void ProfileUpdate::SetText(std::string_view section, std::string_view key, std::string_view text) {
  // Changes are only queued and the file is untouched until Write. They are applied in order, so a
  // later change to the same key wins.
  changes_.push_back({std::string(section), std::string(key), std::string(text)});
}

void ProfileUpdate::SetInt(std::string_view section, std::string_view key, int value) {
  SetText(section, key, std::to_string(value));
}

void ProfileUpdate::SetFont(std::string_view section, std::string_view key, const FontSetting& setting) {
  SetText(section, key, FormatFontLine(setting));
}

ProfileWriteResult ProfileUpdate::Write() const {
  const ProfileBytes read = ReadProfileBytes(file_);
  switch (read.status) {
    case ProfileRead::Read:
    case ProfileRead::Missing:
      break;
    case ProfileRead::NotAFile:
      return {ProfileWriteError::NotAFile, 0};
    case ProfileRead::TooLarge:
      // Written back, the part that was not read would be lost.
      return {ProfileWriteError::TooLarge, 0};
    case ProfileRead::Failed:
      // A file that exists but cannot be read is not overwritten with the
      // few keys it would be left with.
      return {ProfileWriteError::System, read.error};
  }
  ProfileFile profile(read.bytes);
  for (const Change& change : changes_) {
    // A refused name returns before anything is written, so the file stays as it was even when
    // earlier changes were valid.
    if (!profile.SetValue(change.section, change.key, change.value)) return {ProfileWriteError::BadName, 0};
  }
  // An existing file whose bytes did not change is not rewritten. A missing file is always
  // written, which creates it even if it is empty.
  if (read.status == ProfileRead::Read && profile.Bytes() == read.bytes) return {};
  return WriteProfileBytes(file_, profile.Bytes());
}

ProfileText ProfileReadText(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view defaultText, std::size_t capacity) {
  // A capacity of 0 returns empty text of length 0 without reading the file.
  if (capacity == 0) return {};
  return ProfileReader(file).ReadText(section, key, defaultText, capacity);
}

bool ProfileWriteText(const std::string& file, std::string_view section, std::string_view key, std::string_view text) {
  ProfileUpdate update(file);
  update.SetText(section, key, text);
  // The write result is reduced to success or failure, and its error detail is dropped.
  return update.Write().Ok();
}

int ProfileReadInt(const std::string& file, std::string_view section, std::string_view key, int defaultValue) {
  return ProfileReader(file).ReadInt(section, key, defaultValue);
}

bool ProfileWriteInt(const std::string& file, std::string_view section, std::string_view key, int value) {
  ProfileUpdate update(file);
  update.SetInt(section, key, value);
  return update.Write().Ok();
}

FontSetting ProfileReadFont(const std::string& file, std::string_view section, std::string_view key,
                            std::string_view defaultLine) {
  return ProfileReader(file).ReadFont(section, key, defaultLine);
}

bool ProfileWriteFont(const std::string& file, std::string_view section, std::string_view key,
                      const FontSetting& setting) {
  ProfileUpdate update(file);
  update.SetFont(section, key, setting);
  return update.Write().Ok();
}

}  // namespace lom
