// Counts the calls of fsync(2) that the program makes, so that a test can see
// which writes are flushed to the disk. FsyncCounter.cpp defines fsync in the
// test program itself, which the static lom_files then calls in place of the
// C library's; it counts the call and makes the system call as that would.
#ifndef LOM_TESTS_FILES_FSYNCCOUNTER_H
#define LOM_TESTS_FILES_FSYNCCOUNTER_H

namespace lom::test {

int FsyncCalls();

}  // namespace lom::test

#endif
