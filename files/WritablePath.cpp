// Whether a path may be written (see WritablePath.h).
#include "files/WritablePath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lom {

bool IsWritablePath(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return false;
  return (status.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace lom
