// The directory of the running program, where its dictionary and settings sit.
#ifndef LOM_TOOLS_COMMON_PROGRAMDIRECTORY_H
#define LOM_TOOLS_COMMON_PROGRAMDIRECTORY_H

#include <string>

namespace lom {

// The directory of the program's own executable, with a final '/', found from
// the executable's path rather than the working directory; empty if unknown.
std::string ProgramDirectory();

}  // namespace lom

#endif
