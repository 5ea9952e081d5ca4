// Whether a file or folder may be written, asked of its permission bits as
// well as of the system. The bits count even for root, whom the system lets
// write anything: a file someone made read-only is meant to stay as it is,
// whoever runs the program.
#ifndef LOM_FILES_WRITABLEPATH_H
#define LOM_FILES_WRITABLEPATH_H

#include <string>

namespace lom {

// True when the system lets this process write the file or folder at `path`
// and its permission bits give someone the right to.
bool IsWritablePath(const std::string& path);

}  // namespace lom

#endif
