// The installed dictionaries: the folders looked in, what each holds, one
// dictionary for each name with the user's first, the names -d takes, and
// the order of the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/InstalledDictionaries.h"
#include "tests/settings/ScratchFiles.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

// Each case lists the folders DictionaryFolders must return, the user's first. With an absolute
// data home that folder is DATA/lom/dictionaries/; otherwise it is
// HOME/.local/share/lom/dictionaries/.
TEST(InstalledDictionariesTest, TheUsersFolderIsLookedInBeforeTheProgramsOwn) {
  struct Case {
    SettingsEnvironment environment;
    std::string program;
    std::vector<std::string> folders;
  };
  // An empty home and data home leave only the program folder. An empty program folder leaves only
  // the user's.
  const Case cases[] = {
      {{"", "/home/ann", ""}, "/opt/lom/", {"/home/ann/.local/share/lom/dictionaries/", "/opt/lom/"}},
      {{"", "/home/ann/", "/data"}, "/opt/lom/", {"/data/lom/dictionaries/", "/opt/lom/"}},
      // A relative XDG_DATA_HOME is not taken.
      {{"", "/home/ann", "data"}, "/opt/lom/", {"/home/ann/.local/share/lom/dictionaries/", "/opt/lom/"}},
      {{"", "", ""}, "/opt/lom/", {"/opt/lom/"}},
      {{"", "/home/ann", ""}, "", {"/home/ann/.local/share/lom/dictionaries/"}},
      // The program kept in the user's folder is looked in once.
      {{"", "/home/ann", ""}, "/home/ann/.local/share/lom/dictionaries/", {"/home/ann/.local/share/lom/dictionaries/"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.environment.home + " " + c.environment.dataHome + " " + c.program);
    // The whole vector is compared, so both the order and the absence of duplicates are checked.
    EXPECT_EQ(DictionaryFolders(c.program, c.environment), c.folders);
  }
}

// Two fresh temporary folders, each ending in '/', because Install and the expected paths join a
// folder and a file name by plain concatenation.
class InstalledDictionariesFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    user_ = MakeTempPath("user") + "/";
    program_ = MakeTempPath("program") + "/";
    std::filesystem::create_directories(user_);
    std::filesystem::create_directories(program_);
  }
  // A dictionary of `count` words named NAME.qdx in the folder.
  static void Install(const std::string& folder, const std::string& name, const std::string& description, int count) {
    std::vector<std::string> words;
    // For count 3 the words are worda, wordb and wordc. The count is what Described later shows
    // after the description.
    for (int i = 0; i < count; ++i) words.push_back("word" + std::string(1, static_cast<char>('a' + i)));
    // copy_file with default options throws if the target already exists, so a name can go into a
    // folder only once.
    std::filesystem::copy_file(WriteTestDictionary(words, description), folder + name + ".qdx");
  }
  // The user's folder comes first, which is what lets the user's british.qdx hide the program's.
  std::vector<std::string> Folders() const { return {user_, program_}; }

  std::string user_, program_;
};

// Writes each dictionary as 'name: description, words' when it is readable and as 'name: problem'
// otherwise, so one EXPECT_EQ checks the whole list and its order.
std::vector<std::string> Described(const std::vector<InstalledDictionary>& dictionaries) {
  std::vector<std::string> lines;
  for (const InstalledDictionary& d : dictionaries) {
    lines.push_back(d.name + ": " + (d.readable ? d.description + ", " + std::to_string(d.words) : d.problem));
  }
  return lines;
}

TEST_F(InstalledDictionariesFolders, FindsEachNameOnceTheUsersFirst) {
  Install(program_, "words", "American English, huge", 5);
  Install(program_, "british", "British English, huge", 4);
  Install(user_, "british", "British English, my own", 2);
  Install(user_, "caf\xC3\xA9", "Caf\xC3\xA9 words", 1);
  WriteBytes(program_ + "broken.qdx", "not a dictionary");
  WriteBytes(program_ + "notes.txt", "not a .qdx file");
  std::filesystem::create_directory(program_ + "folder.qdx");

  const std::vector<InstalledDictionary> found = FindInstalledDictionaries(Folders());
  // Expected in name order, with one entry per name. notes.txt is skipped for its extension, the
  // directory folder.qdx is not listed, and broken.qdx is listed with its problem. The café name
  // keeps its UTF-8 bytes, while its description comes back with é as the single byte E9.
  EXPECT_EQ(Described(found),
            (std::vector<std::string>{"british: British English, my own, 2", "broken: not a QDX dictionary",
                                      "caf\xC3\xA9: Caf\xE9 words, 1", "words: American English, huge, 5"}));
  EXPECT_EQ(found[0].path, user_ + "british.qdx");

  EXPECT_EQ(InstalledDictionaryPath("british", Folders()), user_ + "british.qdx");
  EXPECT_EQ(InstalledDictionaryPath("words", Folders()), program_ + "words.qdx");
  // A directory, an uninstalled name, a name with its extension, a relative path out of the folder
  // and an empty name all give an empty path.
  for (const char* notInstalled : {"folder", "missing", "words.qdx", "../program/words", ""}) {
    EXPECT_EQ(InstalledDictionaryPath(notInstalled, Folders()), "") << notInstalled;
  }
  // A missing folder holds none.
  EXPECT_TRUE(FindInstalledDictionaries({user_ + "missing/"}).empty());
}

TEST_F(InstalledDictionariesFolders, TheMenuKeepsAFamilyTogetherSmallestFirst) {
  Install(program_, "words", "American English, huge", 5);
  Install(program_, "common", "American English, common words", 2);
  Install(program_, "phrases", "Phrases from WordNet", 3);
  Install(program_, "british", "British English, huge", 4);
  Install(program_, "everything", "American English, everything", 9);
  WriteBytes(program_ + "aardvark.qdx", "QDX0");
  std::vector<InstalledDictionary> found = FindInstalledDictionaries(Folders());
  SortForMenu(found);
  std::vector<std::string> names;
  for (const InstalledDictionary& d : found) names.push_back(d.name);
  // The American English dictionaries stay together, ordered by word count (common 2, words 5,
  // everything 9), ahead of british and phrases. aardvark, first by name, comes last.
  EXPECT_EQ(names, (std::vector<std::string>{"common", "words", "everything", "british", "phrases", "aardvark"}));
}

}  // namespace
}  // namespace lom::test
