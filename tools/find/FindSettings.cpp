// Reads lom-find's defaults from lom.ini with the same keys, defaults and
// rules as the desktop program.
#include "tools/find/FindSettings.h"

#include "settings/Profile.h"
#include "settings/SettingsKeys.h"
#include "tools/common/ProgramDirectory.h"

namespace lom {

std::string FindProfilePath() {
  const std::string directory = ProgramDirectory();
  return directory.empty() ? std::string() : directory + keys::kProfileFileName;
}

void LoadFindDefaults(const std::string& profilePath, FindOptions& options) {
  options.shortest = ProfileReadInt(profilePath, keys::kRange, keys::kShortest, options.shortest);
  options.longest = ProfileReadInt(profilePath, keys::kRange, keys::kLongest, options.longest);
  options.sorted = IsSortedSetting(ProfileReadInt(profilePath, keys::kView, keys::kSorted, options.sorted ? 1 : 0));
  auto text = [&](const char* section, const char* key, std::string& into) {
    const ProfileText read = ProfileReadText(profilePath, section, key, "", keys::kTextCapacity);
    if (read.length > 0) into = read.text;
  };
  text(keys::kExpansions, keys::kAt, options.at);
  text(keys::kExpansions, keys::kHash, options.hash);
  // An empty path keeps the options' own default, words.qdx beside the program.
  text(keys::kFiles, keys::kDictionary, options.dictionary);
}

}  // namespace lom
