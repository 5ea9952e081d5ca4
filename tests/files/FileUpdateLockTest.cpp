// The lock around a file's update: one holder at a time, whatever path leads
// to the file, a wait for the holder to let go, and no hang when it never
// does.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "files/FileUpdateLock.h"
#include "tests/files/ScratchFolder.h"

namespace lom::test {
namespace {

using FileUpdateLockTest = ScratchFolder;
using std::chrono::milliseconds;

TEST_F(FileUpdateLockTest, OneUpdateOfAFileAtATimeWhateverPathLeadsToIt) {
  std::filesystem::create_directory(dir_ + "other");
  std::filesystem::create_symlink("../file", dir_ + "other/link");
  {
    const FileUpdateLock first(dir_ + "file");
    ASSERT_TRUE(first.Held());
    for (const std::string& path : {dir_ + "file", dir_ + "other/link"}) {
      const FileUpdateLock second(path, milliseconds{30});
      EXPECT_TRUE(second.Busy()) << path;
      EXPECT_FALSE(second.Held()) << path;
    }
    const FileUpdateLock elsewhere(dir_ + "other/file", milliseconds{0});
    EXPECT_TRUE(elsewhere.Held()) << "a file in another folder is another update";
  }
  const FileUpdateLock after(dir_ + "other/link", milliseconds{0});
  EXPECT_TRUE(after.Held()) << "the first update let it go";
}

TEST_F(FileUpdateLockTest, WaitsForTheHolderToLetGo) {
  auto first = std::make_unique<FileUpdateLock>(dir_ + "file");
  ASSERT_TRUE(first->Held());
  std::thread release([&] {
    std::this_thread::sleep_for(milliseconds{100});
    first.reset();
  });
  const FileUpdateLock second(dir_ + "file", milliseconds{10000});
  release.join();
  EXPECT_TRUE(second.Held());
  EXPECT_FALSE(second.Busy());
}

// A folder that cannot be locked is no reason to stop the update: the write
// that follows says what is wrong with the path, if anything.
TEST_F(FileUpdateLockTest, AFolderThatCannotBeLockedLetsTheUpdateGoAhead) {
  for (const std::string& path : {dir_ + "missing/file", std::string()}) {
    const FileUpdateLock lock(path, milliseconds{0});
    EXPECT_FALSE(lock.Held()) << path;
    EXPECT_FALSE(lock.Busy()) << path;
  }
}

}  // namespace
}  // namespace lom::test
