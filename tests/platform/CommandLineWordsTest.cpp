// Splitting a configured command line into words, and putting the word in;
// the default lookup command splits back into the program and its arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CommandLineWords.h"
#include "services/AppServices.h"

namespace lom::test {
namespace {

TEST(CommandLineWordsTest, SplitsAsAShellSplitsWordsAndNothingMore) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"mydict --define %s", {"mydict", "--define", "%s"}},
      {"  a\t b  ", {"a", "b"}},
      {"dict 'my dict' %s", {"dict", "my dict", "%s"}},
      {"dict \"a \\\"b\\\" \\\\ \\n\" x", {"dict", "a \"b\" \\ \\n", "x"}},
      {"a\\ b c", {"a b", "c"}},
      {"pre'fix'\"ed\" $HOME *", {"prefixed", "$HOME", "*"}},
      {"''", {""}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words;
    EXPECT_TRUE(SplitCommandLine(c.line, words)) << c.line;
    EXPECT_EQ(words, c.words) << c.line;
  }
  std::vector<std::string> words;
  for (const char* unbalanced : {"a 'b", "a \"b", "a\\"})
    EXPECT_FALSE(SplitCommandLine(unbalanced, words)) << unbalanced;
}

TEST(CommandLineWordsTest, TheWordStaysInsideItsArgument) {
  const std::vector<std::string> arguments = {"--define", "%s", "--title=%s%s", "100%"};
  EXPECT_EQ(
      SubstituteWord(arguments, "it's a; $(x) %s"),
      (std::vector<std::string>{"--define", "it's a; $(x) %s", "--title=it's a; $(x) %sit's a; $(x) %s", "100%"}));
}

// The program's folder goes into the command line whatever it holds.
TEST(DefaultLookupTargetTest, QuotesTheProgramsFolder) {
  for (const std::string folder : {"/opt/lom/", "/home/ann/my lom/", "/home/o'brien/\"lom\" $HOME/"}) {
    SCOPED_TRACE(folder);
    std::vector<std::string> words;
    ASSERT_TRUE(SplitCommandLine(DefaultLookupTarget(folder).command, words));
    EXPECT_EQ(words, (std::vector<std::string>{folder + "lom-define", "--", "%s"}));
  }
}

}  // namespace
}  // namespace lom::test
