#include "resources/StringTable.h"

namespace lom {
namespace {

struct Entry {
  int id;
  const char* text;
};

constexpr Entry kStrings[] = {
    {4830, "Configure the way LOM works"},
    {24310, "Exit LOM"},
    {4040, "Copy the words selected in the list of matches to the clipboard"},
    {1660, "Print the words selected in the list of matches"},
    {3780, "Select and set up the printer"},
    {4060, "Look up the selected word in a dictionary"},
    {4770, "Select all the words in the list of matches"},
    {4820, "Get help on using the LOM main window"},
    {3770, "Display the complete list of LOM help topics"},
    {3760, "Discover how to use Windows help"},
    {1770, "Display LOM version information"},
    {kCurrentDictionaryInvalidText, "-- CURRENT DICTIONARY INVALID --"},
};

}  // namespace

const char* ResourceText(int id) {
  for (const Entry& entry : kStrings) {
    if (entry.id == id) return entry.text;
  }
  return nullptr;
}

}  // namespace lom
