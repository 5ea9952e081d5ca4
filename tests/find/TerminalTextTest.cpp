// Names and paths as lom-find prints them: control characters escaped, so
// that a dictionary's file name cannot drive the terminal. First the escaping
// itself, then the program listing and loading a dictionary whose name holds
// an ESC sequence.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestDictionaries.h"
#include "tools/find/TerminalText.h"

namespace lom::test {
namespace {

TEST(TerminalTextTest, EscapesWhatATerminalWouldObey) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"/home/me/words.qdx", "/home/me/words.qdx"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80"},  // UTF-8 as it is
      {"evil\x1B]0;owned\x07.qdx", "evil\\x1b]0;owned\\x07.qdx"},                                  // retitles a window
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {std::string("nul\0x", 5), "nul\\x00x"},
      {"del\x7F", "del\\x7f"},
      {"csi\xC2\x9B"
       "2J",
       "csi\\xc2\\x9b2J"},               // U+009B, the C1 CSI, in UTF-8
      {"nbsp\xC2\xA0", "nbsp\xC2\xA0"},  // U+00A0, just past the C1 range
      {"latin1 \xE9", "latin1 \\xe9"},   // bytes that are no UTF-8
      {"\x9B"
       "2J",
       "\\x9b2J"},
      {"overlong \xC0\xAF \xE0\x80\xAF", "overlong \\xc0\\xaf \\xe0\\x80\\xaf"},
      {"surrogate \xED\xA0\x80", "surrogate \\xed\\xa0\\x80"},
      {"cut \xE2\x82", "cut \\xe2\\x82"},
      {"back\\slash\\x41", "back\\\\slash\\\\x41"},  // so that every escape reads one way
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeForTerminal(c.text), c.shown) << c.shown;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ProgramRun {
  int status;
  std::string out;
  std::string err;
};

// A copy of lom-find in `program`, with no dictionaries beside it, run with
// its data folder (XDG_DATA_HOME) in `data` and no settings.
ProgramRun RunFind(const std::string& program, const std::string& data, const std::string& arguments) {
  const std::string out = MakeTempPath("out");
  const std::string err = MakeTempPath("err");
  const std::string command = "XDG_CONFIG_HOME='" + data + "/config' XDG_DATA_HOME='" + data + "' timeout 20 '" +
                              program + "' " + arguments + " >'" + out + "' 2>'" + err + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
}

// A dictionary in the user's folder whose file name holds an ESC sequence:
// --list, --info, --check and the load and damage messages print it escaped.
TEST(TerminalTextTest, TheProgramPrintsNamesAndPathsEscaped) {
  const std::string data = MakeTempPath("data");
  const std::string folder = data + "/lom/dictionaries/";
  std::filesystem::create_directories(folder);
  const std::string program = data + "/lom-find";
  std::filesystem::copy_file(LOM_FIND, program);
  const auto find = [&](const std::string& arguments) { return RunFind(program, data, arguments); };
  const std::string name = "evil\x1B]0;owned\x07";
  const std::string shown = "evil\\x1b]0;owned\\x07";
  std::filesystem::copy_file(WriteTestDictionary({"cat", "dog"}, "Two words"), folder + name + ".qdx");
  std::ofstream(folder + "bad\x1B[2J.qdx") << "not a dictionary";

  const ProgramRun list = find("--list");
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out,
            "  NAME                    WORDS  DESCRIPTION\n"
            "  bad\\x1b[2J                  -  cannot be read: not a QDX dictionary\n"
            "  " +
                shown + "        2  Two words\n");

  const std::string path = folder + name + ".qdx";
  const ProgramRun info = find("--info -d '" + path + "'");
  EXPECT_EQ(info.out.substr(0, info.out.find('\n')), "Dictionary:  " + folder + shown + ".qdx");
  const ProgramRun check = find("--check -d '" + path + "'");
  EXPECT_EQ(check.out.substr(0, check.out.find(':')), folder + shown + ".qdx");

  const ProgramRun load = find("-d '" + folder + "bad\x1B[2J.qdx' cat");
  EXPECT_EQ(load.status, 2);
  EXPECT_EQ(load.err, "lom-find: cannot load the dictionary " + folder + "bad\\x1b[2J.qdx: not a QDX dictionary\n");

  // Damage names the file too: the file cut short inside its last block.
  const std::string whole = ReadFile(path);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << whole.substr(0, whole.size() - 20);
  const ProgramRun damaged = find("-d '" + path + "' '*'");
  EXPECT_EQ(damaged.status, 2);
  EXPECT_EQ(damaged.err.find("lom-find: " + folder + shown + ".qdx: "), 0u) << damaged.err;
  EXPECT_EQ(damaged.err.find('\x1B'), std::string::npos);

  const ProgramRun none = RunFind(program, data + "/\x1B[31m", "--list");
  EXPECT_EQ(none.err.find('\x1B'), std::string::npos) << none.err;
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace lom::test
