// ReplaceFile through symbolic links: a link stays a link and its target
// takes the bytes, whether or not the target exists yet.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestDictionaries.h"
#include "tools/mkdict/ReplaceFile.h"

namespace lom::test {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsLink(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

TEST(ReplaceFileTest, WritesThroughALinkToATargetNotWrittenYet) {
  const std::string folder = MakeTempPath("links");
  ASSERT_TRUE(std::filesystem::create_directories(folder + "/dictionaries"));
  const struct {
    const char* link;
    std::string pointsAt;  // relative to the link's folder, or absolute
    const char* target;    // where the bytes land, relative to `folder`
  } cases[] = {
      {"relative.qdx", "dictionaries/mine.qdx", "dictionaries/mine.qdx"},
      {"absolute.qdx", folder + "/dictionaries/absolute-target.qdx", "dictionaries/absolute-target.qdx"},
      // A link to a link to nothing yet; the second is relative to its own folder.
      {"chain.qdx", "dictionaries/next.qdx", "dictionaries/last.qdx"},
  };
  ASSERT_EQ(::symlink("last.qdx", (folder + "/dictionaries/next.qdx").c_str()), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    const std::string link = folder + "/" + c.link;
    ASSERT_EQ(::symlink(c.pointsAt.c_str(), link.c_str()), 0);
    std::string error;
    ASSERT_TRUE(ReplaceFile(link, "first", error)) << error;
    EXPECT_TRUE(IsLink(link));
    EXPECT_EQ(ReadFile(folder + "/" + c.target), "first");
    ASSERT_TRUE(ReplaceFile(link, "second", error)) << error;
    EXPECT_TRUE(IsLink(link));
    EXPECT_EQ(ReadFile(folder + "/" + c.target), "second");
  }

  // A loop of links has no file at its end: nothing is written.
  const std::string loop = folder + "/loop.qdx";
  ASSERT_EQ(::symlink("loop.qdx", loop.c_str()), 0);
  std::string error;
  EXPECT_FALSE(ReplaceFile(loop, "bytes", error));
  EXPECT_EQ(error, "cannot follow the link " + loop + ": Too many levels of symbolic links");
  // A link into a folder that does not exist cannot be written through.
  const std::string nowhere = folder + "/nowhere.qdx";
  ASSERT_EQ(::symlink("missing/words.qdx", nowhere.c_str()), 0);
  EXPECT_FALSE(ReplaceFile(nowhere, "bytes", error));
  EXPECT_EQ(error, "cannot create a temporary file beside " + nowhere + ": No such file or directory");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace lom::test
