// The font setting of the pattern box and of the match list: a colour and the
// description of a font with the fields of the Windows LOGFONT record, and its
// "font line", the text form in which lom.ini holds it (nothing stores the
// setting as bytes):
//
//   red,green,blue,height,width,escapement,orientation,weight,italic,
//   underline,strikeOut,charSet,outPrecision,clipPrecision,quality,
//   pitchAndFamily,face name
//
// Lines written by hand, or cut short, still read: see ParseFontLine.
#ifndef LOM_SETTINGS_FONTSETTING_H
#define LOM_SETTINGS_FONTSETTING_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lom {

struct FontSetting {
  struct LogFont {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    char faceName[32] = {};  // NUL-ended, so at most 31 characters
  };

  std::uint32_t colour = 0;  // red in the low byte, then green, then blue; top byte 0
  LogFont logFont;
};

// The longest face name a setting holds.
inline constexpr std::size_t kMaxFaceNameLength = sizeof(FontSetting::LogFont::faceName) - 1;

// The font line of a setting nobody has chosen: empty, so every field is 0
// and there is no face name. Such a setting follows the desktop's font, and
// its changes (FollowsSystemFont); an empty line read by an earlier version
// gives that version's own default font.
inline constexpr char kDefaultFontLine[] = "";

// The line earlier versions wrote for a font nobody had chosen: a face that
// Linux desktops do not have, at a fixed size. Read from lom.ini it stands
// for the default, not for a choice (StoredFontSetting).
inline constexpr char kEarlierDefaultFontLine[] = "0,0,0,-13,0,0,0,400,0,0,0,0,0,0,0,0,MS Sans Serif";

// The face name, up to its NUL.
std::string_view FaceName(const FontSetting::LogFont& font);
// Sets the face name, keeping at most kMaxFaceNameLength characters.
void SetFaceName(FontSetting::LogFont& font, std::string_view name);

// Reads a font line. Fields are split at commas, and a run of commas is one
// separator, so an empty field is skipped and the fields after it move forward
// one place. Each number is the leading integer of its field (0 when it has
// none or the line ended early); the colour and byte fields keep their low 8
// bits. The 17th field is the face name, cut to 31 characters.
FontSetting ParseFontLine(std::string_view line);

// The font line of a setting, numbers in decimal and the face name as it is.
// A face name holding a comma reads back only up to the comma.
std::string FormatFontLine(const FontSetting& setting);

// The setting of kDefaultFontLine.
FontSetting DefaultFontSetting();

// Whether the setting is the default one, which the windows show in the
// desktop's font rather than in a font of the setting's own.
bool FollowsSystemFont(const FontSetting& setting);

// The setting a font read from lom.ini stands for: itself, except the line
// earlier versions saved when nobody had chosen a font, which stands for the
// default.
FontSetting StoredFontSetting(const FontSetting& read);

// Same colour, same numbers and same face name (bytes after the name's NUL
// do not count).
bool operator==(const FontSetting& a, const FontSetting& b);
inline bool operator!=(const FontSetting& a, const FontSetting& b) { return !(a == b); }

}  // namespace lom

#endif
