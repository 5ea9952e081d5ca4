// Reads and writes the search settings (SearchSettings.h) with the keys of
// SettingsKeys.h; the expansions are UTF-8 in the file and Windows-1252 in
// the value.
#include "settings/SearchSettings.h"

#include <algorithm>

#include "settings/SettingsUpdate.h"

namespace lom {

SearchSettings LoadSearchSettings(const SettingsReader& reader) {
  auto text = [&](const char* section, const char* key, const char* defaultText) {
    return reader.ReadText(section, key, defaultText, keys::kTextCapacity).text;
  };
  SearchSettings settings;
  settings.shortest = reader.ReadInt(keys::kRange, keys::kShortest, keys::kDefaultShortest);
  settings.longest = reader.ReadInt(keys::kRange, keys::kLongest, keys::kDefaultLongest);
  settings.at = ExpansionSetting(text(keys::kExpansions, keys::kAt, keys::kDefaultExpansion));
  settings.hash = ExpansionSetting(text(keys::kExpansions, keys::kHash, keys::kDefaultExpansion));
  settings.patternFont = StoredFontSetting(reader.ReadFont(keys::kFonts, keys::kPattern, keys::kDefaultPatternFont));
  settings.outputFont = StoredFontSetting(reader.ReadFont(keys::kFonts, keys::kOutput, keys::kDefaultOutputFont));
  settings.sorted = IsSortedSetting(reader.ReadInt(keys::kView, keys::kSorted, keys::kDefaultSorted));
  settings.liveResults = reader.ReadInt(keys::kView, keys::kLiveResults, keys::kDefaultLiveResults) != 0;
  settings.dictionary = text(keys::kFiles, keys::kDictionary, "");
  settings.enumeration = EnumerationSetting(text(keys::kFilters, keys::kEnumeration, keys::kDefaultFilterText));
  settings.withLetters = FilterLettersSetting(text(keys::kFilters, keys::kWith, keys::kDefaultFilterText));
  settings.withoutLetters = FilterLettersSetting(text(keys::kFilters, keys::kWithout, keys::kDefaultFilterText));
  // A switch, like Sorted.
  settings.letterVariables = reader.ReadInt(keys::kFilters, keys::kVariables, keys::kDefaultVariables) != 0;
  settings.words = std::clamp(reader.ReadInt(keys::kFilters, keys::kWords, keys::kDefaultWords), 1, 4);
  return settings;
}

SettingsWriteResult SaveSearchSettings(const std::string& path, const SearchSettings& settings) {
  // The keys go in this order, so a new file reads as it always has.
  SettingsUpdate update(path);
  update.SetInt(keys::kRange, keys::kShortest, settings.shortest);
  update.SetInt(keys::kRange, keys::kLongest, settings.longest);
  update.SetText(keys::kExpansions, keys::kAt, StoredExpansion(settings.at));
  update.SetText(keys::kExpansions, keys::kHash, StoredExpansion(settings.hash));
  // A font nobody chose is not written: the file then says nothing of it,
  // and the windows keep following the desktop's font. A line already there
  // stays, as another program may have written it.
  if (!FollowsSystemFont(settings.patternFont)) update.SetFont(keys::kFonts, keys::kPattern, settings.patternFont);
  if (!FollowsSystemFont(settings.outputFont)) update.SetFont(keys::kFonts, keys::kOutput, settings.outputFont);
  update.SetInt(keys::kView, keys::kSorted, settings.sorted ? 1 : 0);
  update.SetInt(keys::kView, keys::kLiveResults, settings.liveResults ? 1 : 0);
  update.SetText(keys::kFiles, keys::kDictionary, settings.dictionary);
  // After [Files]: a file saved before these keys keeps its sections' order.
  update.SetText(keys::kFilters, keys::kEnumeration, settings.enumeration);
  update.SetText(keys::kFilters, keys::kWith, StoredExpansion(settings.withLetters));
  update.SetText(keys::kFilters, keys::kWithout, StoredExpansion(settings.withoutLetters));
  update.SetInt(keys::kFilters, keys::kVariables, settings.letterVariables ? 1 : 0);
  update.SetInt(keys::kFilters, keys::kWords, settings.words);
  return update.Write();
}

}  // namespace lom
