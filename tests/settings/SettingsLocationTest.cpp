// Where lom.ini lives: beside a program whose folder may be written, in the
// user's configuration folder otherwise, starting there as a copy of the
// one beside the program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "settings/SettingsLocation.h"
#include "settings/SettingsStorage.h"
#include "tests/settings/ScratchFiles.h"

namespace lom::test {
namespace {

mode_t Mode(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A program folder and a home folder, each in a directory of its own test.
class SettingsLocationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = ::testing::TempDir() + "lom-location-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern + "/";
    program_ = root_ + "program/";
    home_ = root_ + "home";
    std::filesystem::create_directories(program_);
    std::filesystem::create_directories(home_);
  }
  void TearDown() override {
    ::chmod(program_.c_str(), 0700);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // As a system-wide install is: the user may not write beside the program
  // (whoever the user is: the folder's own permission says so).
  void InstallForEveryone() { ASSERT_EQ(::chmod(program_.c_str(), 0555), 0); }
  SettingsEnvironment Environment() const { return {"", home_}; }
  std::string UserFile() const { return home_ + "/.config/lom/lom.ini"; }

  std::string root_, program_, home_;
};

TEST_F(SettingsLocationTest, BesideAProgramWhoseFolderMayBeWritten) {
  WriteBytes(program_ + "lom.ini", "[Range]\nShortest=3\n");
  EXPECT_EQ(LocateSettingsFile(program_, Environment()), program_ + "lom.ini");
  EXPECT_FALSE(std::filesystem::exists(home_ + "/.config")) << "nothing is made in the user's folder";
}

TEST_F(SettingsLocationTest, ASystemWideInstallStartsTheUsersFileAsACopy) {
  const std::string system = "\xEF\xBB\xBF[Range]\r\nShortest=3\r\n[Expansions]\r\nAt=[\xC3\xA9]\r\n";
  WriteBytes(program_ + "lom.ini", system);
  InstallForEveryone();

  EXPECT_EQ(LocateSettingsFile(program_, Environment()), UserFile());
  EXPECT_EQ(ReadBytes(UserFile()), system);
  EXPECT_EQ(Mode(home_ + "/.config"), 0700u);
  EXPECT_EQ(Mode(home_ + "/.config/lom"), 0700u);
  EXPECT_EQ(ReadBytes(program_ + "lom.ini"), system);

  // From then on the user's own file is used as it is, never copied over.
  WriteBytes(UserFile(), "[Range]\nShortest=5\n");
  EXPECT_EQ(LocateSettingsFile(program_, Environment()), UserFile());
  EXPECT_EQ(ReadBytes(UserFile()), "[Range]\nShortest=5\n");
}

TEST_F(SettingsLocationTest, WithNothingBesideTheProgramTheUserStartsAfresh) {
  InstallForEveryone();
  EXPECT_EQ(LocateSettingsFile(program_, Environment()), UserFile());
  EXPECT_TRUE(std::filesystem::is_directory(home_ + "/.config/lom")) << "ready for the first write";
  EXPECT_FALSE(std::filesystem::exists(UserFile()));
  EXPECT_FALSE(std::filesystem::exists(program_ + "lom.ini"));
}

TEST_F(SettingsLocationTest, TheConfigurationFolderComesFromTheEnvironment) {
  const struct {
    SettingsEnvironment environment;
    std::string expected;
  } cases[] = {
      {{"/xdg", "/home/u"}, "/xdg/lom/lom.ini"},
      {{"/xdg/", "/home/u"}, "/xdg/lom/lom.ini"},
      {{"", "/home/u"}, "/home/u/.config/lom/lom.ini"},
      {{"relative/path", "/home/u/"}, "/home/u/.config/lom/lom.ini"},  // not absolute: ignored
      {{"", ""}, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UserSettingsPath(c.environment), c.expected) << c.environment.configHome << " " << c.environment.home;
  }

  InstallForEveryone();
  const std::string xdg = root_ + "xdg";
  EXPECT_EQ(LocateSettingsFile(program_, {xdg, home_}), xdg + "/lom/lom.ini");
  EXPECT_TRUE(std::filesystem::is_directory(xdg + "/lom"));
}

// When the user's folder cannot be made, the file beside the program is
// still read (its writes will fail, and say why).
TEST_F(SettingsLocationTest, WithoutAUsersFolderTheSystemFileIsRead) {
  WriteBytes(program_ + "lom.ini", "[Range]\nShortest=3\n");
  const std::string notAFolder = root_ + "file";
  WriteBytes(notAFolder, "");
  InstallForEveryone();
  EXPECT_EQ(LocateSettingsFile(program_, {"", notAFolder}), program_ + "lom.ini");
  EXPECT_EQ(LocateSettingsFile(program_, {"", ""}), program_ + "lom.ini");
  EXPECT_EQ(LocateSettingsFile("", {"", ""}), "");
}

// A copy of the first part of a file too large to read would lose the rest.
TEST_F(SettingsLocationTest, AFileTooLargeToReadIsNotCopied) {
  WriteBytes(program_ + "lom.ini", "[Range]\nShortest=3\n" + std::string(kSettingsSizeLimit, '\n'));
  InstallForEveryone();
  EXPECT_EQ(LocateSettingsFile(program_, Environment()), program_ + "lom.ini");
  EXPECT_FALSE(std::filesystem::exists(UserFile()));
}

}  // namespace
}  // namespace lom::test
