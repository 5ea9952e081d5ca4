// Font settings to and from their font lines.
#include "settings/FontSetting.h"

#include <cstring>
#include <vector>

#include "settings/SettingsSyntax.h"

namespace lom {
namespace {

// The non-empty fields of a line: a run of commas separates just once, as a
// line read field by field with a tokenizer has always been read.
std::vector<std::string_view> SplitFields(std::string_view line) {
  // Empty fields never enter the list. For "1,,2,", the first pass takes "1" and leaves ",2,", the
  // empty field before the next comma is skipped, and then "2" is taken. An empty line gives no
  // fields.
  std::vector<std::string_view> fields;
  while (!line.empty()) {
    const std::size_t comma = line.find(',');
    const std::string_view field = line.substr(0, comma);
    if (!field.empty()) fields.push_back(field);
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  return fields;
}

// Casting to unsigned before masking keeps the two's-complement low byte, so -1 gives 255 and 256
// gives 0.
std::uint8_t LowByte(int value) { return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu); }

std::uint32_t Colour(int red, int green, int blue) {
  // For example, 255,128,0 gives 0x000080FF, with red in the low byte and the top byte always 0.
  return std::uint32_t{LowByte(red)} | std::uint32_t{LowByte(green)} << 8 | std::uint32_t{LowByte(blue)} << 16;
}

}  // namespace

std::string_view FaceName(const FontSetting::LogFont& font) {
  // The search is limited to the first 31 bytes. When none of them is NUL, the name is those 31
  // bytes and byte 31 is ignored.
  const char* end = static_cast<const char*>(std::memchr(font.faceName, '\0', kMaxFaceNameLength));
  return {font.faceName, end ? static_cast<std::size_t>(end - font.faceName) : kMaxFaceNameLength};
}

void SetFaceName(FontSetting::LogFont& font, std::string_view name) {
  // The name is cut at its first NUL and then to 31 characters. Zeroing the array first leaves no
  // bytes from an earlier name, and byte 31 stays NUL.
  name = name.substr(0, name.find('\0')).substr(0, kMaxFaceNameLength);
  std::memset(font.faceName, 0, sizeof font.faceName);
  std::memcpy(font.faceName, name.data(), name.size());
}

FontSetting ParseFontLine(std::string_view line) {
  const std::vector<std::string_view> fields = SplitFields(line);
  // A field past the end of the line reads as 0.
  auto number = [&](std::size_t i) { return i < fields.size() ? ParseLeadingInt(fields[i]) : 0; };

  FontSetting setting;
  setting.colour = Colour(number(0), number(1), number(2));
  FontSetting::LogFont& font = setting.logFont;
  font.height = number(3);
  font.width = number(4);
  font.escapement = number(5);
  font.orientation = number(6);
  font.weight = number(7);
  // Byte fields keep their low 8 bits, so an italic of 300 reads as 44.
  font.italic = LowByte(number(8));
  font.underline = LowByte(number(9));
  font.strikeOut = LowByte(number(10));
  font.charSet = LowByte(number(11));
  font.outPrecision = LowByte(number(12));
  font.clipPrecision = LowByte(number(13));
  font.quality = LowByte(number(14));
  font.pitchAndFamily = LowByte(number(15));
  // Only the 17th field becomes the face name; any later fields are dropped.
  if (fields.size() > 16) SetFaceName(font, fields[16]);
  return setting;
}

std::string FormatFontLine(const FontSetting& setting) {
  const FontSetting::LogFont& font = setting.logFont;
  const int numbers[] = {
      static_cast<int>(setting.colour & 0xFF),
      static_cast<int>(setting.colour >> 8 & 0xFF),
      static_cast<int>(setting.colour >> 16 & 0xFF),
      font.height,
      font.width,
      font.escapement,
      font.orientation,
      font.weight,
      font.italic,
      font.underline,
      font.strikeOut,
      font.charSet,
      font.outPrecision,
      font.clipPrecision,
      font.quality,
      font.pitchAndFamily,
  };
  std::string line;
  for (const int n : numbers) {
    line += std::to_string(n);
    line += ',';
  }
  // Each of the 16 numbers ends with a comma. With an empty face name the line ends in a comma,
  // and that empty last field is skipped when the line is read back.
  line += FaceName(font);
  return line;
}

// Every field is 0 and there is no face name.
FontSetting DefaultFontSetting() { return ParseFontLine(kDefaultFontLine); }

bool FollowsSystemFont(const FontSetting& setting) { return setting == DefaultFontSetting(); }

FontSetting StoredFontSetting(const FontSetting& read) {
  // Only an exact match of the earlier default line becomes the default. The same face at another
  // size or colour stays a choice.
  return read == ParseFontLine(kEarlierDefaultFontLine) ? DefaultFontSetting() : read;
}

bool operator==(const FontSetting& a, const FontSetting& b) {
  const FontSetting::LogFont& x = a.logFont;
  const FontSetting::LogFont& y = b.logFont;
  // Face names are compared through FaceName, so bytes after the NUL are ignored.
  return a.colour == b.colour && x.height == y.height && x.width == y.width && x.escapement == y.escapement &&
         x.orientation == y.orientation && x.weight == y.weight && x.italic == y.italic && x.underline == y.underline &&
         x.strikeOut == y.strikeOut && x.charSet == y.charSet && x.outPrecision == y.outPrecision &&
         x.clipPrecision == y.clipPrecision && x.quality == y.quality && x.pitchAndFamily == y.pitchAndFamily &&
         FaceName(x) == FaceName(y);
}

}  // namespace lom
