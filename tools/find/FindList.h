// lom-find --list: the installed dictionaries (InstalledDictionaries), each
// with the name -d takes, its word count and its description, the one a
// search without -d reads marked with a *.
#ifndef LOM_TOOLS_FIND_FINDLIST_H
#define LOM_TOOLS_FIND_FINDLIST_H

#include <cstdio>
#include <string>

#include "tools/find/FindCommand.h"
#include "tools/find/FindOutput.h"

namespace lom {

// `defaultPath` is the dictionary a search reads when no -d is given. The
// status is kFoundNothing when no folder holds a dictionary, which `err`
// then says.
int ListDictionaries(const FindOptions& options, const std::string& defaultPath, FindOutput& out, std::FILE* err);

}  // namespace lom

#endif
