// One reading of lom.ini and its index (see SettingsReader.h).
#include "settings/SettingsReader.h"

#include "settings/SettingsSyntax.h"

namespace lom {

// Only A to Z are folded, so two names that differ just in ASCII case hash alike, as they must for
// NameEqual to find them in the same bucket.
std::size_t SettingsReader::NameHash::operator()(std::string_view name) const {
  // FNV-1a over the lower-case bytes.
  std::size_t hash = 14695981039346656037ull;
  for (char c : name) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    // The cast keeps a byte above 127 from sign-extending into the hash's high bits.
    hash = (hash ^ static_cast<unsigned char>(lower)) * 1099511628211ull;
  }
  return hash;
}

bool SettingsReader::NameEqual::operator()(std::string_view a, std::string_view b) const { return SameName(a, b); }

SettingsReader::SettingsReader(const std::string& path) : SettingsReader(ReadSettingsBytes(path)) {}

// BuildIndex keeps string_views into contents_.bytes, so the bytes are moved in first and never
// copied afterwards, which is why copying is deleted.
SettingsReader::SettingsReader(SettingsBytes contents) : contents_(std::move(contents)) { BuildIndex(); }

void SettingsReader::BuildIndex() {
  SettingsLines lines(SettingsBody(contents_.bytes));
  SettingsLine line;
  // The keys of the section being read; none before the first section and in
  // a section whose name came before, since only the first one counts.
  Keys* keys = nullptr;
  while (lines.Next(line)) {
    const LineParts parts = SplitLine(line.text);
    if (parts.kind == LineParts::kSection) {
      // try_emplace inserts only at a section name's first header; for "[A] x=1 [A] x=2", the
      // second [A] sets keys to null, so x reads 1.
      const auto [section, isNew] = sections_.try_emplace(parts.name);
      keys = isNew ? &section->second : nullptr;
    } else if (parts.kind == LineParts::kKey && keys != nullptr) {
      keys->try_emplace(parts.name, parts.value);  // the first of duplicate keys counts
    }
  }
}

std::optional<std::string_view> SettingsReader::FindValue(std::string_view section, std::string_view key) const {
  const std::optional<std::string_view> sectionName = CleanName(section, false);
  const std::optional<std::string_view> keyName = CleanName(key, true);
  if (!sectionName || !keyName) return std::nullopt;
  const auto keys = sections_.find(*sectionName);
  if (keys == sections_.end()) return std::nullopt;
  const auto value = keys->second.find(*keyName);
  if (value == keys->second.end()) return std::nullopt;
  return ValueText(value->second);
}

SettingText SettingsReader::ReadText(std::string_view section, std::string_view key, std::string_view defaultText,
                                     std::size_t capacity) const {
  // Without this, capacity - 1 would wrap to the largest size and nothing would be cut.
  if (capacity == 0) return {};
  const std::optional<std::string_view> value = FindValue(section, key);
  // A default holding a NUL is cut there, as a C string would be: "ab\0c" gives "ab".
  std::string_view text = value ? *value : defaultText.substr(0, defaultText.find('\0'));
  // With kTextCapacity (1023), a 2000-character value keeps its first 1022 characters.
  text = text.substr(0, capacity - 1);
  return {std::string(text), text.size()};
}

int SettingsReader::ReadInt(std::string_view section, std::string_view key, int defaultValue) const {
  const std::optional<std::string_view> value = FindValue(section, key);
  // An empty value falls back to the default, while "abc" still reaches ParseLeadingInt and reads
  // 0.
  if (!value || value->empty()) return defaultValue;
  return ParseLeadingInt(*value);
}

FontSetting SettingsReader::ReadFont(std::string_view section, std::string_view key,
                                     std::string_view defaultLine) const {
  return ParseFontLine(ReadText(section, key, defaultLine, kFontLineCapacity).text);
}

}  // namespace lom
