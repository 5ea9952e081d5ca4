// Lists the installed dictionaries (see FindList.h).
#include "tools/find/FindList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "dictionary/Windows1252.h"
#include "settings/InstalledDictionaries.h"
#include "tools/find/TerminalText.h"

namespace lom {
namespace {

// The files are compared by identity on disk, not by path text. A path that does not exist or
// cannot be compared gives false through the error code instead of throwing, so a missing default
// simply marks no row.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code failure;
  return std::filesystem::equivalent(a, b, failure) && !failure;
}

}  // namespace

int ListDictionaries(const FindOptions& options, const std::string& defaultPath, FindOutput& out, std::FILE* err) {
  const std::vector<InstalledDictionary> dictionaries = FindInstalledDictionaries(options.folders);
  // With no dictionary found, the message names every folder searched, joined by " or " (two
  // folders give "A or B"). With no folders at all it says "any folder".
  if (dictionaries.empty()) {
    std::string folders;
    for (const std::string& folder : options.folders) {
      folders += (folders.empty() ? "" : " or ") + EscapeForTerminal(folder);
    }
    std::fprintf(err, "lom-find: no dictionaries in %s\n", folders.empty() ? "any folder" : folders.c_str());
    return kFoundNothing;
  }
  // A name is a file's name, which may hold anything but '/'.
  std::vector<std::string> names;
  // The column starts 4 wide, the length of "NAME", so the header always fits. It widens to the
  // longest name after escaping, since escaping can lengthen a name.
  int width = 4;
  for (const InstalledDictionary& d : dictionaries) {
    names.push_back(EscapeForTerminal(d.name));
    width = std::max(width, static_cast<int>(names.back().size()));
  }
  out.Printf("  %-*s  %7s  %s\n", width, "NAME", "WORDS", "DESCRIPTION");
  for (std::size_t i = 0; i < dictionaries.size(); ++i) {
    const InstalledDictionary& d = dictionaries[i];
    // The * goes on each row whose file is the one a search without -d reads, even when the two
    // paths are spelled differently.
    const char* mark = SameFile(d.path, defaultPath) ? "*" : " ";
    if (d.readable) {
      out.Printf("%s %-*s  %7ld  %s\n", mark, width, names[i].c_str(), d.words,
                 EscapeForTerminal(Windows1252ToUtf8(d.description)).c_str());
    } else {
      // An unreadable dictionary keeps its row, with a dash for the count and the reason in place
      // of the description.
      out.Printf("%s %-*s  %7s  cannot be read: %s\n", mark, width, names[i].c_str(), "-",
                 EscapeForTerminal(d.problem).c_str());
    }
  }
  // A failed write is held in `out`, not in this status.
  return kFoundMatches;
}

}  // namespace lom
