// Fuzz target for lom.ini: the settings reader and writer and the font line.
// The input is a settings file. Every setting of the program's table is read
// from it as the program reads it (text, integer or font). Then a few settings
// are written with values made from the input (its line breaks, quotes and
// blanks, all of it at once as a long value, an integer, a font), and each must
// read back as written (line breaks read back as spaces, and a NUL ends a
// value) while every other setting reads as before the write.
//
// Every read goes through the index of a SettingsReader, and must agree with
// SettingsFile's plain walk through the lines. The same writes made at once
// by one SettingsUpdate must give the very bytes the single writes gave.
//
// The input is also taken as a font line: parsing it, formatting the setting
// and parsing that must give the same setting. It is taken as a number by
// ParseLeadingInt, whose result is checked against a plain reading of the
// digits. And it is taken as an expansion in Windows-1252, which must be
// stored as UTF-8 and read back unchanged. Anything else traps.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Windows1252.h"
#include "fuzz/FuzzScratch.h"
#include "settings/FontSetting.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsReader.h"
#include "settings/SettingsUpdate.h"

namespace lom::fuzz {

namespace {

enum class Kind { Text, Int, Font };

struct Setting {
  std::string section;
  std::string key;
  Kind kind;
  std::string defaultText;  // texts and font lines
  int defaultInt;
};

std::vector<Setting> MakeSettings() {
  using namespace keys;
  std::vector<Setting> settings = {
      {kRange, kShortest, Kind::Int, "", kDefaultShortest},   {kRange, kLongest, Kind::Int, "", kDefaultLongest},
      {kExpansions, kAt, Kind::Text, kDefaultExpansion, 0},   {kExpansions, kHash, Kind::Text, kDefaultExpansion, 0},
      {kFonts, kPattern, Kind::Font, kDefaultPatternFont, 0}, {kFonts, kOutput, Kind::Font, kDefaultOutputFont, 0},
      {kView, kSorted, Kind::Int, "", kDefaultSorted},        {kView, kWindowX, Kind::Int, "", kDefaultWindowPlace},
      {kView, kWindowY, Kind::Int, "", kDefaultWindowPlace},  {kView, kWindowW, Kind::Int, "", kDefaultWindowPlace},
      {kView, kWindowH, Kind::Int, "", kDefaultWindowPlace},  {kFiles, kDictionary, Kind::Text, "", 0},
  };
  for (int n = 1; n <= kLookupCount; ++n) {
    settings.push_back({kLookup, LookupKey(kBusService, n), Kind::Text, kDefaultLookupText, 0});
    settings.push_back({kLookup, LookupKey(kBusObject, n), Kind::Text, kDefaultLookupText, 0});
    settings.push_back({kLookup, LookupKey(kMessageWindow, n), Kind::Text, kDefaultLookupText, 0});
    settings.push_back({kLookup, LookupKey(kMessageCommand, n), Kind::Int, "", kDefaultMessageCommand});
    settings.push_back({kLookup, LookupKey(kCommand, n), Kind::Text, kDefaultLookupText, 0});
  }
  return settings;
}

const std::vector<Setting>& Settings() {
  static const std::vector<Setting> settings = MakeSettings();
  return settings;
}

// No setting's value can hold this, so it tells an absent key from any value.
constexpr char kAbsent[] = "\x01<absent>";
// Large enough that no value read here is cut.
constexpr std::size_t kWholeValue = std::size_t{1} << 20;

// Every setting's text as the file holds it, read once through the reader's
// index and checked against SettingsFile's walk through the lines.
std::vector<std::string> ReadAllTexts(const std::string& file) {
  const SettingsReader reader(file);
  if (reader.Contents().status != SettingsRead::Read) __builtin_trap();
  const SettingsFile walk(reader.Contents().bytes);
  std::vector<std::string> texts;
  for (const Setting& s : Settings()) {
    const std::optional<std::string_view> indexed = reader.FindValue(s.section, s.key);
    const std::optional<std::string> walked = walk.FindValue(s.section, s.key);
    if (indexed.has_value() != walked.has_value() || (indexed && *indexed != *walked)) __builtin_trap();
    texts.push_back(walked.value_or(kAbsent));
  }
  return texts;
}

// The program's own reading of every setting: each with its reader, capacity and default.
void ReadAsTheProgramDoes(const std::string& file) {
  for (const Setting& s : Settings()) {
    switch (s.kind) {
      case Kind::Text: {
        const SettingText read = ReadSettingText(file, s.section, s.key, s.defaultText, keys::kTextCapacity);
        if (read.length != read.text.size() || read.length > keys::kTextCapacity - 1) __builtin_trap();
        break;
      }
      case Kind::Int: ReadSettingInt(file, s.section, s.key, s.defaultInt); break;
      case Kind::Font: ReadSettingFont(file, s.section, s.key, s.defaultText); break;
    }
  }
}

// What a value written now reads back as: a NUL ends it, line breaks become spaces.
std::string AsStored(std::string_view value) {
  std::string stored(value.substr(0, value.find('\0')));
  for (char& c : stored) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return stored;
}

std::size_t Pick(std::string_view input, std::size_t at, Kind kind) {
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < Settings().size(); ++i) {
    if (Settings()[i].kind == kind) candidates.push_back(i);
  }
  const unsigned char byte = at < input.size() ? static_cast<unsigned char>(input[at]) : 0;
  return candidates[byte % candidates.size()];
}

// Writes settings one after another, each time checking that the written one
// reads back as expected and every other one reads as before the write.
class Writer {
 public:
  explicit Writer(const std::string& file) : file_(file), texts_(ReadAllTexts(file)), update_(AtOnceFile()) {}

  // The same writes at once, on a copy of the file as it was.
  void CheckAtOnce(std::string_view before) {
    WriteScratchFile(AtOnceFile(), before);
    if (!update_.Write().Ok() || ReadScratchFile(AtOnceFile()) != ReadScratchFile(file_)) __builtin_trap();
  }

  void Text(std::size_t index, std::string_view value) {
    const Setting& s = Settings()[index];
    update_.SetText(s.section, s.key, value);
    if (!WriteSettingText(file_, s.section, s.key, value)) __builtin_trap();
    const std::string expected = AsStored(value);
    CheckAfterWrite(index, expected);
    if (ReadSettingText(file_, s.section, s.key, kAbsent, kWholeValue).text != expected) __builtin_trap();
    // The program's own reading is the same text, cut to its capacity.
    if (ReadSettingText(file_, s.section, s.key, kAbsent, keys::kTextCapacity).text !=
        expected.substr(0, keys::kTextCapacity - 1)) {
      __builtin_trap();
    }
  }

  void Int(std::size_t index, int value) {
    const Setting& s = Settings()[index];
    update_.SetInt(s.section, s.key, value);
    if (!WriteSettingInt(file_, s.section, s.key, value)) __builtin_trap();
    CheckAfterWrite(index, std::to_string(value));
    if (ReadSettingInt(file_, s.section, s.key, value == 0 ? 1 : 0) != value) __builtin_trap();
  }

  void Font(std::size_t index, const FontSetting& setting) {
    const Setting& s = Settings()[index];
    update_.SetFont(s.section, s.key, setting);
    if (!WriteSettingFont(file_, s.section, s.key, setting)) __builtin_trap();
    CheckAfterWrite(index, AsStored(FormatFontLine(setting)));
    FontSetting expected = setting;
    SetFaceName(expected.logFont, AsStored(FaceName(setting.logFont)));
    if (ReadSettingFont(file_, s.section, s.key, kDefaultFontLine) != expected) __builtin_trap();
  }

 private:
  void CheckAfterWrite(std::size_t written, const std::string& expected) {
    std::vector<std::string> after = ReadAllTexts(file_);
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i] != (i == written ? expected : texts_[i])) __builtin_trap();
    }
    texts_ = std::move(after);
  }

  static const std::string& AtOnceFile() {
    static const std::string file = ScratchPath("at-once.ini");
    return file;
  }

  const std::string& file_;
  std::vector<std::string> texts_;  // every setting's text as the file now holds it
  SettingsUpdate update_;           // every write made so far
};

// ParseLeadingInt as its comment puts it: blanks, an optional sign, digits,
// clamped to the int range.
long long PlainLeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 1LL << 40) value = 1LL << 40;  // far past the range already
  }
  if (negative) value = -value;
  return value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value;
}

}  // namespace
}  // namespace lom::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lom;
  using namespace lom::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  if (ParseLeadingInt(input) != PlainLeadingInt(input)) __builtin_trap();
  const std::string stored = StoredExpansion(input);
  if (!IsValidUtf8(stored) || ExpansionSetting(stored) != input) __builtin_trap();
  const FontSetting font = ParseFontLine(input);
  const std::string line = FormatFontLine(font);
  if (ParseFontLine(line) != font || FormatFontLine(ParseFontLine(line)) != line) __builtin_trap();

  static const std::string file = ScratchPath("lom.ini");
  WriteScratchFile(file, input);
  ReadAsTheProgramDoes(file);

  Writer writer(file);
  // The whole input as one long value, with its line breaks, quotes and blanks.
  writer.Text(Pick(input, 0, Kind::Text), input);
  // A short piece of it between blanks or quotes, which the writer must protect.
  const std::string_view piece = input.substr(0, 24);
  const char* const wrappers[] = {" ", "\t", "\"", "'"};
  const std::string wrapper = wrappers[size > 1 ? static_cast<unsigned char>(input[1]) % 4 : 0];
  writer.Text(Pick(input, 2, Kind::Text), wrapper + std::string(piece) + wrapper);
  // An integer from the input's last bytes, so that any int, INT_MIN included, gets written.
  int number = 0;
  if (size >= sizeof number) std::memcpy(&number, data + size - sizeof number, sizeof number);
  writer.Int(Pick(input, 3, Kind::Int), number);
  writer.Font(Pick(input, 4, Kind::Font), font);
  writer.CheckAtOnce(input);
  return 0;
}
