// Replaces a file with new bytes so that a failure at any point leaves the
// old file byte for byte: the bytes go to a temporary file beside it, which
// is flushed to the disk and then renamed over the old one. A full disk, a
// file size limit or a kill part way through leave the old dictionary whole
// (at worst with a stray temporary file beside it), never half of a new one.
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
