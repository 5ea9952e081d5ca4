// A dictionary replaced atomically, with lom-mkdict's messages (see ReplaceFile.h).
#include "tools/mkdict/ReplaceFile.h"

#include <cerrno>
#include <cstring>

#include "files/AtomicFile.h"

namespace lom {
namespace {

std::string Message(const AtomicWriteResult& result, const std::string& path) {
  // A failure the system does not name is still a failure to write.
  const std::string reason = std::strerror(result.systemError != 0 ? result.systemError : EIO);
  switch (result.error) {
    case AtomicWriteError::ReadOnly: return "cannot write " + path + ": the file is read-only";
    case AtomicWriteError::LinkNotFollowed: return "cannot follow the link " + path + ": " + reason;
    case AtomicWriteError::NoTemporaryFile: return "cannot create a temporary file beside " + path + ": " + reason;
    case AtomicWriteError::OpenFailed: return "cannot open " + path + ": " + reason;
    case AtomicWriteError::None:
    case AtomicWriteError::NotAFile:
    case AtomicWriteError::WriteFailed: break;
  }
  return "cannot write " + path + ": " + reason;
}

}  // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error) {
  AtomicWriteOptions options;
  options.writeIntoSpecialFiles = true;
  const AtomicWriteResult result = WriteFileAtomically(path, bytes, options);
  if (!result.Ok()) error = Message(result, path);
  return result.Ok();
}

}  // namespace lom
