// lom, the desktop program: the word search in a window. Everything it needs
// (its settings lom.ini, its help lom.hlp, its dictionary words.qdx) sits in
// the directory of the executable; Application does the rest.
//
// Memory that runs out (std::bad_alloc), or any other exception nothing
// caught, on any thread, ends the program with "lom: out of memory" (or what
// the exception says) on standard error and exit status 2, as the
// command-line programs do (tools/common/UncaughtErrors), instead of an
// abort. lom.ini is only ever replaced whole, so no file is left half
// written.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

#include "ui/Application.h"

namespace {

constexpr int kUncaughtErrorStatus = 2;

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
  std::fprintf(stderr, "lom: %s\n", what);
}

[[noreturn]] void OnTerminate() {
  const std::exception_ptr error = std::current_exception();
  if (error) {
    Report(error);
  } else if (std::uncaught_exceptions() > 0) {
    // An exception on its way out destroyed a thread still running.
    std::fputs("lom: the system ran out of memory or threads\n", stderr);
  } else {
    std::abort();  // a fault of the program's: its core dump
  }
  std::_Exit(kUncaughtErrorStatus);
}

int Run(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("LOM Word Search"));
  // Matches lom.desktop, so the desktop shows the program under its own
  // launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("lom"));
  lom::Application program;
  return program.Run();
}

}  // namespace

int main(int argc, char* argv[]) {
  std::set_terminate(OnTerminate);
  try {
    return Run(argc, argv);
  } catch (...) {
    Report(std::current_exception());
  }
  return kUncaughtErrorStatus;
}
