// Reads lom-find's defaults from lom.ini with the same keys, defaults and
// rules as the desktop program.
#include "tools/find/FindSettings.h"

#include "settings/InstalledDictionaries.h"
#include "settings/ProfileLocation.h"
#include "settings/ProfileReader.h"
#include "settings/SettingsKeys.h"
#include "tools/common/ProgramDirectory.h"

namespace lom {

std::string FindProfilePath() { return LocateProfile(ProgramDirectory(), ProcessSettingsEnvironment()); }

std::vector<std::string> FindDictionaryFolders() {
  return DictionaryFolders(ProgramDirectory(), ProcessSettingsEnvironment());
}

std::string LoadFindDefaults(const std::string& profilePath, FindOptions& options) {
  const ProfileReader profile(profilePath);
  options.shortest = profile.ReadInt(keys::kRange, keys::kShortest, options.shortest);
  options.longest = profile.ReadInt(keys::kRange, keys::kLongest, options.longest);
  options.sorted = IsSortedSetting(profile.ReadInt(keys::kView, keys::kSorted, options.sorted ? 1 : 0));
  auto text = [&](const char* section, const char* key, std::string& into) {
    const ProfileText read = profile.ReadText(section, key, "", keys::kTextCapacity);
    if (read.length > 0) into = read.text;
  };
  std::string at, hash;
  text(keys::kExpansions, keys::kAt, at);
  text(keys::kExpansions, keys::kHash, hash);
  if (!at.empty()) options.at = ExpansionSetting(at);
  if (!hash.empty()) options.hash = ExpansionSetting(hash);
  // An empty path keeps the options' own default, words.qdx beside the program.
  text(keys::kFiles, keys::kDictionary, options.dictionary);
  return ProfileReadWarning(profilePath, profile.Contents());
}

}  // namespace lom
