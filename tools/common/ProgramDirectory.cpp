/*
 * Reads the /proc/self/exe link to find the running executable's directory, returned with a final
 * '/', or empty if the link cannot be read.
 */
#include "tools/common/ProgramDirectory.h"

#include <filesystem>
#include <system_error>

namespace lom {

std::string ProgramDirectory() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  std::string directory = program.parent_path().string();
  // A program at the root has parent "/", which keeps its single slash.
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

}  // namespace lom
