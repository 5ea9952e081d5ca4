// The program's string table: texts looked up by number, such as the
// descriptions of the menu commands (under the commands' own ids) and the
// properties dialog's notice for an invalid dictionary.
#ifndef LOM_RESOURCES_STRINGTABLE_H
#define LOM_RESOURCES_STRINGTABLE_H

namespace lom {

inline constexpr int kCurrentDictionaryInvalidText = 4630;

// The text of a string id, or null when the table has none.
const char* ResourceText(int id);

}  // namespace lom

#endif
