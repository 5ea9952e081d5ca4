// Choosing and preparing lom.ini's place (see SettingsLocation.h).
#include "settings/SettingsLocation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "files/FileUpdateLock.h"
#include "files/WritablePath.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsStorage.h"

namespace lom {
namespace {

// The program's folder in the user's configuration and data folders.
constexpr char kConfigFolderName[] = "lom";

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string HomeFromPasswordDatabase() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry;
  passwd* found = nullptr;
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) return {};
  return found->pw_dir ? found->pw_dir : "";
}

// Anything at all at the path, even what cannot be looked at, is the user's.
bool Exists(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

// Makes the folder and any missing parents, private to the user as
// configuration folders are.
bool MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string prefix = folder.substr(0, slash);
    if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat status;
  return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The program's folder in a base folder of the user's: the variable's, or
// the home's `fallback` below it; ends with '/', empty when there is none.
std::string UserFolder(const std::string& variable, const std::string& home, const char* fallback) {
  std::string base;
  // A relative value is to be ignored, as if it were not set.
  if (!variable.empty() && variable.front() == '/') {
    base = variable;
  } else if (!home.empty()) {
    base = home + (home.back() == '/' ? "" : "/") + fallback;
  } else {
    return {};
  }
  if (base.back() != '/') base += '/';
  return base + kConfigFolderName + '/';
}

}  // namespace

SettingsEnvironment ProcessSettingsEnvironment() {
  SettingsEnvironment environment{Variable("XDG_CONFIG_HOME"), Variable("HOME"), Variable("XDG_DATA_HOME")};
  if (environment.home.empty()) environment.home = HomeFromPasswordDatabase();
  return environment;
}

std::string UserSettingsPath(const SettingsEnvironment& environment) {
  const std::string folder = UserFolder(environment.configHome, environment.home, ".config");
  return folder.empty() ? folder : folder + keys::kSettingsFileName;
}

std::string UserDataFolder(const SettingsEnvironment& environment) {
  return UserFolder(environment.dataHome, environment.home, ".local/share");
}

std::string LocateSettingsFile(const std::string& programDirectory, const SettingsEnvironment& environment) {
  const std::string beside = programDirectory.empty() ? std::string() : programDirectory + keys::kSettingsFileName;
  if (!programDirectory.empty() && IsWritablePath(programDirectory)) return beside;
  const std::string user = UserSettingsPath(environment);
  if (user.empty()) return beside;
  if (Exists(user)) return user;

  // The user's first start: the folder is made now, and the settings beside
  // the program, if any, become the user's.
  const SettingsBytes seed = beside.empty() ? SettingsBytes{} : ReadSettingsBytes(beside);
  if (!MakeFolders(user.substr(0, user.rfind('/')))) return seed.status == SettingsRead::Missing ? user : beside;
  switch (seed.status) {
    case SettingsRead::Read: {
      // Another program starting at the same moment may have made the file,
      // and saved settings in it, since it was looked for: those stay.
      const FileUpdateLock lock(user);
      if (lock.Busy() || Exists(user)) return user;
      return WriteSettingsBytes(user, seed.bytes).Ok() ? user : beside;
    }
    case SettingsRead::TooLarge:
      // A copy of its first part would lose the rest for good; that file is
      // read, with its warning, until it is put right.
      return beside;
    case SettingsRead::Missing:
    case SettingsRead::NotAFile:
    case SettingsRead::Failed: return user;
  }
  return user;
}

}  // namespace lom
