// Writes a dictionary with lom-mkdict's messages. The file is replaced
// atomically (files/AtomicFile.h): a full disk, a file size limit or a kill
// part way through leave the old dictionary byte for byte, never half of a
// new one. A link stays a link, and writes through to its target even when
// that does not exist yet; a device or a pipe (-o /dev/stdout) is written
// straight.
#ifndef LOM_TOOLS_MKDICT_REPLACEFILE_H
#define LOM_TOOLS_MKDICT_REPLACEFILE_H

#include <string>
#include <string_view>

namespace lom {

// Writes `bytes` to `path`, creating it or replacing it whole. A symbolic
// link stays one, its target replaced, or created when the link points at
// nothing yet; an existing file keeps its permission bits. A path that names
// a device or a FIFO (/dev/stdout) is written straight, having nothing to
// keep. False, with `error` saying why, when any step fails.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace lom

#endif
