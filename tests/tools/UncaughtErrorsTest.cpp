// What the programs do with an exception nothing caught: report it as
// "PROGRAM: ..." and exit with status 2, from main or from any thread,
// instead of aborting with "terminate called after throwing".
#include <gtest/gtest.h>

#include <csignal>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "tools/common/UncaughtErrors.h"

namespace lom::test {
namespace {

TEST(UncaughtErrorsTest, MainReportsWhatItCaughtAndFails) {
  EXPECT_EQ(RunReportingUncaughtErrors("lom-test", [] { return 1; }), 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunReportingUncaughtErrors("lom-test", []() -> int { throw std::bad_alloc(); }), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "lom-test: out of memory\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(
      RunReportingUncaughtErrors(
          "lom-test",
          []() -> int { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }),
      2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "lom-test: Resource temporarily unavailable\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunReportingUncaughtErrors("lom-test", []() -> int { throw 42; }), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "lom-test: an unknown exception\n");
}

// An exception that leaves another thread cannot reach main: the program
// reports it and ends at once.
TEST(UncaughtErrorsDeathTest, AnotherThreadEndsTheProgramWithTheReport) {
  const auto throwOnAThread = [] {
    return RunReportingUncaughtErrors("lom-test", [] {
      std::thread([] { throw std::bad_alloc(); }).join();
      return 0;
    });
  };
  EXPECT_EXIT(throwOnAThread(), testing::ExitedWithCode(2), "^lom-test: out of memory\n$");
}

// An exception that destroys a thread still running ends the program before
// anything can catch it or tell what it was.
TEST(UncaughtErrorsDeathTest, AThreadLeftRunningByAnExceptionEndsTheProgramWithAReport) {
  const auto leaveAThread = [] {
    return RunReportingUncaughtErrors("lom-test", [] {
      std::vector<std::thread> running;
      running.emplace_back([] { std::this_thread::sleep_for(std::chrono::seconds(10)); });
      throw std::bad_alloc();
      return 0;
    });
  };
  EXPECT_EXIT(leaveAThread(), testing::ExitedWithCode(2), "^lom-test: the system ran out of memory or threads\n$");
}

// Without an exception, terminate is a fault of the program: it aborts, as
// ever, for its core dump.
TEST(UncaughtErrorsDeathTest, TerminateWithoutAnExceptionStillAborts) {
  EXPECT_EXIT(RunReportingUncaughtErrors("lom-test", []() -> int { std::terminate(); }),
              testing::KilledBySignal(SIGABRT), "");
}

}  // namespace
}  // namespace lom::test
