// The temporary files that replacing a file writes beside it. Each is named
// after the file, the writing process and a count within that process,
// NAME.<pid>.<n>.tmp, so that writers never share one, and so that a file
// whose writer died before its rename (killed, or the machine stopped) can
// be told from one whose write is under way: its process no longer runs.
#ifndef LOM_FILES_TEMPORARYFILES_H
#define LOM_FILES_TEMPORARYFILES_H

#include <sys/types.h>

#include <string>

namespace lom {

// Creates a temporary file beside `target`, open for writing, with these
// permission bits less the umask. The descriptor, or -1 with errno set;
// `name` is its path.
int CreateTemporaryBeside(const std::string& target, mode_t mode, std::string& name);

// Removes the temporary files beside `target` whose writers no longer run:
// those named as above, and those of earlier versions of lom-mkdict
// (NAME.tmp-<pid>-<n>). A file of a process that still runs, or that this one
// cannot tell about, is left alone, as is every other name. Nothing is
// reported: the folder may not be readable, and the write goes on either way.
void RemoveStaleTemporaries(const std::string& target);

}  // namespace lom

#endif
