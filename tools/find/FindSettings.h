// lom-find's defaults from lom.ini, the desktop program's profile (beside the
// program, or in the user's configuration folder: SettingsLocation.h), so that a search from the terminal runs with the
// lengths, expansions, order and dictionary the window was last saved with. Options on the command line override them.
#ifndef LOM_TOOLS_FIND_FINDSETTINGS_H
#define LOM_TOOLS_FIND_FINDSETTINGS_H

#include <string>
#include <vector>

#include "tools/find/FindCommand.h"

namespace lom {

// The desktop program's lom.ini (LocateSettingsFile); never one in the working
// directory, which would be taken by mistake.
std::string FindSettingsPath();

// The folders of the installed dictionaries, as the desktop program has them
// (DictionaryFolders).
std::vector<std::string> FindDictionaryFolders();

// Sets the options from the search settings the profile holds
// (LoadSearchSettings): the lengths, the expansions, the order and the
// dictionary; the fonts are the window's only. An absent key or a missing
// file gives the desktop program's default; an empty dictionary keeps the
// option's own. Returns a warning for the user when the file could not
// be read whole (SettingsReadWarning), or nothing.
std::string LoadFindDefaults(const std::string& profilePath, FindOptions& options);

}  // namespace lom

#endif
