// Every setting the program keeps in lom.ini: its section, its key and the
// value it has when the key is absent (namespace lom::keys), together with
// the two rules by which a stored value is taken (Sorted, Dictionary). The
// names are those the file has always used, so files written by earlier
// versions keep working.
//
// Texts are read with keys::kTextCapacity and font lines with
// kFontLineCapacity (SettingsUpdate.h).
#ifndef LOM_SETTINGS_SETTINGSKEYS_H
#define LOM_SETTINGS_SETTINGSKEYS_H

#include <cstddef>
#include <string>
#include <string_view>

#include "dictionary/QdxFormat.h"
#include "dictionary/Windows1252.h"
#include "settings/FontSetting.h"

namespace lom {
namespace keys {

// The settings file, in the program's directory or the user's configuration folder (SettingsLocation.h).
inline constexpr char kSettingsFileName[] = "lom.ini";

// The capacity with which text settings are read: at most 1022 characters.
inline constexpr std::size_t kTextCapacity = 1023;

// [Range]: the word lengths searched.
inline constexpr char kRange[] = "Range";
inline constexpr char kShortest[] = "Shortest";
inline constexpr int kDefaultShortest = 1;
inline constexpr char kLongest[] = "Longest";
// The longest word a dictionary holds.
inline constexpr int kDefaultLongest = qdx::kMaxWordLetters;

// [Expansions]: what @ and # stand for, in UTF-8 like the rest of the file
// (ExpansionSetting, StoredExpansion).
inline constexpr char kExpansions[] = "Expansions";
inline constexpr char kAt[] = "At";
inline constexpr char kHash[] = "Hash";
inline constexpr char kDefaultExpansion[] = "";

// [Fonts]: font lines (FontSetting.h).
inline constexpr char kFonts[] = "Fonts";
inline constexpr char kPattern[] = "Pattern";
inline constexpr char kOutput[] = "Output";
inline constexpr const char* kDefaultPatternFont = kDefaultFontLine;
inline constexpr const char* kDefaultOutputFont = kDefaultFontLine;

// [View]: the order of the match list, whether it follows the pattern as it
// is typed, and the window's place.
inline constexpr char kView[] = "View";
inline constexpr char kSorted[] = "Sorted";
inline constexpr int kDefaultSorted = 1;
inline constexpr char kLiveResults[] = "LiveResults";
inline constexpr int kDefaultLiveResults = 1;
inline constexpr char kWindowX[] = "WindowX";
inline constexpr char kWindowY[] = "WindowY";
inline constexpr char kWindowW[] = "WindowW";
inline constexpr char kWindowH[] = "WindowH";
inline constexpr int kDefaultWindowPlace = 0;

// [Filters]: the tests on the whole match that the main window's fields
// hold besides the pattern: the enumeration as typed ("5,2,4", "(5-4)"), the
// letters a match must hold and those it must not (UTF-8, like the
// expansions), and whether the pattern's digits are letter variables.
inline constexpr char kFilters[] = "Filters";
inline constexpr char kEnumeration[] = "Enumeration";
inline constexpr char kWith[] = "With";
inline constexpr char kWithout[] = "Without";
inline constexpr char kDefaultFilterText[] = "";
inline constexpr char kVariables[] = "Variables";
inline constexpr int kDefaultVariables = 0;
// The most words in an answer, 1 to 4 (1: single words, as lom-find's --words).
inline constexpr char kWords[] = "Words";
inline constexpr int kDefaultWords = 1;

// [Files]: the dictionary's path, UTF-8.
inline constexpr char kFiles[] = "Files";
inline constexpr char kDictionary[] = "Dictionary";
// The default is this name in the program's directory.
inline constexpr char kDefaultDictionaryName[] = "words.qdx";

// [Lookup]: four lookup targets, each with keys named by a base name and the
// target's number (LookupKey).
inline constexpr char kLookup[] = "Lookup";
inline constexpr int kLookupCount = 4;
// The bus route: the bus name of the dictionary program, and the name of the
// object, below "/", at which it serves the lookup interface. The keys keep
// the names that files written for earlier versions use.
inline constexpr char kBusService[] = "DDEService";
inline constexpr char kBusObject[] = "DDETopic";
// The window route: the window's title and the command number it is sent.
inline constexpr char kMessageWindow[] = "MessageWindow";
inline constexpr char kMessageCommand[] = "MessageCommand";  // an int; the others are texts
inline constexpr char kCommand[] = "Command";
inline constexpr int kDefaultMessageCommand = 0;
inline constexpr char kDefaultLookupText[] = "";

// The key of lookup target `number` (1 to kLookupCount): LookupKey(kCommand, 2) is "Command2".
inline std::string LookupKey(std::string_view base, int number) {
  std::string key(base);
  key += static_cast<char>('0' + number);
  return key;
}

}  // namespace keys

// Sorted is a switch: any stored number but 0 lists the matches sorted. (A
// value without digits reads as 0, so it lists them in dictionary order.)
constexpr bool IsSortedSetting(int stored) { return stored != 0; }

// The dictionary's path from the stored text: an empty value, like an absent
// one, keeps the default in the program's directory (which ends with '/').
inline std::string DictionaryPathSetting(std::string_view stored, std::string_view programDirectory) {
  if (!stored.empty()) return std::string(stored);
  return std::string(programDirectory) + keys::kDefaultDictionaryName;
}

// An expansion as the search takes it, in Windows-1252, from the stored text.
// The file is UTF-8; a value that is not valid UTF-8 was saved by an earlier
// version in Windows-1252 and is taken as it is, so those files still load.
// A character that Windows-1252 lacks becomes '?', as on lom-find's command
// line.
inline std::string ExpansionSetting(std::string_view stored) {
  return IsValidUtf8(stored) ? Utf8ToWindows1252Lossy(stored) : std::string(stored);
}

// The stored enumeration, if it is made only of what one is written with
// (digits, the breaks , - and ', blanks and parentheses); anything else was
// never saved by the window and reads as none. Whether the counts make sense
// is the search's to say.
inline std::string EnumerationSetting(std::string_view stored) {
  for (const char c : stored) {
    const bool digit = c >= '0' && c <= '9';
    if (!digit && std::string_view(",-' ()").find(c) == std::string_view::npos) return keys::kDefaultFilterText;
  }
  return std::string(stored);
}

// The letters of With or Without in Windows-1252, from the stored text read
// as an expansion is; a value holding anything but letters and blanks reads
// as none, so a damaged file never leaves the window unable to search.
inline std::string FilterLettersSetting(std::string_view stored) {
  std::string letters = ExpansionSetting(stored);
  for (const char c : letters) {
    if (c != ' ' && !IsLetter1252(static_cast<unsigned char>(c))) return keys::kDefaultFilterText;
  }
  return letters;
}

// The text to store for an expansion given in Windows-1252.
inline std::string StoredExpansion(std::string_view windows1252) { return Windows1252ToUtf8(windows1252); }

}  // namespace lom

#endif
