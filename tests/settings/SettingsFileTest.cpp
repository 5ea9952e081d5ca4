// lom.ini: reading files written by hand the way Windows reads them, writes
// that change one line and keep every other byte, atomic replacement, files
// that are not to be written or read whole, programs saving at the same
// moment, and the settings table's names, defaults and rules.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "files/FileUpdateLock.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsReader.h"
#include "settings/SettingsStorage.h"
#include "settings/SettingsUpdate.h"
#include "tests/settings/HandWrittenSettings.h"
#include "tests/settings/ScratchFiles.h"

namespace lom::test {
namespace {

// Sorted names of every entry in the directory, so a test can compare against an exact list and
// any leftover temporary file shows up.
std::vector<std::string> FilesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Reads at full capacity with '<absent>' as the default, so a missing key can be told apart from
// an empty value.
std::string Text(const std::string& file, const std::string& section, const std::string& key) {
  return ReadSettingText(file, section, key, "<absent>", keys::kTextCapacity).text;
}

// Each test gets a directory of its own for its settings files.
class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "lom-settings-XXXXXX";
    // mkdtemp rewrites the XXXXXX in the string's own buffer, so afterwards pattern names the new
    // directory. A null result means no directory was made, and the test stops.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
    path_ = dir_ + "lom.ini";
  }
  void TearDown() override {
    ::chmod(dir_.c_str(), 0700);
    // The chmod above gives back write permission that a test may have taken from the directory;
    // without it remove_all could not delete the files. Errors are ignored so that teardown cannot
    // fail a test.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string dir_;
  std::string path_;
};

struct ReadCase {
  std::string file;
  const char* section;
  const char* key;
  std::string expected;  // "<absent>" when the default comes back
};

TEST_F(SettingsFileTest, ReadsAFileWrittenByHandAsWindowsDoes) {
  // In the hand-written file, section and key match whatever their case and surrounding blanks,
  // and the first of duplicate keys wins. Lines starting with # or ; are not keys. A section name
  // that appears a second time is not searched again, so [RANGE]'s Longest=12 is never seen.
  const ReadCase cases[] = {
      {kHandWrittenSettings, "Range", "Shortest", "4"},  // blanks trimmed, first duplicate wins
      {kHandWrittenSettings, "rAnGe", " SHORTEST\t", "4"},
      {kHandWrittenSettings, "Range", "Longest", "<absent>"},  // commented out; the second [RANGE] does not count
      {kHandWrittenSettings, "Expansions", "At", "[aeiou]"},
      {kHandWrittenSettings, "EXPANSIONS", "hash", "  x  "},
      {kHandWrittenSettings, "Expansions", "Quoted", "\"mismatched'"},
      {kHandWrittenSettings, "Expansions", "Lone", "\""},
      {kHandWrittenSettings, "Expansions", "NoEquals", "<absent>"},
      {kHandWrittenSettings, "Expansions", "Command1", "open=now"},
      {kHandWrittenSettings, "Files", "Dictionary", ""},
      {kHandWrittenSettings, "Lookup", "DDEService1", "WinWord"},
      {kHandWrittenSettings, "View", "Sorted", "7"},
      {kHandWrittenSettings, "Nowhere", "Key", "<absent>"},
      {"Stray=1\n[A]\nx=2\n", "A", "Stray", "<absent>"},
      {"Stray=1\n[A]\nx=2\n", "", "Stray", "<absent>"},
      {"[A\nx=1\n[B]\ny=2\n", "A", "x", "<absent>"},
      {std::string("[A]\nx=a\0b\n", 10), "A", "x", "a"},
      {"\xEF\xBB\xBF", "A", "x", "<absent>"},
  };
  // A quoted value loses its quotes only when both ends match. A line without '=' is no key, and a
  // value keeps any '=' after the first. Keys before the first section are not found, even under
  // an empty section name. An unclosed [A header opens no section, a NUL ends the value, and a
  // file holding only a byte order mark reads as empty.
  for (const ReadCase& c : cases) {
    WriteBytes(path_, c.file);
    const SettingText read = ReadSettingText(path_, c.section, c.key, "<absent>", keys::kTextCapacity);
    EXPECT_EQ(read.text, c.expected) << c.section << "/" << c.key << " in\n" << c.file;
    // The length reported with the text must always be the text's byte count.
    EXPECT_EQ(read.length, read.text.size());
  }
}

// Capacity counts a terminator, as a Windows buffer does: at most capacity - 1 bytes come back. So
// 7 gives all of abcdef, 4 gives abc, and 1 or 0 give nothing. Quotes are stripped before the cut,
// and a default is cut the same way: xyz at 3 gives xy.
TEST_F(SettingsFileTest, ReadsAtMostCapacityLessOneCharacters) {
  WriteBytes(path_, "[A]\nx=abcdef\nq=\"abcdef\"\n");
  struct {
    const char* key;
    const char* defaultText;
    std::size_t capacity;
    const char* expected;
  } const cases[] = {
      {"x", "", 7, "abcdef"}, {"x", "", 4, "abc"}, {"q", "", 4, "abc"},  // quotes go before the cut
      {"x", "", 1, ""},       {"x", "", 0, ""},    {"none", "xyz", 3, "xy"},
  };
  for (const auto& c : cases) {
    const SettingText read = ReadSettingText(path_, "A", c.key, c.defaultText, c.capacity);
    EXPECT_EQ(read.text, c.expected) << c.key << " " << c.capacity;
    EXPECT_EQ(read.length, std::string(c.expected).size());
  }
}

// Blanks and matched quotes are dropped, then a sign and the digits up to the first other
// character are read, so ' 12abc' gives 12. Letters or a lone sign give 0, not the default. An
// empty or missing value gives the default 5. Values past the int range stop at INT_MAX or
// INT_MIN.
TEST_F(SettingsFileTest, ReadsIntegersAsTheirLeadingDigits) {
  WriteBytes(path_,
             "[Ints]\nSeven=7\nMinus=-50\nLead= 12abc\nPlus=+8\nQuoted=\" 13\"\nLetters=abc\nSign=-\n"
             "Empty=\nHuge=99999999999\nTiny=-99999999999\nMax=2147483647\nMin=-2147483648\n");
  const struct {
    const char* key;
    int expected;
  } cases[] = {
      {"Seven", 7},      {"Minus", -50},   {"Lead", 12},     {"Plus", 8},   {"Quoted", 13},
      {"Letters", 0},    {"Sign", 0},      {"Empty", 5},     {"Absent", 5}, {"Huge", INT_MAX},
      {"Tiny", INT_MIN}, {"Max", INT_MAX}, {"Min", INT_MIN},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadSettingInt(path_, "Ints", c.key, 5), c.expected) << c.key;
}

struct WriteCase {
  const char* what;
  std::optional<std::string> before;  // nothing: there is no file yet
  std::string section;
  std::string key;
  std::string value;
  std::string after;
  std::string readBack;
};

TEST_F(SettingsFileTest, WritesChangeOneLineAndKeepEveryOtherByte) {
  // A found key's whole line becomes key=value, dropping its blanks and trailing comment but
  // keeping the file's spelling of the name. Only the first duplicate and the first section of a
  // name change. A new key goes after the section's last key line, ahead of trailing comments and
  // blanks, or straight after a keyless header. Keys before any section do not belong to a
  // section.
  const WriteCase cases[] = {
      {"in place", "; mine\n[A]\nx = 1 ; old\n# x=0\nodd line\n[B]\nx=2\n", "a", "X", "9",
       "; mine\n[A]\nx=9\n# x=0\nodd line\n[B]\nx=2\n", "9"},
      {"first duplicate", "[A]\nx=1\nx=2\n", "A", "x", "3", "[A]\nx=3\nx=2\n", "3"},
      {"first section", "[A]\nx=1\n[a]\ny=2\n", "A", "y", "5", "[A]\nx=1\ny=5\n[a]\ny=2\n", "5"},
      {"file's spelling", "[a]\nSHORTEST=1\n", "A", "Shortest", "2", "[a]\nSHORTEST=2\n", "2"},
      {"after last key", "[A]\nx=1\n; end of A\n\n[B]\n", "A", "y", "2", "[A]\nx=1\ny=2\n; end of A\n\n[B]\n", "2"},
      {"keyless section", "[A]\n; none\n[B]\n", "A", "y", "2", "[A]\ny=2\n; none\n[B]\n", "2"},
      {"not before sections", "x=1\n[A]\n", "A", "x", "2", "x=1\n[A]\nx=2\n", "2"},
      {"last line unended", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n", "2"},
      // A LF alone would make x's CR part of a CR LF, and change x's value.
      {"unended in a bare CR", "[A]\nx=1\r", "A", "y", "2", "[A]\nx=1\r\r\ny=2\n", "2"},
      {"new section", "[A]\nx=1\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n", "2"},
      {"new section, unended", "[A]\nx=1", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n", "2"},
      {"new section, blank end", "[A]\nx=1\n\n", "B", "y", "2", "[A]\nx=1\n\n[B]\ny=2\n", "2"},
      {"new file", std::nullopt, " B ", " y ", "2", "[B]\ny=2\n", "2"},
      {"empty file", "", "B", "y", "2", "[B]\ny=2\n", "2"},
      {"CR LF kept", "[A]\r\nx=1\r\n", "A", "y", "2", "[A]\r\nx=1\r\ny=2\r\n", "2"},
      {"CR LF section", "[A]\r\nx=1\r\n", "B", "y", "2", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "2"},
      {"byte order mark", "\xEF\xBB\xBF[A]\nx=1\n", "A", "x", "2", "\xEF\xBB\xBF[A]\nx=2\n", "2"},
      {"empty value", "[A]\nx=1\n", "A", "x", "", "[A]\nx=\n", ""},
      {"blanks kept", "[A]\n", "A", "x", "  padded\t", "[A]\nx=\"  padded\t\"\n", "  padded\t"},
      {"quotes kept", "[A]\n", "A", "x", "\"q\"", "[A]\nx=\"\"q\"\"\n", "\"q\""},
      {"single quotes kept", "[A]\n", "A", "x", "'q'", "[A]\nx=\"'q'\"\n", "'q'"},
      {"lone quote", "[A]\n", "A", "x", "\"q", "[A]\nx=\"q\n", "\"q"},
      {"break at the end", "[A]\n", "A", "x", "end\r\n", "[A]\nx=\"end  \"\n", "end  "},
      {"NUL ends it", "[A]\n", "A", "x", std::string("ab\0cd", 5), "[A]\nx=ab\n", "ab"},
      {"bytes as they are", "[A]\n", "A", "x", "caf\xE9 \xC3\xA9", "[A]\nx=caf\xE9 \xC3\xA9\n", "caf\xE9 \xC3\xA9"},
  };
  // An unended last line gets a line end first. A new section is added after one blank line. The
  // file's CR LF is copied and its byte order mark stays. A value with edge blanks or with
  // matching quotes at both ends is wrapped in double quotes so that a read gives it back; a lone
  // leading quote is not wrapped. A value's CR and LF become blanks, and a NUL ends it.
  int n = 0;
  for (const WriteCase& c : cases) {
    // Each case gets its own numbered file, so no case starts from another's result. A case with
    // no 'before' has no file at all.
    const std::string path = dir_ + std::to_string(++n) + ".ini";
    if (c.before) WriteBytes(path, *c.before);
    EXPECT_TRUE(WriteSettingText(path, c.section, c.key, c.value)) << c.what;
    EXPECT_EQ(ReadBytes(path), c.after) << c.what;
    // Reading back through the same names proves the written line is where the reader looks; for
    // example ' B ' and ' y ' find [B] y=2.
    EXPECT_EQ(Text(path, c.section, c.key), c.readBack) << c.what;
  }
}

// Each CR and LF in a value becomes a blank, so '\r\n' gives two. The value then stays on x's line
// and cannot start a key d or a section [B] of its own.
TEST_F(SettingsFileTest, LineBreaksInAValueNeverReachTheFile) {
  WriteBytes(path_, "[A]\nx=1\ny=2\n");
  ASSERT_TRUE(WriteSettingText(path_, "A", "x", "a\nb=c\r\n[B]\rd"));
  EXPECT_EQ(ReadBytes(path_), "[A]\nx=a b=c  [B] d\ny=2\n");
  EXPECT_EQ(Text(path_, "A", "x"), "a b=c  [B] d");
  EXPECT_EQ(Text(path_, "A", "y"), "2");
  EXPECT_EQ(Text(path_, "B", "d"), "<absent>");
}

// Every name here is refused, because each would read back as something else: an empty or blank
// section or key, brackets in a section, '=' in either, a line break, a NUL, or a key starting
// with [, ; or #.
TEST_F(SettingsFileTest, RefusesNamesThatWouldBreakTheFile) {
  const std::string before = "[A]\nx=1\n";
  const struct {
    std::string section;
    std::string key;
  } cases[] = {
      {"", "k"},   {"  ", "k"},  {"A", ""},    {"A", " \t"}, {"A[1]", "k"}, {"A]", "k"}, {"A", "a=b"},
      {"A=", "k"}, {"A", "k\n"}, {"A\r", "k"}, {"A", "[k"},  {"A", ";k"},   {"A", "#k"}, {std::string("\0A", 2), "k"},
  };
  // A refused write leaves the file's bytes as they were and does not create a file that was
  // missing.
  const std::string missing = dir_ + "missing.ini";
  for (const auto& c : cases) {
    WriteBytes(path_, before);
    EXPECT_FALSE(WriteSettingText(path_, c.section, c.key, "v")) << c.section << "/" << c.key;
    EXPECT_EQ(ReadBytes(path_), before) << c.section << "/" << c.key;
    EXPECT_FALSE(WriteSettingInt(missing, c.section, c.key, 1));
    EXPECT_FALSE(std::filesystem::exists(missing));
  }
}

TEST_F(SettingsFileTest, AFullDiskLeavesTheOldFileWhole) {
  // A file-size limit stops the write, as a full disk would, and unlike
  // permissions it stops root too. The system's SIGXFSZ, which would kill the
  // program, is not ignored here: the write must not run into it.
  const std::string before = "[A]\nx=1\n";
  WriteBytes(path_, before);
  struct rlimit old;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Only the soft limit is lowered, to 64 bytes, well under the 4096-byte value. The old limit
  // goes back right after Write, so nothing else in the test process meets it.
  struct rlimit small = old;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  SettingsUpdate update(path_);
  update.SetText("A", "x", std::string(4096, 'v'));
  const SettingsWriteResult result = update.Write();
  ::setrlimit(RLIMIT_FSIZE, &old);

  // The failure is described with the system's text for the error the write met. The old file
  // stays as it was and no temporary file remains.
  EXPECT_EQ(DescribeWriteFailure(result), "File too large");
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"lom.ini"}) << "no temporary file is left behind";
}

TEST_F(SettingsFileTest, AReadOnlyDirectoryLeavesTheOldFileWhole) {
  const std::string before = "[A]\nx=1\n";
  WriteBytes(path_, before);
  ASSERT_EQ(::chmod(dir_.c_str(), 0500), 0);
  // At 0500 the directory can be read, but no file can be created in it, and replacing the
  // settings file needs that. The probe skips the test where permissions are not enforced, as for
  // root; TearDown puts write permission back.
  const std::string probe = dir_ + "probe";
  if (std::ofstream(probe)) {
    std::remove(probe.c_str());
    GTEST_SKIP() << "permissions do not stop this user's writes";
  }
  EXPECT_FALSE(WriteSettingText(path_, "A", "x", "2"));
  EXPECT_EQ(ReadBytes(path_), before);
}

// A path in a missing directory is refused without making the directory. A directory at the path
// is neither replaced nor read from.
TEST_F(SettingsFileTest, RefusesPathsItCannotReplace) {
  const std::string inMissingDirectory = dir_ + "none/lom.ini";
  EXPECT_FALSE(WriteSettingText(inMissingDirectory, "A", "x", "1"));
  EXPECT_FALSE(std::filesystem::exists(dir_ + "none"));

  const std::string directory = dir_ + "dir.ini";
  std::filesystem::create_directory(directory);
  EXPECT_FALSE(WriteSettingText(directory, "A", "x", "1"));
  EXPECT_TRUE(std::filesystem::is_directory(directory));
  EXPECT_EQ(Text(directory, "A", "x"), "<absent>");
}

// A write through a symbolic link replaces the file it points to. The link stays a link, and the
// target keeps its permission bits (0640 here).
TEST_F(SettingsFileTest, KeepsPermissionBitsAndSymbolicLinks) {
  WriteBytes(path_, "[A]\nx=1\n");
  ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
  const std::string link = dir_ + "link.ini";
  std::filesystem::create_symlink("lom.ini", link);

  ASSERT_TRUE(WriteSettingText(link, "A", "x", "2"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(path_), "[A]\nx=2\n");
  struct stat status;
  ASSERT_EQ(::stat(path_.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);

  // A link to settings kept elsewhere, before they exist, makes them there.
  const std::string ahead = dir_ + "ahead.ini";
  std::filesystem::create_symlink("kept/lom.ini", ahead);
  std::filesystem::create_directory(dir_ + "kept");
  ASSERT_TRUE(WriteSettingText(ahead, "A", "x", "3"));
  EXPECT_TRUE(std::filesystem::is_symlink(ahead));
  EXPECT_EQ(ReadBytes(dir_ + "kept/lom.ini"), "[A]\nx=3\n");
}

// Returns the file's inode, or 0 when stat fails. A replaced file gets another inode, so an
// unchanged inode shows the file was left in place.
ino_t Inode(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// Runs `body` in a child process that is stopped after 10 s, so that a call
// that blocks fails the test instead of hanging it. True when the child
// ended on its own with status 0.
template <typename Body>
bool FinishesPromptly(Body body) {
  // The child arms alarm(10). SIGALRM's default action kills it, so it does not exit normally and
  // the result is false. _exit ends the child without running the parent's exit handlers or
  // flushing its buffered output a second time.
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(10);
    ::_exit(body() ? 0 : 1);
  }
  int status = 0;
  // A failed fork returns -1 and also gives false.
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A FIFO would block an open for reading until a writer comes, /dev/zero (reached through a link)
// never ends, and a directory cannot be read as a file. Each must be reported as NotAFile, read as
// absent, refused for writing and named in the warning, without blocking.
TEST_F(SettingsFileTest, OnlyARegularFileIsEverOpened) {
  const std::string fifo = dir_ + "fifo.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string device = dir_ + "device.ini";
  std::filesystem::create_symlink("/dev/zero", device);
  const std::string directory = dir_ + "directory.ini";
  std::filesystem::create_directory(directory);
  for (const std::string& path : {fifo, device, directory}) {
    EXPECT_TRUE(FinishesPromptly([&] {
      const SettingsReader reader(path);
      SettingsUpdate update(path);
      update.SetInt("A", "x", 1);
      return reader.Contents().status == SettingsRead::NotAFile &&
             reader.ReadText("A", "x", "<absent>", keys::kTextCapacity).text == "<absent>" &&
             ReadSettingInt(path, "A", "x", 5) == 5 && update.Write().error == SettingsWriteError::NotAFile &&
             SettingsReadWarning(path, reader.Contents()) ==
                 path + " is not a regular file: no settings are read from it or saved to it";
    })) << path;
  }
  // The FIFO and the directory are still there, unchanged.
  EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_directory(directory));
}

TEST_F(SettingsFileTest, AReadOnlyFileIsLeftAlone) {
  const std::string before = "[A]\nx=1\n";
  WriteBytes(path_, before);
  // Only the file is made read-only; the directory stays writable, so a rename could still replace
  // the file. The update must refuse with ReadOnly, whether called directly or through a link.
  ASSERT_EQ(::chmod(path_.c_str(), 0444), 0);
  const ino_t inode = Inode(path_);
  const std::string link = dir_ + "link.ini";
  std::filesystem::create_symlink("lom.ini", link);

  for (const std::string& path : {path_, link}) {
    SettingsUpdate update(path);
    update.SetInt("A", "x", 2);
    update.SetInt("B", "y", 3);
    const SettingsWriteResult result = update.Write();
    EXPECT_EQ(result.error, SettingsWriteError::ReadOnly) << path;
    EXPECT_EQ(DescribeWriteFailure(result), "the file is read-only");
  }
  EXPECT_FALSE(WriteSettingText(path_, "A", "x", "2"));
  EXPECT_EQ(ReadBytes(path_), before);
  EXPECT_EQ(Inode(path_), inode) << "not replaced by another file";
  // Writing the value already stored succeeds because no bytes need to change, so it never touches
  // the read-only file.
  EXPECT_TRUE(WriteSettingText(path_, "A", "x", "1")) << "a write that changes nothing does not need to write";
  // The refused writes left no temporary file behind.
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"link.ini", "lom.ini"}));

  ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);
  // Once the file is writable again the same write succeeds, which shows the refusal came from the
  // permission bits.
  EXPECT_TRUE(WriteSettingText(path_, "A", "x", "2"));
}

// A write whose process dies before the rename leaves its temporary file;
// the next write clears it away, but never the file of a write that may be
// under way in another process.
TEST_F(SettingsFileTest, AWriteThatDiedLeavesNoTemporaryFileForLong) {
  WriteBytes(path_, "[A]\nx=1\n");
  // The id of a writer that has ended: a child that exits at once.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // Temporary files are named lom.ini.PID.N.tmp. This pid belongs to a process that has ended, so
  // its file is a dead write's.
  const std::string stray = "lom.ini." + std::to_string(child) + ".0.tmp";
  WriteBytes(dir_ + stray, "[A]\nx=");

  // The test process's parent is alive while the test runs, so a file carrying its pid must be
  // kept. So must names that do not fit this file's pattern: a single number, a .bak, a
  // non-numeric pid, or another file's name.
  const std::string running = "lom.ini." + std::to_string(::getppid()) + ".7.tmp";
  const std::vector<std::string> others = {"lom.ini.1.tmp", "lom.ini.bak", "lom.ini.x.0.tmp",
                                           "other.ini." + std::to_string(child) + ".0.tmp"};
  for (const std::string& name : others) WriteBytes(dir_ + name, "");
  WriteBytes(dir_ + running, "");

  EXPECT_TRUE(WriteSettingText(path_, "A", "x", "2"));
  std::vector<std::string> expected = others;
  expected.push_back("lom.ini");
  expected.push_back(running);
  std::sort(expected.begin(), expected.end());
  // Only the dead writer's file is gone.
  EXPECT_EQ(FilesIn(dir_), expected);
  EXPECT_EQ(ReadBytes(path_), "[A]\nx=2\n");
}

// Two programs saving settings at the same moment (two windows, each saving
// its placement, its dictionary or its defaults): each reads the file, sets
// its own keys and replaces it, and neither may undo the other's keys.
TEST_F(SettingsFileTest, TwoProgramsSavingAtOnceKeepEachOthersKeys) {
  // Two processes each make 200 separate one-key updates. Each update reads, sets and replaces the
  // whole file, so the test fails if an update replaces the file with a copy read before the other
  // process's key arrived.
  constexpr int kKeys = 200;
  auto writer = [&](const std::string& name) {
    const pid_t child = ::fork();
    // In the parent the lambda returns the child's pid. The child never returns from it; it ends
    // in _exit with its result.
    if (child != 0) return child;
    bool ok = true;
    for (int n = 0; n < kKeys; ++n) {
      SettingsUpdate update(path_);
      update.SetInt("Keys", name + std::to_string(n), n);
      // ok is combined after Write, so every update is still attempted after one fails.
      ok = update.Write().Ok() && ok;
    }
    ::_exit(ok ? 0 : 1);
  };
  const pid_t writers[] = {writer("one"), writer("two")};
  for (const pid_t child : writers) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every write succeeded";
  }
  const SettingsReader reader(path_);
  int missing = 0;
  for (const char* name : {"one", "two"}) {
    // A missing key reads as -1, which no n equals, so missing counts the keys lost or wrong among
    // the 400.
    for (int n = 0; n < kKeys; ++n) missing += reader.ReadInt("Keys", name + std::to_string(n), -1) != n;
  }
  EXPECT_EQ(missing, 0) << "of " << 2 * kKeys << " keys";
  EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"lom.ini"});
}

// A program that keeps the lock (stopped in the middle of its save, say)
// makes the save fail after a wait, and say why, rather than hang the
// program or write over what it may be saving.
TEST_F(SettingsFileTest, ALockKeptByAnotherProgramFailsTheSaveAndSaysWhy) {
  WriteBytes(path_, "[A]\nx=1\n");
  // The lock held here stands for a program stopped in its save. The update waits only 20 ms for
  // it, then gives up as Busy and leaves the file unchanged.
  const FileUpdateLock other(path_);
  ASSERT_TRUE(other.Held());
  SettingsUpdate update(path_, std::chrono::milliseconds{20});
  update.SetInt("A", "x", 2);
  const SettingsWriteResult result = update.Write();
  EXPECT_EQ(result.error, SettingsWriteError::Busy);
  EXPECT_EQ(DescribeWriteFailure(result), "another program is writing to it");
  EXPECT_EQ(ReadBytes(path_), "[A]\nx=1\n");
}

// A settings file of megabytes is read up to the size limit, at the end of a
// whole line, and is never written back: that would lose its end.
TEST_F(SettingsFileTest, AFileBeyondTheSizeLimitIsReadInPartAndNeverRewritten) {
  const std::string head = "[A]\nx=1\n";
  const std::string straddling = "y=" + std::string(40, 'y') + "\n";
  // Head plus padding is exactly kSettingsSizeLimit - 20 bytes, so the 43-byte y line starts 20
  // bytes before the limit and runs 23 bytes past it.
  std::string bytes = head + std::string(kSettingsSizeLimit - head.size() - 20, '\n');
  bytes += straddling + "z=3\n";
  ASSERT_GT(bytes.size(), kSettingsSizeLimit);
  WriteBytes(path_, bytes);

  const SettingsReader reader(path_);
  EXPECT_EQ(reader.Contents().status, SettingsRead::TooLarge);
  // Reading stops at the end of the last whole line inside the limit, which is just before the y
  // line, at limit - 20 bytes. So neither y nor z is found.
  EXPECT_EQ(reader.Contents().bytes.size(), kSettingsSizeLimit - 20);
  EXPECT_EQ(reader.ReadInt("A", "x", 0), 1);
  EXPECT_EQ(reader.ReadText("A", "y", "<absent>", keys::kTextCapacity).text, "<absent>") << "cut lines do not count";
  EXPECT_EQ(reader.ReadInt("A", "z", 0), 0);
  EXPECT_EQ(SettingsReadWarning(path_, reader.Contents()),
            path_ + " is larger than 1 MB: only its first 1 MB is read, and no settings are saved to it");

  SettingsUpdate update(path_);
  update.SetInt("A", "x", 2);
  const SettingsWriteResult result = update.Write();
  // Rewriting would drop everything past the cut, so the update is refused as TooLarge and the
  // file's bytes stay as they were.
  EXPECT_EQ(result.error, SettingsWriteError::TooLarge);
  EXPECT_EQ(DescribeWriteFailure(result), "it is larger than 1 MB");
  EXPECT_EQ(ReadBytes(path_), bytes);

  // Up to the limit a file is read whole.
  bytes.resize(kSettingsSizeLimit);
  // Cut to exactly the limit, the file is read with status Read and gives no warning.
  WriteBytes(path_, bytes);
  EXPECT_EQ(SettingsReader(path_).Contents().status, SettingsRead::Read);
  EXPECT_EQ(SettingsReadWarning(path_, ReadSettingsBytes(path_)), "");
}

// Save As Defaults and the window's placement each write a group of
// settings: read once, written once, and the same bytes as single writes.
TEST_F(SettingsFileTest, AnUpdateWritesItsChangesAtOnceAsSingleWritesWould) {
  // Starts that probe a write's edges: empty, a byte order mark with CR LF, a comment without a
  // line end, a bare CR at the end, a keyless section before an A with an unended key, and text
  // before any section ending in a bare CR.
  const std::string starts[] = {"",     "\xEF\xBB\xBF[A]\r\nx=1\r\n", "; only a comment", "[A]\nx=1\r", "[B]\n[A]\ny=0",
                                "abc\r"};
  for (const std::string& start : starts) {
    const std::string single = dir_ + "single.ini";
    WriteBytes(single, start);
    WriteBytes(path_, start);
    ASSERT_TRUE(WriteSettingText(single, "A", "x", "2"));
    ASSERT_TRUE(WriteSettingText(single, "C", "z", " 3 "));
    ASSERT_TRUE(WriteSettingInt(single, "A", "y", -4));
    // a/X names the same key as A/x, so this later value 5 replaces the 2.
    ASSERT_TRUE(WriteSettingText(single, "a", "X", "5"));

    SettingsUpdate update(path_);
    update.SetText("A", "x", "2");
    update.SetText("C", "z", " 3 ");
    update.SetInt("A", "y", -4);
    update.SetText("a", "X", "5");
    EXPECT_TRUE(update.Write().Ok());
    // One update of four changes must leave exactly the bytes of four single writes made in the
    // same order.
    EXPECT_EQ(ReadBytes(path_), ReadBytes(single)) << start;
  }

  // A refused name leaves the whole group unwritten.
  const std::string before = ReadBytes(path_);
  SettingsUpdate refused(path_);
  refused.SetText("A", "x", "6");
  // One bad key refuses the whole update with BadName, including the valid x=6, and the file is
  // untouched.
  refused.SetText("A", "bad=key", "7");
  EXPECT_EQ(refused.Write().error, SettingsWriteError::BadName);
  EXPECT_EQ(ReadBytes(path_), before);
}

// The table of settings, spelled out as the file has them.
TEST_F(SettingsFileTest, SettingsHaveTheirNamesAndDefaults) {
  // Each int setting read from a missing file gives its table default: 1, 31 and 1, then 0 for the
  // window place and the message commands. Read from a one-line file spelled as given, it gives
  // 42, which checks both the names and the defaults.
  const std::string missing = dir_ + "missing.ini";
  const struct {
    const char* section;
    std::string key;
    int defaultValue;
    const char* line;  // the setting as the file spells it
    int expectedDefault;
  } ints[] = {
      {keys::kRange, keys::kShortest, keys::kDefaultShortest, "[Range]\nShortest=42\n", 1},
      {keys::kRange, keys::kLongest, keys::kDefaultLongest, "[Range]\nLongest=42\n", 31},
      {keys::kView, keys::kSorted, keys::kDefaultSorted, "[View]\nSorted=42\n", 1},
      {keys::kView, keys::kWindowX, keys::kDefaultWindowPlace, "[View]\nWindowX=42\n", 0},
      {keys::kView, keys::kWindowY, keys::kDefaultWindowPlace, "[View]\nWindowY=42\n", 0},
      {keys::kView, keys::kWindowW, keys::kDefaultWindowPlace, "[View]\nWindowW=42\n", 0},
      {keys::kView, keys::kWindowH, keys::kDefaultWindowPlace, "[View]\nWindowH=42\n", 0},
      {keys::kLookup, keys::LookupKey(keys::kMessageCommand, 1), keys::kDefaultMessageCommand,
       "[Lookup]\nMessageCommand1=42\n", 0},
      {keys::kLookup, keys::LookupKey(keys::kMessageCommand, 4), keys::kDefaultMessageCommand,
       "[Lookup]\nMessageCommand4=42\n", 0},
  };
  for (const auto& c : ints) {
    EXPECT_EQ(ReadSettingInt(missing, c.section, c.key, c.defaultValue), c.expectedDefault) << c.line;
    WriteBytes(path_, c.line);
    EXPECT_EQ(ReadSettingInt(path_, c.section, c.key, c.defaultValue), 42) << c.line;
  }

  const struct {
    const char* section;
    std::string key;
    const char* defaultText;
    const char* line;
  } texts[] = {
      {keys::kExpansions, keys::kAt, keys::kDefaultExpansion, "[Expansions]\nAt=42\n"},
      {keys::kExpansions, keys::kHash, keys::kDefaultExpansion, "[Expansions]\nHash=42\n"},
      {keys::kFiles, keys::kDictionary, "", "[Files]\nDictionary=42\n"},
      {keys::kLookup, keys::LookupKey(keys::kBusService, 1), keys::kDefaultLookupText, "[Lookup]\nDDEService1=42\n"},
      {keys::kLookup, keys::LookupKey(keys::kBusObject, 2), keys::kDefaultLookupText, "[Lookup]\nDDETopic2=42\n"},
      {keys::kLookup, keys::LookupKey(keys::kMessageWindow, 3), keys::kDefaultLookupText,
       "[Lookup]\nMessageWindow3=42\n"},
      {keys::kLookup, keys::LookupKey(keys::kCommand, 4), keys::kDefaultLookupText, "[Lookup]\nCommand4=42\n"},
  };
  for (const auto& c : texts) {
    // Every text setting's default is empty, so a read from the missing file has length 0. The
    // lines spell the lookup names as the file has them: DDEService1, DDETopic2, MessageWindow3,
    // Command4.
    const SettingText absent = ReadSettingText(missing, c.section, c.key, c.defaultText, keys::kTextCapacity);
    EXPECT_EQ(absent.length, 0u) << c.line;
    WriteBytes(path_, c.line);
    EXPECT_EQ(ReadSettingText(path_, c.section, c.key, c.defaultText, keys::kTextCapacity).text, "42") << c.line;
  }

  EXPECT_EQ(ReadSettingFont(missing, keys::kFonts, keys::kPattern, keys::kDefaultPatternFont), DefaultFontSetting());
  EXPECT_EQ(ReadSettingFont(missing, keys::kFonts, keys::kOutput, keys::kDefaultOutputFont), DefaultFontSetting());
  WriteBytes(path_, "[Fonts]\nPattern=1,2,3\nOutput=4,5,6\n");
  // The first three numbers of a font line make the colour, with the first as its low byte: 1,2,3
  // gives 0x030201.
  EXPECT_EQ(ReadSettingFont(path_, keys::kFonts, keys::kPattern, keys::kDefaultPatternFont).colour, 0x030201u);
  EXPECT_EQ(ReadSettingFont(path_, keys::kFonts, keys::kOutput, keys::kDefaultOutputFont).colour, 0x060504u);

  EXPECT_EQ(std::string(keys::kSettingsFileName), "lom.ini");
  EXPECT_EQ(keys::kTextCapacity, 1023u);
  // None of the reads above created the missing file.
  EXPECT_FALSE(std::filesystem::exists(missing)) << "reading creates nothing";
}

// Any Sorted value but 0 means sorted: 7 and -1 do, an empty value falls back to the default and
// does, and 'yes' reads as 0 and does not. An empty Dictionary, quoted or not, gives words.qdx in
// the program folder; ' w.qdx ' is trimmed and kept relative.
TEST_F(SettingsFileTest, SortedIsASwitchAndAnEmptyDictionaryKeepsTheDefault) {
  const struct {
    const char* file;
    bool sorted;
    const char* dictionary;
  } cases[] = {
      {"", true, "/opt/lom/words.qdx"},
      {"[View]\nSorted=0\n[Files]\nDictionary=/d/w.qdx\n", false, "/d/w.qdx"},
      {"[View]\nSorted=7\n[Files]\nDictionary=\n", true, "/opt/lom/words.qdx"},
      {"[View]\nSorted=-1\n[Files]\nDictionary=\"\"\n", true, "/opt/lom/words.qdx"},
      {"[View]\nSorted=yes\n[Files]\nDictionary= w.qdx \n", false, "w.qdx"},
      {"[View]\nSorted=\n", true, "/opt/lom/words.qdx"},
  };
  for (const auto& c : cases) {
    WriteBytes(path_, c.file);
    EXPECT_EQ(IsSortedSetting(ReadSettingInt(path_, keys::kView, keys::kSorted, keys::kDefaultSorted)), c.sorted)
        << c.file;
    const SettingText stored = ReadSettingText(path_, keys::kFiles, keys::kDictionary, "", keys::kTextCapacity);
    EXPECT_EQ(DictionaryPathSetting(stored.text, "/opt/lom/"), c.dictionary) << c.file;
  }
}

// The file is UTF-8 throughout; the search takes expansions in Windows-1252,
// and reads those that earlier versions saved in it.
TEST(ExpansionSettingTest, ExpansionsAreStoredInUtf8AndOlderFilesStillRead) {
  const struct {
    const char* stored;
    const char* expansion;  // Windows-1252
  } reads[] = {
      {"[\xC3\xA9\xC3\xA8]", "[\xE9\xE8]"},  // UTF-8 é, è
      {"[\xE9\xE8]", "[\xE9\xE8]"},          // not UTF-8: Windows-1252, as older files hold
      {"\xC5\x93\xE2\x82\xAC", "\x9C\x80"},  // œ and € are in Windows-1252 too
      {"[a\xC4\x81]", "[a?]"},               // ā is not
      {"[aeiou]", "[aeiou]"},
      {"", ""},
  };
  // Valid UTF-8 is converted to Windows-1252. Bytes that are not UTF-8 are taken as Windows-1252
  // already, and a character Windows-1252 lacks becomes '?'.
  for (const auto& c : reads) EXPECT_EQ(ExpansionSetting(c.stored), c.expansion) << c.stored;
  // StoredExpansion goes the other way, from Windows-1252 to UTF-8; 9C becomes œ's two bytes.
  EXPECT_EQ(StoredExpansion("[\xE9\xE8\x9C]"), "[\xC3\xA9\xC3\xA8\xC5\x93]");
  EXPECT_EQ(StoredExpansion("[aeiou]"), "[aeiou]");
}

// What saving every setting as the new defaults does: a run of writes into a
// file that does not exist yet, then the same run again with other values.
TEST_F(SettingsFileTest, SavingEverySettingReadsBackAndRewritesInPlace) {
  struct Saved {
    int shortest, longest;
    std::string at, hash;
    FontSetting pattern;
    int sorted, windowX;
    std::string dictionary;
    std::string command;
  };
  // Every write is a separate read and replace of the file, in this order. With the file missing
  // at first, this order decides the order of the new sections. ok &= keeps going after a failure,
  // so every write is still tried.
  auto save = [&](const Saved& s) {
    bool ok = WriteSettingInt(path_, keys::kRange, keys::kShortest, s.shortest);
    ok &= WriteSettingInt(path_, keys::kRange, keys::kLongest, s.longest);
    ok &= WriteSettingText(path_, keys::kExpansions, keys::kAt, s.at);
    ok &= WriteSettingText(path_, keys::kExpansions, keys::kHash, s.hash);
    ok &= WriteSettingFont(path_, keys::kFonts, keys::kPattern, s.pattern);
    ok &= WriteSettingFont(path_, keys::kFonts, keys::kOutput, DefaultFontSetting());
    ok &= WriteSettingInt(path_, keys::kView, keys::kSorted, s.sorted);
    ok &= WriteSettingInt(path_, keys::kView, keys::kWindowX, s.windowX);
    ok &= WriteSettingText(path_, keys::kFiles, keys::kDictionary, s.dictionary);
    for (int n = 1; n <= keys::kLookupCount; ++n)
      ok &= WriteSettingText(path_, keys::kLookup, keys::LookupKey(keys::kCommand, n), s.command);
    return ok;
  };
  auto check = [&](const Saved& s) {
    EXPECT_EQ(ReadSettingInt(path_, keys::kRange, keys::kShortest, keys::kDefaultShortest), s.shortest);
    EXPECT_EQ(ReadSettingInt(path_, keys::kRange, keys::kLongest, keys::kDefaultLongest), s.longest);
    EXPECT_EQ(Text(path_, keys::kExpansions, keys::kAt), s.at);
    EXPECT_EQ(Text(path_, keys::kExpansions, keys::kHash), s.hash);
    EXPECT_EQ(ReadSettingFont(path_, keys::kFonts, keys::kPattern, keys::kDefaultPatternFont), s.pattern);
    EXPECT_EQ(ReadSettingFont(path_, keys::kFonts, keys::kOutput, keys::kDefaultOutputFont), DefaultFontSetting());
    EXPECT_EQ(ReadSettingInt(path_, keys::kView, keys::kSorted, keys::kDefaultSorted), s.sorted);
    EXPECT_EQ(ReadSettingInt(path_, keys::kView, keys::kWindowX, keys::kDefaultWindowPlace), s.windowX);
    EXPECT_EQ(Text(path_, keys::kFiles, keys::kDictionary), s.dictionary);
    for (int n = 1; n <= keys::kLookupCount; ++n)
      EXPECT_EQ(Text(path_, keys::kLookup, keys::LookupKey(keys::kCommand, n)), s.command);
  };

  FontSetting pattern = DefaultFontSetting();
  pattern.colour = 0x0000FF;
  pattern.logFont.weight = 700;
  SetFaceName(pattern.logFont, "Courier New");
  const Saved first{3, 12, "[aeiou]", "\xE9\xE8", pattern, 0, -8, "/home/u/W\xC3\xB6rter.qdx", "xdg-open %s"};
  ASSERT_TRUE(save(first));
  check(first);
  const std::string start = "[Range]\nShortest=3\nLongest=12\n\n[Expansions]\nAt=[aeiou]\nHash=\xE9\xE8\n\n[Fonts]\n";
  // Each new section is added after a blank line. WriteSettingText stores the Windows-1252 bytes
  // E9 E8 as they are.
  EXPECT_EQ(ReadBytes(path_).substr(0, start.size()), start);

  const std::string once = ReadBytes(path_);
  ASSERT_TRUE(save(first));
  // Saving the same values again must leave the file byte for byte the same.
  EXPECT_EQ(ReadBytes(path_), once) << "saving the same values changes nothing";

  // INT_MIN must round-trip as text. The command's LF reads back as a blank, which is why check
  // expects 'browse %s'.
  const Saved second{1, 31, " a ", "", DefaultFontSetting(), 1, INT_MIN, "", "browse\n%s"};
  ASSERT_TRUE(save(second));
  check(Saved{1, 31, " a ", "", DefaultFontSetting(), 1, INT_MIN, "", "browse %s"});
  const std::string twice = ReadBytes(path_);
  // With the LF turned into a blank the command stays on one line, so an equal line count means no
  // line was added and every key was replaced in place.
  EXPECT_EQ(std::count(twice.begin(), twice.end(), '\n'), std::count(once.begin(), once.end(), '\n'))
      << "every key replaced in place:\n"
      << twice;
}

}  // namespace
}  // namespace lom::test
