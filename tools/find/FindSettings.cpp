// Reads lom-find's defaults from lom.ini through the search settings the
// desktop program reads too (SearchSettings.h).
#include "tools/find/FindSettings.h"

#include "settings/InstalledDictionaries.h"
#include "settings/SearchSettings.h"
#include "settings/SettingsLocation.h"
#include "settings/SettingsReader.h"
#include "tools/common/ProgramDirectory.h"

namespace lom {

std::string FindSettingsPath() { return LocateSettingsFile(ProgramDirectory(), ProcessSettingsEnvironment()); }

std::vector<std::string> FindDictionaryFolders() {
  return DictionaryFolders(ProgramDirectory(), ProcessSettingsEnvironment());
}

std::string LoadFindDefaults(const std::string& profilePath, FindOptions& options) {
  const SettingsReader profile(profilePath);
  const SearchSettings settings = LoadSearchSettings(profile);
  options.shortest = settings.shortest;
  options.longest = settings.longest;
  options.sorted = settings.sorted;
  options.at = settings.at;
  options.hash = settings.hash;
  // An empty path keeps the options' own default, words.qdx beside the program.
  if (!settings.dictionary.empty()) options.dictionary = settings.dictionary;
  return SettingsReadWarning(profilePath, profile.Contents());
}

}  // namespace lom
