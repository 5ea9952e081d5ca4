// Reads the scowl folder's lists in level order (see ScowlLists.h).
#include "tools/mkdict/ScowlLists.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace lom {
namespace {

// One list file that passed the selection. Its level, kind index and variety index are the keys
// ReadScowlWords sorts by.
struct ListFile {
  std::string path;
  int level;
  std::size_t kind;     // index in the selection's kinds
  std::size_t variety;  // 0 for the shared variety, then the selection's
};

// Returns names.size() when the name is absent, which callers test as "not found".
std::size_t IndexOf(const std::vector<std::string>& names, std::string_view name) {
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

bool EndsWithPossessive(std::string_view word) { return word.size() >= 2 && word.substr(word.size() - 2) == "'s"; }

// Appends the file's lines in file order, tagged with the list's level. Empty lines are skipped,
// and so are lines ending in 's unless possessives are selected.
bool ReadList(const ListFile& list, bool possessives, std::vector<ScowlWord>& words, std::string& error) {
  std::ifstream in(list.path, std::ios::binary);
  if (!in) {
    error = "cannot open " + list.path + ": " + std::strerror(errno);
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || (!possessives && EndsWithPossessive(line))) continue;
    words.push_back({line, list.level});
  }
  if (in.bad()) {
    error = "cannot read " + list.path;
    return false;
  }
  return true;
}

}  // namespace

// The hyphen is the first one and the dot the last, so "english-proper-names.35" gives variety
// english, kind proper-names and level 35. A leading hyphen, an empty kind or an empty level is
// rejected, and so is a suffix that is not wholly decimal digits or does not fit in an int.
bool ParseScowlFileName(std::string_view name, std::string& variety, std::string& kind, int& level) {
  const std::size_t hyphen = name.find('-');
  const std::size_t dot = name.rfind('.');
  if (hyphen == std::string_view::npos || dot == std::string_view::npos || hyphen == 0 || dot <= hyphen + 1 ||
      dot + 1 == name.size()) {
    return false;
  }
  const char* first = name.data() + dot + 1;
  const char* last = name.data() + name.size();
  const auto [stop, problem] = std::from_chars(first, last, level);
  if (problem != std::errc() || stop != last || level < 0) return false;
  variety = name.substr(0, hyphen);
  kind = name.substr(hyphen + 1, dot - hyphen - 1);
  return true;
}

bool ReadScowlWords(const ScowlSelection& selection, std::vector<ScowlWord>& words, std::string& error) {
  // The shared variety is index 0 and sorts before the others. Repeated varieties, english among
  // them, are kept once, so no file is read twice.
  std::vector<std::string> varieties{kSharedVariety};
  for (const std::string& variety : selection.varieties) {
    if (IndexOf(varieties, variety) == varieties.size()) varieties.push_back(variety);
  }
  std::vector<bool> varietyFound(varieties.size(), false);

  std::vector<ListFile> lists;
  std::error_code failure;
  std::filesystem::directory_iterator entries(selection.folder, failure);
  // increment(failure) ends the loop on a read error instead of throwing.
  for (; !failure && entries != std::filesystem::directory_iterator(); entries.increment(failure)) {
    std::string variety, kind;
    int level = 0;
    if (!ParseScowlFileName(entries->path().filename().string(), variety, kind, level)) continue;
    const std::size_t v = IndexOf(varieties, variety);
    if (v == varieties.size()) continue;
    // Any well-named file marks its variety as found, even one of an unselected kind or above the
    // level. The check below is therefore about the folder's contents, not about what is taken.
    varietyFound[v] = true;
    const std::size_t k = IndexOf(selection.kinds, kind);
    if (k == selection.kinds.size() || level > selection.level) continue;
    lists.push_back({entries->path().string(), level, k, v});
  }
  if (failure) {
    error = "cannot read the folder " + selection.folder + ": " + failure.message();
    return false;
  }
  for (std::size_t v = 0; v < varieties.size(); ++v) {
    if (!varietyFound[v]) {
      error = "the folder " + selection.folder + " holds no lists of the variety " + varieties[v];
      return false;
    }
  }

  // Level first puts the commonest words first. Then kind, in the selection's order, and then
  // variety, with shared before the rest.
  std::sort(lists.begin(), lists.end(), [](const ListFile& a, const ListFile& b) {
    if (a.level != b.level) return a.level < b.level;
    if (a.kind != b.kind) return a.kind < b.kind;
    return a.variety < b.variety;
  });
  for (const ListFile& list : lists) {
    // The first file that fails stops the read. Words already appended from earlier files stay in
    // `words`.
    if (!ReadList(list, selection.possessives, words, error)) return false;
  }
  return true;
}

}  // namespace lom
