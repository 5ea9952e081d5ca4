// The program's string table: texts looked up by number. It holds what a
// window shows from it: the properties dialog's notice for an invalid
// dictionary.
#ifndef LOM_RESOURCES_STRINGTABLE_H
#define LOM_RESOURCES_STRINGTABLE_H

namespace lom {

inline constexpr int kCurrentDictionaryInvalidText = 4630;

// The text of a string id, or null when the table has none.
const char* ResourceText(int id);

}  // namespace lom

#endif
