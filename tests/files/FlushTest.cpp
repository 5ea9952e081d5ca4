// Which writes wait for the disk: a durable replace flushes the new file and
// then its folder, so that the rename outlives a crash; a cache file asks for
// neither, and is still replaced whole, with the mode it asked for.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "files/AtomicFile.h"
#include "tests/files/FsyncCounter.h"
#include "tests/files/ScratchFolder.h"

namespace lom::test {
namespace {

using FlushTest = ScratchFolder;

TEST_F(FlushTest, ADurableWriteFlushesTheFileAndItsFolder) {
  const int before = FsyncCalls();
  ASSERT_TRUE(WriteFileAtomically(dir_ + "lom.ini", "[A]\nx=1\n").Ok());
  EXPECT_EQ(FsyncCalls() - before, 2);
}

// The cache under $XDG_CACHE_HOME: the user's alone, replaced atomically, and
// never waiting for the disk, since its reader checks what it reads.
TEST_F(FlushTest, ACacheFileIsTheUsersAloneAndNeverWaitsForTheDisk) {
  const mode_t oldMask = ::umask(022);
  const std::string cache = dir_ + "cache/lom/";
  std::filesystem::create_directories(cache);
  AtomicWriteOptions options;
  options.newFileMode = 0600;
  options.durable = false;

  const int before = FsyncCalls();
  ASSERT_TRUE(WriteFileAtomically(cache + "words.cache", "first", options).Ok());
  ASSERT_TRUE(WriteFileAtomically(cache + "words.cache", "second", options).Ok());
  EXPECT_EQ(FsyncCalls() - before, 0);
  EXPECT_EQ(ReadBytes(cache + "words.cache"), "second");
  EXPECT_EQ(ModeOf(cache + "words.cache"), 0600u);
  EXPECT_EQ(NamesIn(cache), std::vector<std::string>{"words.cache"});
  ::umask(oldMask);
}

}  // namespace
}  // namespace lom::test
