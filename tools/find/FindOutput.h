// lom-find's standard output, which remembers its first failed write: a full
// disk or a closed pipe must not pass for a search that printed its words.
// After a failure nothing more is written, and Finish reports it once.
#ifndef LOM_TOOLS_FIND_FINDOUTPUT_H
#define LOM_TOOLS_FIND_FINDOUTPUT_H

#include <cstdio>
#include <string_view>

namespace lom {

class FindOutput {
 public:
  explicit FindOutput(std::FILE* out) : out_(out) {}

  void Write(std::string_view text);
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool Failed() const { return error_ != 0; }

  // Flushes the output. After a failure says so on `err`, except for a pipe
  // whose reader has gone, which ends quietly as other tools do, and returns
  // the failure status; otherwise returns `status`.
  int Finish(std::FILE* err, int status);

 private:
  void Check(bool written);

  std::FILE* out_;
  int error_ = 0;  // the errno of the first failure
};

}  // namespace lom

#endif
