// The search settings as one value: the range of lengths searched, what @ and
// # stand for, the fonts of the pattern box and of the match list, the order
// of the matches, whether the window searches as the pattern is typed, the
// tests on the whole match its fields hold, and the dictionary. The main view starts with them, the
// properties dialog edits them and writes them with Save As Defaults, and
// lom-find takes them as its defaults, all through LoadSearchSettings and
// SaveSearchSettings, so the keys, defaults and rules of SettingsKeys.h are
// applied in one place.
#ifndef LOM_SETTINGS_SEARCHSETTINGS_H
#define LOM_SETTINGS_SEARCHSETTINGS_H

#include <string>

#include "settings/FontSetting.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsReader.h"
#include "settings/SettingsStorage.h"

namespace lom {

struct SearchSettings {
  int shortest = keys::kDefaultShortest;
  int longest = keys::kDefaultLongest;
  std::string at = keys::kDefaultExpansion;    // Windows-1252, as the search takes it
  std::string hash = keys::kDefaultExpansion;  // Windows-1252
  FontSetting patternFont = ParseFontLine(keys::kDefaultPatternFont);
  FontSetting outputFont = ParseFontLine(keys::kDefaultOutputFont);
  bool sorted = IsSortedSetting(keys::kDefaultSorted);
  // The window searches as the pattern is typed; like Sorted, any stored
  // number but 0 turns it on.
  bool liveResults = keys::kDefaultLiveResults != 0;
  // The main window's Enumeration (as typed), With and Without (Windows-1252)
  // and Variables; lom-find takes none of them, as its options say them.
  std::string enumeration = keys::kDefaultFilterText;
  std::string withLetters = keys::kDefaultFilterText;
  std::string withoutLetters = keys::kDefaultFilterText;
  bool letterVariables = keys::kDefaultVariables != 0;
  // The window's Words box, 1 to 4; a stored number outside reads as the
  // nearest of them.
  int words = keys::kDefaultWords;
  // The dictionary's path as stored (UTF-8); empty for the default one beside
  // the program (DictionaryPathSetting).
  std::string dictionary;
};

// The settings the file holds; each absent key gives its default, and so
// does an empty expansion or dictionary text.
SearchSettings LoadSearchSettings(const SettingsReader& reader);

// Writes every setting together into the settings file at `path`: all of them, or
// none (the result says why).
SettingsWriteResult SaveSearchSettings(const std::string& path, const SearchSettings& settings);

}  // namespace lom

#endif
