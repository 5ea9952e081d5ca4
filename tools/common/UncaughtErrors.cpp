// Reports exceptions that nothing caught (see UncaughtErrors.h). One that
// leaves main is caught there; one that leaves another thread ends in
// std::terminate, whose handler reports it too and exits at once, since
// nothing else can go on safely then.
#include "tools/common/UncaughtErrors.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace lom {
namespace {

const char* gProgram = "lom";

// Reports without allocating: memory may be what ran out.
void Report(const std::exception_ptr& error) {
  const char* what = "an unknown exception";
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    what = "out of memory";
  } catch (const std::exception& exception) {
    what = exception.what();
  } catch (...) {
  }
  std::fprintf(stderr, "%s: %s\n", gProgram, what);
}

[[noreturn]] void OnTerminate() {
  const std::exception_ptr error = std::current_exception();
  if (error) {
    Report(error);
  } else if (std::uncaught_exceptions() > 0) {
    // An exception on its way out destroyed a thread still running, which
    // ends the program before anything can catch it, or tell what it was.
    // What throws while threads run is an allocation or the start of
    // another thread.
    std::fprintf(stderr, "%s: the system ran out of memory or threads\n", gProgram);
  } else {
    // Without an exception, terminate is a fault of the program: abort as
    // the default handler does, for its core dump.
    std::abort();
  }
  std::_Exit(kUncaughtErrorStatus);
}

}  // namespace

int RunReportingUncaughtErrors(const char* program, const std::function<int()>& body) {
  gProgram = program;
  std::set_terminate(OnTerminate);
  try {
    return body();
  } catch (...) {
    Report(std::current_exception());
  }
  return kUncaughtErrorStatus;
}

}  // namespace lom
