// lom-find's checked output (see FindOutput.h).
#include "tools/find/FindOutput.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

#include "tools/find/FindCommand.h"

namespace lom {

// Only the first failure is kept. Its errno is recorded, or EIO when the failed call left errno at
// 0, so Failed() turns true even then.
void FindOutput::Check(bool written) {
  if (written || error_ != 0) return;
  error_ = errno != 0 ? errno : EIO;
}

void FindOutput::Write(std::string_view text) {
  if (Failed()) return;
  // Clearing errno first keeps a value left by an earlier call from being taken as this write's
  // cause.
  errno = 0;
  Check(std::fwrite(text.data(), 1, text.size(), out_) == text.size());
}

void FindOutput::Printf(const char* format, ...) {
  if (Failed()) return;
  std::va_list arguments;
  va_start(arguments, format);
  errno = 0;
  Check(std::vfprintf(out_, format, arguments) >= 0);
  va_end(arguments);
}

int FindOutput::Finish(std::FILE* err, int status) {
  if (!Failed()) {
    errno = 0;
    // Buffered writes can fail only when flushed, so the flush and the stream's error flag are
    // checked before the status is trusted.
    Check(std::fflush(out_) == 0 && !std::ferror(out_));
  }
  if (!Failed()) return status;
  if (error_ != EPIPE) std::fprintf(err, "lom-find: cannot write the output: %s\n", std::strerror(error_));
  return kFindFailed;
}

}  // namespace lom
