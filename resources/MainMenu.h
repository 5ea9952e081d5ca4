// The main window's menu, "MAINMENU": each menu's title and its commands, with
// their ids, texts and separators. A tab in a text separates the name of a key
// the match list answers itself; the program has no accelerator table.
#ifndef LOM_RESOURCES_MAINMENU_H
#define LOM_RESOURCES_MAINMENU_H

#include <vector>

namespace lom {

namespace command {
inline constexpr int kSetup = 4830;
// A submenu, filled when it opens with the installed dictionaries.
inline constexpr int kDictionaryMenu = 4840;
inline constexpr int kExit = 24310;
inline constexpr int kToClipboard = 4040;
inline constexpr int kToPrinter = 1660;
inline constexpr int kPrinterSetup = 3780;
inline constexpr int kLookup = 4060;
inline constexpr int kSelectAll = 4770;
inline constexpr int kHelpOnWindow = 4820;
inline constexpr int kHelpContents = 3770;
inline constexpr int kHelpOnHelp = 3760;
inline constexpr int kAbout = 1770;
}  // namespace command

struct MenuCommand {
  int id;            // 0 for a separator
  const char* text;  // null for a separator
};

struct Menu {
  const char* title;
  std::vector<MenuCommand> commands;
};

const std::vector<Menu>& MainMenu();

}  // namespace lom

#endif
