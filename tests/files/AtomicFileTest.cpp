// Replacing a file atomically: what a failure leaves (the old file byte for
// byte and no temporary file), the links, permission bits and owners that
// stay, the files it refuses or writes straight into, and the temporary files
// of writers that died.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "files/AtomicFile.h"
#include "files/WritablePath.h"
#include "tests/files/ScratchFolder.h"

namespace lom::test {
namespace {

using AtomicFileTest = ScratchFolder;

// The id of a process that has ended: a child that exits at once, reaped.
pid_t DeadProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

ino_t Inode(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(AtomicFileTest, ReplacesTheFileWholeOrMakesIt) {
  const std::string path = dir_ + "file";
  ASSERT_TRUE(WriteFileAtomically(path, "first").Ok());
  EXPECT_EQ(ReadBytes(path), "first");
  const ino_t before = Inode(path);
  ASSERT_TRUE(WriteFileAtomically(path, std::string(100000, 'x')).Ok());
  EXPECT_EQ(ReadBytes(path), std::string(100000, 'x'));
  EXPECT_NE(Inode(path), before) << "a new file took the old one's place";
  ASSERT_TRUE(WriteFileAtomically(path, "").Ok());
  EXPECT_EQ(ReadBytes(path), "");
  EXPECT_EQ(Names(), std::vector<std::string>{"file"});
}

// The system kills a process whose write passes its file size limit, with
// SIGXFSZ, unless the process ignores that signal: the write is refused
// before it starts instead, and the old file stays whole.
TEST_F(AtomicFileTest, AFileSizeLimitFailsTheWriteAndKillsNothing) {
  const std::string path = dir_ + "file";
  WriteBytes(path, "old");
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    const struct rlimit small = {64, 64};
    ::setrlimit(RLIMIT_FSIZE, &small);
    const AtomicWriteResult result = WriteFileAtomically(path, std::string(4096, 'v'));
    ::_exit(result.error == AtomicWriteError::WriteFailed && result.systemError == EFBIG ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"file"});
}

// A full disk stops the write part way, where the system lets the test mount
// a small file system of its own.
TEST_F(AtomicFileTest, AFullDiskLeavesTheOldFileWhole) {
  const std::string folder = dir_ + "small";
  std::filesystem::create_directory(folder);
  if (std::system(("mount -t tmpfs -o size=64k tmpfs " + folder + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no file system could be mounted";
  }
  const std::string path = folder + "/file";
  WriteBytes(path, "old");
  const AtomicWriteResult result = WriteFileAtomically(path, std::string(256 * 1024, 'v'));
  EXPECT_EQ(result.error, AtomicWriteError::WriteFailed);
  EXPECT_EQ(result.systemError, ENOSPC);
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"file"});
  EXPECT_EQ(std::system(("umount " + folder).c_str()), 0);
}

TEST_F(AtomicFileTest, RefusesPathsItCannotReplaceAndLeavesNothingBehind) {
  const struct {
    const char* what;
    std::string path;
    AtomicWriteError error;
    int systemError;
  } cases[] = {
      {"a missing folder", dir_ + "none/file", AtomicWriteError::NoTemporaryFile, ENOENT},
      {"a file as a folder", dir_ + "plain/file", AtomicWriteError::WriteFailed, ENOTDIR},
      {"a folder", dir_ + "folder", AtomicWriteError::NotAFile, EISDIR},
      {"no path", "", AtomicWriteError::WriteFailed, ENOENT},
  };
  WriteBytes(dir_ + "plain", "plain");
  std::filesystem::create_directory(dir_ + "folder");
  for (const auto& c : cases) {
    const AtomicWriteResult result = WriteFileAtomically(c.path, "new");
    EXPECT_EQ(result.error, c.error) << c.what;
    EXPECT_EQ(result.systemError, c.systemError) << c.what;
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "plain"}));
  EXPECT_EQ(ReadBytes(dir_ + "plain"), "plain");
}

// A link stays a link, and the file at the end of its chain is written, even
// when it does not exist yet.
TEST_F(AtomicFileTest, WritesThroughLinksAndKeepsThem) {
  std::filesystem::create_directory(dir_ + "sub");
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it holds
    std::string written;                                     // the path written
    std::string target;                                      // the file that gets the bytes
  } cases[] = {
      {"to a file", {{"a", "file"}}, "a", "file"},
      {"to a file not made yet", {{"b", "new"}}, "b", "new"},
      {"a chain", {{"c1", "c2"}, {"c2", dir_ + "sub/c3"}, {"sub/c3", "../file"}}, "c1", "file"},
      {"from a subfolder", {{"sub/d", "../later"}}, "sub/d", "later"},
      {"absolute, not made yet", {{"e", dir_ + "sub/absolute"}}, "e", "sub/absolute"},
  };
  WriteBytes(dir_ + "file", "old");
  for (const auto& c : cases) {
    for (const auto& [name, destination] : c.links) std::filesystem::create_symlink(destination, dir_ + name);
    const AtomicWriteResult result = WriteFileAtomically(dir_ + c.written, c.what);
    EXPECT_TRUE(result.Ok()) << c.what << ": " << result.systemError;
    EXPECT_EQ(ReadBytes(dir_ + c.target), c.what);
    for (const auto& link : c.links) EXPECT_TRUE(IsLink(dir_ + link.first)) << c.what << ": " << link.first;
  }
}

TEST_F(AtomicFileTest, ALinkThatLoopsIsNotFollowed) {
  std::filesystem::create_symlink("b", dir_ + "a");
  std::filesystem::create_symlink("a", dir_ + "b");
  const AtomicWriteResult result = WriteFileAtomically(dir_ + "a", "new");
  EXPECT_EQ(result.error, AtomicWriteError::LinkNotFollowed);
  EXPECT_EQ(result.systemError, ELOOP);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
}

// An existing file keeps its bits; a new one gets the caller's, less the
// umask, as open(2) gives them.
TEST_F(AtomicFileTest, KeepsPermissionBitsAndGivesANewFileTheCallersMode) {
  const mode_t oldMask = ::umask(022);
  const struct {
    unsigned existing;  // 0: no file yet
    unsigned newFileMode;
    unsigned expected;
  } cases[] = {
      {0640, 0666, 0640}, {0600, 0644, 0600}, {0755, 0600, 0755}, {02750, 0666, 02750},
      {0, 0666, 0644},    {0, 0600, 0600},    {0, 0777, 0755},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = dir_ + std::to_string(++n);
    if (c.existing != 0) {
      WriteBytes(path, "old");
      ASSERT_EQ(::chmod(path.c_str(), c.existing), 0);
    }
    AtomicWriteOptions options;
    options.newFileMode = c.newFileMode;
    EXPECT_TRUE(WriteFileAtomically(path, "new", options).Ok());
    EXPECT_EQ(ModeOf(path), c.expected) << std::oct << c.existing << " " << c.newFileMode;
  }
  ::umask(oldMask);
}

// Only root can give a file to another user; what the system allows, the
// new file keeps.
TEST_F(AtomicFileTest, KeepsTheOwnersWhereTheSystemAllows) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file another user's";
  const std::string path = dir_ + "file";
  WriteBytes(path, "old");
  ASSERT_EQ(::chown(path.c_str(), 12345, 23456), 0);
  ASSERT_EQ(::chmod(path.c_str(), 04755), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "new").Ok());
  struct stat status;
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, 12345u);
  EXPECT_EQ(status.st_gid, 23456u);
  EXPECT_EQ(status.st_mode & 07777, 04755u) << "the set-id bit survives the change of owner";
}

TEST_F(AtomicFileTest, LeavesAReadOnlyFileAloneWhoeverWrites) {
  const std::string path = dir_ + "file";
  std::filesystem::create_symlink("file", dir_ + "link");
  for (const unsigned mode : {0444u, 0400u, 0u}) {
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
    const ino_t inode = Inode(path);
    for (const std::string& written : {path, dir_ + "link"}) {
      const AtomicWriteResult result = WriteFileAtomically(written, "new");
      EXPECT_EQ(result.error, AtomicWriteError::ReadOnly) << std::oct << mode << " " << written;
    }
    EXPECT_EQ(Inode(path), inode);
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(ReadBytes(path), "old");
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"file", "link"}));
}

TEST_F(AtomicFileTest, WritesIntoSpecialFilesOnlyWhenAsked) {
  const std::string fifo = dir_ + "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/null", dir_ + "null");

  // Refused without being opened: opening the pipe would wait for a reader.
  for (const std::string& path : {fifo, dir_ + "null"}) {
    const AtomicWriteResult result = WriteFileAtomically(path, "new");
    EXPECT_EQ(result.error, AtomicWriteError::NotAFile) << path;
  }

  AtomicWriteOptions into;
  into.writeIntoSpecialFiles = true;
  EXPECT_TRUE(WriteFileAtomically(dir_ + "null", "new", into).Ok());
  EXPECT_TRUE(IsLink(dir_ + "null"));
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_TRUE(WriteFileAtomically(fifo, "through the pipe", into).Ok());
  char buffer[64] = {};
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 16);
  EXPECT_EQ(std::string(buffer), "through the pipe");
  ::close(reader);
  EXPECT_EQ(WriteFileAtomically(dir_, "new", into).error, AtomicWriteError::NotAFile);
  EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "null"}));
}

// A writer killed before its rename leaves its temporary file behind; the
// next write beside it removes it, but never the file of a writer that still
// runs, nor any other name.
TEST_F(AtomicFileTest, RemovesTheTemporaryFilesOfWritersThatDied) {
  const std::string dead = std::to_string(DeadProcessId());
  const std::string parent = std::to_string(::getppid());
  const std::string self = std::to_string(::getpid());
  const std::vector<std::string> stale = {"file." + dead + ".0.tmp", "file." + dead + ".12.tmp",
                                          "file.tmp-" + dead + "-3"};
  const std::vector<std::string> kept = {
      "file." + parent + ".7.tmp",
      "file." + self + ".9.tmp",
      "file.tmp-" + parent + "-0",
      "file.1.tmp",
      "file.bak",
      "file.x.0.tmp",
      "file." + dead + ".tmp",
      "file." + dead + ".0.tmp~",
      "other." + dead + ".0.tmp",
      "file." + dead + "x.0.tmp",
      "file.tmp-" + dead,
  };
  for (const auto& name : stale) WriteBytes(dir_ + name, "");
  for (const auto& name : kept) WriteBytes(dir_ + name, "");
  ASSERT_TRUE(WriteFileAtomically(dir_ + "file", "new").Ok());
  std::vector<std::string> expected = kept;
  expected.push_back("file");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(), expected);
}

// A file the program alone makes is replaced outright: a link in its place
// is replaced rather than written through, a read-only file too, and the new
// file has the caller's mode and the writer's owner; the pieces go out in
// their order.
TEST_F(AtomicFileTest, AFileReplacedOutrightKeepsNothingOfWhatStoodThere) {
  AtomicWriteOptions outright;
  outright.newFileMode = 0600;
  outright.keepExisting = false;
  const std::string path = dir_ + "cache";
  const std::string elsewhere = dir_ + "elsewhere";
  ASSERT_TRUE(WriteFileAtomically(elsewhere, "not to be touched").Ok());
  ASSERT_EQ(::symlink(elsewhere.c_str(), path.c_str()), 0);
  ASSERT_TRUE(WriteFileAtomically(path, std::vector<std::string_view>{"new ", "bytes"}, outright).Ok());
  EXPECT_FALSE(IsLink(path));
  EXPECT_EQ(ReadBytes(path), "new bytes");
  EXPECT_EQ(ReadBytes(elsewhere), "not to be touched");
  struct stat status;
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(status.st_uid, ::geteuid());

  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_TRUE(WriteFileAtomically(path, "again", outright).Ok());
  EXPECT_EQ(ReadBytes(path), "again");
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(Names(), (std::vector<std::string>{"cache", "elsewhere"}));
}

TEST_F(AtomicFileTest, TellsWhichPathsMayBeWritten) {
  const struct {
    const char* name;
    unsigned mode;  // 0: nothing is made
    bool folder;
    bool writable;
  } cases[] = {
      {"file", 0644, false, true},  {"owner-only", 0200, false, true}, {"read-only", 0444, false, false},
      {"folder", 0755, true, true}, {"closed", 0555, true, false},     {"missing", 0, false, false},
  };
  for (const auto& c : cases) {
    const std::string path = dir_ + c.name;
    if (c.folder) std::filesystem::create_directory(path);
    if (!c.folder && c.mode != 0) WriteBytes(path, "");
    if (c.mode != 0) {
      ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    }
    EXPECT_EQ(IsWritablePath(path), c.writable) << c.name;
  }
}

}  // namespace
}  // namespace lom::test
