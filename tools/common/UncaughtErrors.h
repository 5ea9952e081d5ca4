// UncaughtErrors: what the programs do with an exception that nothing else
// catches. The engines report failures through results, but the standard
// library throws when memory runs out (std::bad_alloc) or a thread cannot
// be started (std::system_error). Uncaught, that ends the program with
// "terminate called after throwing an instance of ..." and a core dump.
// Instead the program says "PROGRAM: out of memory" (or what the exception
// says) on standard error and exits with status 2, as after any other
// failure. Files are never left half written: every file the programs write
// is replaced whole through a temporary file, which the exception never
// reaches half way.
#ifndef LOM_TOOLS_COMMON_UNCAUGHTERRORS_H
#define LOM_TOOLS_COMMON_UNCAUGHTERRORS_H

#include <functional>

namespace lom {

inline constexpr int kUncaughtErrorStatus = 2;

// Runs `body` and returns its exit status. An exception it throws, or one
// that reaches the top of any thread, is reported as "PROGRAM: ..." and ends
// the program with kUncaughtErrorStatus. `program` must outlive the run.
int RunReportingUncaughtErrors(const char* program, const std::function<int()>& body);

}  // namespace lom

#endif
