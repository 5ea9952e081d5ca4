// InstalledDictionaries: the dictionaries the program offers by name, which
// are the .qdx files beside the program and in the user's own folder,
// $XDG_DATA_HOME/lom/dictionaries (~/.local/share/lom/dictionaries unless
// that variable is set). The window's File > Dictionary menu lists them, and
// lom-find's --list; lom-find's -d takes their names. A dictionary's name is
// its file's name without .qdx: british for british.qdx.
//
// A name in the user's folder stands for the one of that name beside the
// program, so a user can replace a dictionary that comes with the program
// without touching the program's folder.
#ifndef LOM_SETTINGS_INSTALLEDDICTIONARIES_H
#define LOM_SETTINGS_INSTALLEDDICTIONARIES_H

#include <string>
#include <string_view>
#include <vector>

#include "settings/SettingsLocation.h"

namespace lom {

struct InstalledDictionary {
  std::string name;
  std::string path;
  bool readable = false;
  std::string description;  // Windows-1252, when readable
  long words = 0;           // when readable
  std::string problem;      // why not readable (DescribeLoadResult)
};

// The folders, each ending in '/', in the order a name is looked for: the
// user's, then the program's directory (which ends in '/'; empty when it is
// unknown).
std::vector<std::string> DictionaryFolders(const std::string& programDirectory, const SettingsEnvironment& environment);

// The dictionaries in the folders, one for each name (that of the first
// folder holding it), by name. A folder that does not exist holds none; a
// file that cannot be read as a dictionary is listed with the reason.
std::vector<InstalledDictionary> FindInstalledDictionaries(const std::vector<std::string>& folders);

// Whether the text could name a dictionary: it is not empty, holds no '/'
// and does not end in .qdx.
bool IsDictionaryName(std::string_view text);

// The path of the dictionary of that name, or empty when none has it.
std::string InstalledDictionaryPath(std::string_view name, const std::vector<std::string>& folders);

// The order of a menu: dictionaries whose descriptions start alike, up to
// their first comma ("American English, common words", "American English,
// huge"), stand together, the smaller first, and the groups alphabetically;
// the files that cannot be read come last.
void SortForMenu(std::vector<InstalledDictionary>& dictionaries);

}  // namespace lom

#endif
