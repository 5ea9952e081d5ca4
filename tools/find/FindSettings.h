// lom-find's defaults from lom.ini, the desktop program's profile beside the
// program, so that a search from the terminal runs with the lengths,
// expansions, order and dictionary the window was last saved with. Options on
// the command line override them.
#ifndef LOM_TOOLS_FIND_FINDSETTINGS_H
#define LOM_TOOLS_FIND_FINDSETTINGS_H

#include <string>

#include "tools/find/FindCommand.h"

namespace lom {

// lom.ini in the program's directory; empty when that directory is unknown,
// so that no lom.ini of the working directory is taken by mistake.
std::string FindProfilePath();

// Sets the options the profile holds: [Range] Shortest and Longest,
// [Expansions] At and Hash (Windows-1252 bytes, taken as they are), [View]
// Sorted and [Files] Dictionary. An absent key, an empty text or a missing
// file leaves the option as it was.
void LoadFindDefaults(const std::string& profilePath, FindOptions& options);

}  // namespace lom

#endif
