// Where lom.ini is, for the desktop program and lom-find alike.
//
// Beside the program when the program's folder may be written (a build tree,
// a program unpacked into a folder of one's own): the settings travel with
// the program, as they always have. Otherwise the program is installed for
// the whole system, and each user keeps settings in the user's configuration
// folder, $XDG_CONFIG_HOME/lom/lom.ini (~/.config/lom/lom.ini when that
// variable is not set), which starts as a copy of the lom.ini beside the
// program when there is one, so that a system-wide lom.ini gives every user's
// first settings.
#ifndef LOM_SETTINGS_SETTINGSLOCATION_H
#define LOM_SETTINGS_SETTINGSLOCATION_H

#include <string>

namespace lom {

struct SettingsEnvironment {
  std::string configHome;     // $XDG_CONFIG_HOME; taken only when it is an absolute path
  std::string home;           // $HOME
  std::string dataHome = {};  // $XDG_DATA_HOME; taken only when it is an absolute path
};

// The environment of this process; the home folder comes from the password
// database when HOME is not set.
SettingsEnvironment ProcessSettingsEnvironment();

// The user's lom.ini (which may not exist yet); empty when neither variable
// gives a folder.
std::string UserSettingsPath(const SettingsEnvironment& environment);

// The program's folder of the user's own data, $XDG_DATA_HOME/lom/
// (~/.local/share/lom/ unless that variable is set), which may not exist;
// empty when neither variable gives a folder.
std::string UserDataFolder(const SettingsEnvironment& environment);

// The lom.ini that the program with this directory (ending in '/'; empty when
// unknown) reads and writes. When that is the user's, and the user has none
// yet, its folder is made and the lom.ini beside the program copied into it.
// When that cannot be done, the lom.ini beside the program is the one read,
// and writing it will say why it failed.
std::string LocateSettingsFile(const std::string& programDirectory, const SettingsEnvironment& environment);

}  // namespace lom

#endif
