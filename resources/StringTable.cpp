#include "resources/StringTable.h"

namespace lom {
namespace {

struct Entry {
  int id;
  const char* text;
};

// Only texts that a window shows: the menu's commands carry no descriptions.
constexpr Entry kStrings[] = {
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
