// The application services: settings read at start, the dictionary check,
// help, the string table, and the dictionary lookup over every route.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "services/AppServices.h"
#include "tests/services/FakeDesktop.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

class AppServicesTest : public ::testing::Test {
 protected:
  void WriteSettingsFile(const std::string& text) {
    std::ofstream out(settingsFile_, std::ios::binary | std::ios::trunc);
    out << text;
  }
  AppServices MakeServices() {
    return AppServices("/opt/lom/lom.hlp", settingsFile_, "/opt/lom/", desktop_.Services());
  }

  std::string settingsFile_ = MakeTempPath("lom.ini");
  FakeDesktop desktop_;
  FakeOwner owner_;
};

TEST_F(AppServicesTest, AMissingSettingsFileGivesNoPlacementAndTheDefinitionWindowAsTheOnlyTarget) {
  AppServices services = MakeServices();
  const Placement placement = services.ReadSettings(&owner_);
  EXPECT_EQ(placement.x, 0);
  EXPECT_EQ(placement.y, 0);
  EXPECT_EQ(placement.width, 0);
  EXPECT_EQ(placement.height, 0);
  EXPECT_EQ(services.Target(0).busService, "io.github.lom.Define");
  EXPECT_EQ(services.Target(0).busObject, "Define");
  EXPECT_EQ(services.Target(0).command, "'/opt/lom/lom-define' -- %s");
  EXPECT_TRUE(services.Target(0).messageWindow.empty());
  for (int i = 1; i < AppServices::kLookupTargets; ++i) {
    EXPECT_TRUE(services.Target(i).busService.empty());
    EXPECT_TRUE(services.Target(i).command.empty());
    EXPECT_TRUE(services.Target(i).messageWindow.empty());
    EXPECT_EQ(services.Target(i).messageCommand, 0);
  }
  EXPECT_EQ(services.OwnerView(), &owner_);
  EXPECT_EQ(services.HelpPath(), "/opt/lom/lom.hlp");
  EXPECT_EQ(services.ProgramDirectory(), "/opt/lom/");
}

TEST_F(AppServicesTest, ReadsThePlacementAndTheLookupTargets) {
  WriteSettingsFile(
      "[view]\r\nWindowX=-50\r\nWindowY=20\r\nWindowW=640\r\nWindowH=480\r\n"
      "[Lookup]\r\nDDEService1=org.example.Dict\r\nDDETopic1=Define\r\nMessageWindow1=Dictionary\r\n"
      "MessageCommand1=4101\r\nCommand4=mydict %s\r\n");
  AppServices services = MakeServices();
  const Placement placement = services.ReadSettings(&owner_);
  EXPECT_EQ(placement.x, -50);
  EXPECT_EQ(placement.width, 640);
  EXPECT_EQ(services.Target(0).busService, "org.example.Dict");
  EXPECT_EQ(services.Target(0).busObject, "Define");
  EXPECT_EQ(services.Target(0).messageWindow, "Dictionary");
  EXPECT_EQ(services.Target(0).messageCommand, 4101);
  EXPECT_EQ(services.Target(3).command, "mydict %s");

  services.WritePlacement({10, 11, 700, 500});
  const Placement written = MakeServices().ReadSettings(&owner_);
  EXPECT_EQ(written.x, 10);
  EXPECT_EQ(written.y, 11);
  EXPECT_EQ(written.width, 700);
  EXPECT_EQ(written.height, 500);
}

TEST(PlacementTest, IsUsedOnlyWithASizeAndACornerOnTheScreen) {
  struct Case {
    Placement placement;
    bool usable;
  };
  const Case cases[] = {{{0, 0, 0, 0}, false},         {{10, 10, 0, 300}, false},    {{10, 10, 300, 0}, false},
                        {{1024, 10, 300, 300}, false}, {{10, 768, 300, 300}, false}, {{-50, 10, 300, 300}, true},
                        {{1023, 767, 300, 300}, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(PlacementIsUsable(c.placement, 1024, 768), c.usable)
        << c.placement.x << "," << c.placement.y << " " << c.placement.width << "x" << c.placement.height;
  }
}

// The check is made at every keystroke: it tells which file failed and why,
// once for each file and reason.
TEST_F(AppServicesTest, TheDictionaryCheckTellsEachCauseOnce) {
  AppServices services = MakeServices();
  services.ReadSettings(&owner_);
  EXPECT_FALSE(services.CheckDictionary());
  EXPECT_FALSE(services.CheckDictionary());
  ASSERT_EQ(desktop_.boxes.size(), 1u);
  EXPECT_EQ(desktop_.boxes[0].text,
            "The current dictionary is invalid: use File/Setup... to open the LOM Properties dialog, then select "
            "a new dictionary.\n\nCannot load the dictionary: no dictionary file named.");
  EXPECT_EQ(desktop_.boxes[0].caption, "No Dictionary Available");
  EXPECT_EQ(desktop_.boxes[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(desktop_.boxes[0].owner, &owner_);

  // File names are UTF-8; the box's text is Windows-1252.
  EXPECT_FALSE(services.OpenDictionary("/nonexistent/w\xc3\xb6rter.qdx"));
  EXPECT_FALSE(services.CheckDictionary());
  EXPECT_FALSE(services.CheckDictionary());
  ASSERT_EQ(desktop_.boxes.size(), 2u);
  const std::string reason = "Cannot load the dictionary /nonexistent/w\xf6rter.qdx: no such file";
  EXPECT_EQ(services.NoDictionaryReason(), reason);
  EXPECT_NE(desktop_.boxes[1].text.find("\n\n" + reason + "."), std::string::npos);

  ASSERT_TRUE(services.OpenDictionary(WriteTestDictionary({"cat"}).c_str()));
  EXPECT_TRUE(services.CheckDictionary());
  EXPECT_EQ(desktop_.boxes.size(), 2u);
  // The same failure after a dictionary that loaded is told again.
  EXPECT_FALSE(services.OpenDictionary("/nonexistent/w\xc3\xb6rter.qdx"));
  EXPECT_FALSE(services.CheckDictionary());
  EXPECT_EQ(desktop_.boxes.size(), 3u);
}

// The same name again costs nothing while it names the same file; a file
// rebuilt in its place since is read afresh.
TEST_F(AppServicesTest, OpeningTheOpenDictionaryAgainReadsItOnlyWhenItChanged) {
  AppServices services = MakeServices();
  const std::string path = WriteTestDictionary({"cat"});
  ASSERT_TRUE(services.OpenDictionary(path.c_str()));
  const std::shared_ptr<const Dictionary> first = services.OpenedDictionary();
  ASSERT_TRUE(services.OpenDictionary(path.c_str()));
  EXPECT_EQ(services.OpenedDictionary(), first) << "read again though unchanged";

  const std::string rebuilt = WriteTestDictionary({"cat", "dog", "bird"});
  ASSERT_EQ(std::rename(rebuilt.c_str(), path.c_str()), 0);
  ASSERT_TRUE(services.OpenDictionary(path.c_str()));
  EXPECT_NE(services.OpenedDictionary(), first);
  EXPECT_EQ(services.OpenedDictionary()->WordCount(4), 1);
  EXPECT_EQ(services.DictionaryPath(), path);
}

TEST_F(AppServicesTest, OpensHelpAndReadsTheStringTable) {
  AppServices services = MakeServices();
  services.ReadSettings(&owner_);
  services.ShowHelpTopic(4310);
  services.ShowHelp(HelpCommand::Contents, 0);
  services.ShowHelp(HelpCommand::HelpOnHelp, 0);
  ASSERT_EQ(desktop_.helps.size(), 3u);
  EXPECT_EQ(desktop_.helps[0].file, "/opt/lom/lom.hlp");
  EXPECT_EQ(desktop_.helps[0].command, HelpCommand::Context);
  EXPECT_EQ(desktop_.helps[0].data, 4310);
  EXPECT_EQ(desktop_.helps[0].owner, &owner_);
  EXPECT_EQ(desktop_.helps[1].command, HelpCommand::Contents);
  EXPECT_EQ(desktop_.helps[2].command, HelpCommand::HelpOnHelp);

  EXPECT_EQ(services.LoadResourceText(4630), "-- CURRENT DICTIONARY INVALID --");
  EXPECT_EQ(services.LoadResourceText(4830), "") << "no window shows the menu's descriptions";
  EXPECT_EQ(services.LoadResourceText(1), "");
}

// Nothing configured but the definition window, which neither runs nor
// starts (it is not installed).
TEST_F(AppServicesTest, ALookupThatReachesNothingTellsTheUser) {
  AppServices services = MakeServices();
  services.ReadSettings(&owner_);
  services.LookupWord("cat");
  EXPECT_EQ(desktop_.calls, (std::vector<std::string>{"service io.github.lom.Define/Define cat",
                                                      "start '/opt/lom/lom-define' -- %s cat"}));
  ASSERT_EQ(desktop_.boxes.size(), 1u);
  EXPECT_EQ(desktop_.boxes[0].text,
            "No supported dictionary is running. Please start the dictionary you wish to use, then try the command "
            "again.");
  EXPECT_EQ(desktop_.boxes[0].caption, "Dictionary Lookup Failure");
  EXPECT_EQ(desktop_.boxes[0].icon, MessageIcon::Information);
}

TEST_F(AppServicesTest, ALookupTriesEveryRouteOfEveryTargetInOrder) {
  WriteSettingsFile(
      "[Lookup]\n"
      // 1: its bus service is not running.
      "DDEService1=org.example.Absent\nDDETopic1=Define\n"
      // 2: a running window, reached by the message route.
      "MessageWindow2=Dictionary\nMessageCommand2=4101\n"
      // 3: both routes of one program; the command number 0 disables the
      // window route. The bus reaches it, so its command is not started.
      "DDEService3=org.example.Both\nDDETopic3=Define\nMessageWindow3=Both\nMessageCommand3=0\n"
      "Command3=both %s\n"
      // 4: a service without an object has no bus route; a command that starts.
      "DDEService4=org.example.NoTopic\nCommand4=mydict --define %s\n");
  desktop_.windows["Dictionary"] = 77;
  desktop_.windows["Both"] = 78;
  desktop_.acceptingServices["org.example.Both/Define"] = true;
  desktop_.startable["mydict --define %s"] = true;
  desktop_.startable["both %s"] = true;
  AppServices services = MakeServices();
  services.ReadSettings(&owner_);
  desktop_.clipboard = "earlier";

  services.LookupWord("o'er-long");
  EXPECT_EQ(desktop_.calls, (std::vector<std::string>{
                                "service org.example.Absent/Define o'er-long",
                                "find Dictionary",
                                "send 77 4101 44040199 clipboard=o'er-long",
                                "service org.example.Both/Define o'er-long",
                                "start mydict --define %s o'er-long",
                            }));
  EXPECT_TRUE(desktop_.boxes.empty());
  EXPECT_EQ(desktop_.clipboard, "o'er-long");
}

// The definition window that comes with the program: reached on the bus when
// it runs, started when it does not (never both), and only while the user's
// settings file names no key of target 1.
TEST_F(AppServicesTest, TheDefaultTargetReachesTheDefinitionWindowOnce) {
  const std::string command = "'/opt/lom/lom-define' -- %s";
  desktop_.startable[command] = true;
  {
    AppServices services = MakeServices();
    services.ReadSettings(&owner_);
    services.LookupWord("cat");
    desktop_.acceptingServices["io.github.lom.Define/Define"] = true;
    services.LookupWord("dog");
  }
  EXPECT_EQ(desktop_.calls,
            (std::vector<std::string>{"service io.github.lom.Define/Define cat", "start " + command + " cat",
                                      "service io.github.lom.Define/Define dog"}));
  EXPECT_TRUE(desktop_.boxes.empty());

  // Any key of target 1, even empty, makes it the user's.
  for (const char* file : {"[Lookup]\nCommand1=\n", "[lookup]\nmessagewindow1=Dictionary\n",
                           "[Lookup]\nDDEService1=org.example.Dict\nDDETopic1=Define\n"}) {
    SCOPED_TRACE(file);
    WriteSettingsFile(file);
    AppServices services = MakeServices();
    services.ReadSettings(&owner_);
    EXPECT_NE(services.Target(0).busService, "io.github.lom.Define");
    EXPECT_EQ(services.Target(0).command, "");
  }
  // A target other than the first leaves the default in place.
  WriteSettingsFile("[Lookup]\nCommand2=mydict %s\n");
  AppServices services = MakeServices();
  services.ReadSettings(&owner_);
  EXPECT_EQ(services.Target(0).command, command);
  EXPECT_EQ(services.Target(1).command, "mydict %s");
}

TEST_F(AppServicesTest, AWindowRouteFindsOnlyAWindowOfThatTitle) {
  WriteSettingsFile("[Lookup]\nMessageWindow1=Dictionary\nMessageCommand1=5\n");
  desktop_.windows["Dictionary Pro"] = 9;
  AppServices services = MakeServices();
  services.ReadSettings(&owner_);
  services.LookupWord("cat");
  EXPECT_EQ(desktop_.calls, std::vector<std::string>{"find Dictionary"});
  ASSERT_EQ(desktop_.boxes.size(), 1u);
  EXPECT_EQ(desktop_.boxes[0].caption, "Dictionary Lookup Failure");
}

}  // namespace
}  // namespace lom::test
