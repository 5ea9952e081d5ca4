// Finding the installed dictionaries (see InstalledDictionaries.h).
#include "settings/InstalledDictionaries.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>
#include <tuple>

#include "dictionary/Dictionary.h"

namespace lom {
namespace {

constexpr std::string_view kExtension = ".qdx";
constexpr char kUserFolderName[] = "dictionaries/";

// Builds one entry by inspecting the file into a heap Dictionary. The entry is readable only when
// InspectDictionary returns Loaded, and only then are its description and entry count filled;
// otherwise they stay empty and 0, and problem holds the text DescribeLoadResult gives.
InstalledDictionary Inspect(std::string name, std::string path) {
  InstalledDictionary found;
  found.name = std::move(name);
  found.path = std::move(path);
  auto dictionary = std::make_unique<Dictionary>();
  const LoadResult result = InspectDictionary(found.path.c_str(), *dictionary);
  found.readable = result == LoadResult::Loaded;
  if (found.readable) {
    found.description = dictionary->description;
    found.words = SummarizeDictionary(*dictionary).entries;
  } else {
    found.problem = DescribeLoadResult(result);
  }
  return found;
}

// The text before the first comma: what the descriptions of one family share.
std::string_view Family(const InstalledDictionary& dictionary) {
  const std::string_view description = dictionary.description;
  // find returns npos when there is no comma, and substr(0, npos) keeps the whole text. So
  // "American English, huge" gives "American English", and an unreadable entry, whose description
  // is empty, gives an empty family.
  return description.substr(0, description.find(','));
}

}  // namespace

std::vector<std::string> DictionaryFolders(const std::string& programDirectory,
                                           const SettingsEnvironment& environment) {
  std::vector<std::string> folders;
  const std::string user = UserDataFolder(environment);
  if (!user.empty()) folders.push_back(user + kUserFolderName);
  // The program's directory is left out when it equals the user's folder, so the same files are
  // not scanned twice.
  if (!programDirectory.empty() && (folders.empty() || folders.front() != programDirectory)) {
    folders.push_back(programDirectory);
  }
  return folders;
}

std::vector<InstalledDictionary> FindInstalledDictionaries(const std::vector<std::string>& folders) {
  std::vector<InstalledDictionary> found;
  std::set<std::string> names;
  for (const std::string& folder : folders) {
    std::error_code failure;
    std::vector<std::pair<std::string, std::string>> files;  // name, path
    // A folder that cannot be opened sets failure and yields no files. An error while iterating
    // stops that folder but keeps the files already collected.
    for (std::filesystem::directory_iterator entry(folder, failure), end; !failure && entry != end;
         entry.increment(failure)) {
      const std::string file = entry->path().filename().string();
      // The name must be longer than the extension, so a file named just ".qdx" is skipped. The
      // comparison is case-sensitive; "british.qdx" gives the name "british".
      if (file.size() <= kExtension.size() ||
          file.compare(file.size() - kExtension.size(), kExtension.size(), kExtension) != 0) {
        continue;
      }
      std::error_code ignored;
      // If the type cannot be found, is_directory returns false and the entry counts as a file.
      if (entry->is_directory(ignored)) continue;
      files.emplace_back(file.substr(0, file.size() - kExtension.size()), entry->path().string());
    }
    for (auto& [name, path] : files) {
      // The set keeps the first folder's file for each name. With the user's folder listed first,
      // it shadows the program's file of that name, and only the file kept is inspected.
      if (names.insert(name).second) found.push_back(Inspect(name, path));
    }
  }
  // Directory iteration has no fixed order, so the combined list is sorted by name.
  std::sort(found.begin(), found.end(),
            [](const InstalledDictionary& a, const InstalledDictionary& b) { return a.name < b.name; });
  return found;
}

bool IsDictionaryName(std::string_view text) {
  // The .qdx suffix is refused because InstalledDictionaryPath appends it: "british.qdx" would
  // otherwise be looked up as "british.qdx.qdx".
  return !text.empty() && text.find('/') == std::string_view::npos &&
         !(text.size() >= kExtension.size() && text.substr(text.size() - kExtension.size()) == kExtension);
}

std::string InstalledDictionaryPath(std::string_view name, const std::vector<std::string>& folders) {
  if (!IsDictionaryName(name)) return {};
  for (const std::string& folder : folders) {
    // Folders end in '/', so plain concatenation works: "dictionaries/" + "british" + ".qdx".
    const std::string path = folder + std::string(name) + std::string(kExtension);
    std::error_code failure;
    if (std::filesystem::exists(path, failure) && !std::filesystem::is_directory(path, failure)) return path;
  }
  return {};
}

void SortForMenu(std::vector<InstalledDictionary>& dictionaries) {
  std::stable_sort(dictionaries.begin(), dictionaries.end(),
                   [](const InstalledDictionary& a, const InstalledDictionary& b) {
                     // Since false sorts before true, readable entries come first. Within a
                     // family, fewer words come first and the name breaks ties.
                     return std::make_tuple(!a.readable, Family(a), a.words, std::string_view(a.name)) <
                            std::make_tuple(!b.readable, Family(b), b.words, std::string_view(b.name));
                   });
}

}  // namespace lom
