// lom-find's search for answers of several words (--words 2 to 4), over the
// phrase search (PhraseSearch.h) and the dictionary's whole word store.
//
// The answers are the commonest ones up to the limit, found in rank order:
// --unsorted prints them in that order as they come, --sorted (the
// default) prints the same answers in alphabetical order at the end, and
// --count counts them.
#ifndef LOM_TOOLS_FIND_FINDPHRASES_H
#define LOM_TOOLS_FIND_FINDPHRASES_H

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "dictionary/Dictionary.h"
#include "tools/find/FindCommand.h"
#include "tools/find/FindOutput.h"

namespace lom {

// Searches with the pattern as the search takes it (Windows-1252, @ and #
// replaced); `reportDamage` tells of a length the store could not read
// whole. Returns the exit status.
int FindPhrases(const FindOptions& options, const std::string& pattern,
                const std::shared_ptr<const Dictionary>& dictionary, FindOutput& out,
                const std::function<void(const std::string&)>& reportDamage, std::FILE* err);

}  // namespace lom

#endif
