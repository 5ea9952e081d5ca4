// Finding and changing one key of lom.ini in memory (see SettingsFile.h).
#include "settings/SettingsFile.h"

namespace lom {
namespace {

// The file's own line ending is that of its first line.
std::string_view LineEndingOf(std::string_view body) {
  SettingsLines lines(body);
  SettingsLine first;
  if (lines.Next(first) && !first.ending.empty()) return first.ending;
  return "\n";
}

}  // namespace

SettingsFile::KeyPlace SettingsFile::FindKey(std::string_view section, std::string_view key) const {
  KeyPlace place;
  SettingsLines lines(Body());
  SettingsLine line;
  while (lines.Next(line)) {
    const LineParts parts = SplitLine(line.text);
    if (parts.kind == LineParts::kSection && SameName(parts.name, section)) {
      place.sectionFound = true;
      place.lastKey = line;
      break;
    }
  }
  if (!place.sectionFound) return place;
  while (lines.Next(line)) {
    const LineParts parts = SplitLine(line.text);
    if (parts.kind == LineParts::kSection) break;
    if (parts.kind != LineParts::kKey) continue;
    if (SameName(parts.name, key)) {
      place.key = line;
      break;
    }
    place.lastKey = line;
  }
  return place;
}

std::optional<std::string> SettingsFile::FindValue(std::string_view section, std::string_view key) const {
  const std::optional<std::string_view> sectionName = CleanName(section, false);
  const std::optional<std::string_view> keyName = CleanName(key, true);
  if (!sectionName || !keyName) return std::nullopt;
  const KeyPlace place = FindKey(*sectionName, *keyName);
  if (!place.key) return std::nullopt;
  return std::string(ValueText(SplitLine(place.key->text).value));
}

bool SettingsFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::optional<std::string_view> sectionName = CleanName(section, false);
  const std::optional<std::string_view> keyName = CleanName(key, true);
  if (!sectionName || !keyName) return false;
  const std::string line = std::string(*keyName) + '=' + StoredValue(value);
  const std::string ending(LineEndingOf(Body()));

  const KeyPlace place = FindKey(*sectionName, *keyName);
  if (place.key) {
    // The key keeps the spelling it has in the file; only its line changes.
    const std::string_view name = SplitLine(place.key->text).name;
    bytes_.replace(BodyStart() + place.key->start, place.key->text.size(),
                   std::string(name) + '=' + StoredValue(value));
    return true;
  }
  if (place.sectionFound) {
    InsertLineAfter(place.lastKey, line, ending);
    return true;
  }
  std::optional<SettingsLine> last = LastLine();
  if (last && !IsBlankLine(last->text)) {
    InsertLineAfter(last, {}, ending);
    last = LastLine();
  }
  InsertLineAfter(last, '[' + std::string(*sectionName) + ']', ending);
  InsertLineAfter(LastLine(), line, ending);
  return true;
}

void SettingsFile::InsertLineAfter(const std::optional<SettingsLine>& after, const std::string& text,
                                   std::string_view ending) {
  std::size_t at = BodyStart();
  std::string inserted;
  if (after) {
    at += after->start + after->text.size() + after->ending.size();
    // A last line without a line ending gets one before anything follows it.
    // If it ends in a bare CR, a LF alone would join that CR into a CR LF and
    // take it out of the line's value: it gets a CR LF of its own instead.
    if (after->ending.empty()) inserted = !after->text.empty() && after->text.back() == '\r' ? "\r\n" : ending;
  }
  inserted += text;
  inserted += ending;
  bytes_.insert(at, inserted);
}

std::optional<SettingsLine> SettingsFile::LastLine() const {
  SettingsLines lines(Body());
  SettingsLine line;
  std::optional<SettingsLine> last;
  while (lines.Next(line)) last = line;
  return last;
}

}  // namespace lom
