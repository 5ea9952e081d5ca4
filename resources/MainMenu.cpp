/*
 * Builds the main window's menu once, as a function-local static, and hands every caller a
 * reference to that one list.
 */
#include "resources/MainMenu.h"

namespace lom {

const std::vector<Menu>& MainMenu() {
  // A separator is {0, nullptr}, so a caller must check for a null text before using it.
  static const std::vector<Menu> menu = {
      {"&File",
       {{command::kDictionaryMenu, "&Dictionary"},
        {command::kSetup, "&Setup..."},
        {0, nullptr},
        {command::kExit, "E&xit"}}},
      {"&Export",
       {{command::kToClipboard, "To &Clipboard\tCtrl+C"},
        {0, nullptr},
        {command::kToPrinter, "To &Printer..."},
        {command::kPrinterSetup, "P&rinter Setup..."},
        {0, nullptr},
        {command::kLookup, "&Lookup\tCtrl+Enter"},
        {0, nullptr},
        {command::kSelectAll, "&Select All"}}},
      {"&Help",
       {{command::kHelpOnWindow, "&On This Window"},
        {command::kHelpContents, "&Contents"},
        {command::kHelpOnHelp, "&How to Use Help"},
        {0, nullptr},
        {command::kAbout, "&About LOM..."}}},
  };
  return menu;
}

}  // namespace lom
