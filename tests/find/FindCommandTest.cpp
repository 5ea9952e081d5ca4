// lom-find: its options, its output and its exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "pattern/PatternErrors.h"
#include "tests/find/FindRun.h"
#include "tests/support/CraftedDictionary.h"
#include "tests/support/TestDictionaries.h"
#include "tools/find/FindCommand.h"
#include "tools/find/FindSettings.h"

namespace lom::test {
namespace {

// lom-find keeps each dictionary's word store in the user's cache folder:
// the tests' stores go to a folder of their own, never the home of whoever
// runs them.
class CacheInATemporaryFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = MakeTempPath("cache");
    ASSERT_EQ(::mkdir(folder_.c_str(), 0700), 0);
    ::setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::string folder_;
};

::testing::Environment* const kCacheFolder = ::testing::AddGlobalTestEnvironment(new CacheInATemporaryFolder);

class FindCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    path_ = new std::string(WriteTestDictionary(
        {"cot", "cat", "Cut", "act", "café", "cafe", "coat", "taco", "it's", "a", "rococo"}, "Find test words"));
  }
  static void TearDownTestSuite() { delete path_; }
  static std::string* path_;
};

std::string* FindCommandTest::path_ = nullptr;

TEST_F(FindCommandTest, ListsMatchesSortedOrInDictionaryOrder) {
  EXPECT_EQ(Find({"-d", *path_, "c.t"}).out, "cat\ncot\nCut\n");
  EXPECT_EQ(Find({"-d", *path_, "--unsorted", "c*"}).out, "cot\ncat\nCut\ncafé\ncafe\ncoat\n");
  EXPECT_EQ(Find({"-d", *path_, "--sorted", "c*"}).out, "cafe\ncafé\ncat\ncoat\ncot\nCut\n");
  EXPECT_EQ(Find({"-d", *path_, "-c", "c*"}).out, "6\n");
  EXPECT_EQ(Find({"-d", *path_, ";tac"}).out, "act\ncat\n");
  // Read as UTF-8, é is one letter, which shares e's code.
  EXPECT_EQ(Find({"-d", *path_, "caf\xC3\xA9"}).out, "cafe\ncafé\n");
  EXPECT_EQ(Find({"-d", *path_, "its"}).out, "it's\n");
}

TEST_F(FindCommandTest, TakesLengthsAndExpansions) {
  EXPECT_EQ(Find({"-d", *path_, "-s", "4", "c*"}).out, "cafe\ncafé\ncoat\n");
  EXPECT_EQ(Find({"-d", *path_, "-l", "3", "--unsorted", "*"}).out, "a\ncot\ncat\nCut\nact\nit's\n");
  EXPECT_EQ(Find({"-d", *path_, "-s", "0", "-l", "99", "-c", "*"}).out, "11\n") << "clamped to 1..32";
  EXPECT_EQ(Find({"-d", *path_, "--at", "[ao]", "c@t"}).out, "cat\ncot\n");
  EXPECT_EQ(Find({"-d", *path_, "--hash", "(oc)", "r##o"}).out, "rococo\n");
}

TEST_F(FindCommandTest, ExitsZeroOneOrTwo) {
  EXPECT_EQ(Find({"-d", *path_, "c.t"}).status, kFoundMatches);
  EXPECT_EQ(Find({"-d", *path_, "xyz"}).status, kFoundNothing);

  const FindRun bad = Find({"-d", *path_, "c(t"});
  EXPECT_EQ(bad.status, kFindFailed);
  EXPECT_EQ(bad.err, std::string(errors::kSubpatternNotTerminated) + "\n");
  EXPECT_EQ(bad.out, "");

  const FindRun missing = Find({"-d", "/nonexistent/x.qdx", "c.t"});
  EXPECT_EQ(missing.status, kFindFailed);
  EXPECT_EQ(missing.err, "lom-find: cannot load the dictionary /nonexistent/x.qdx: no such file\n");
  const FindRun folder = Find({"-d", "/tmp", "c.t"});
  EXPECT_EQ(folder.status, kFindFailed);
  EXPECT_EQ(folder.err, "lom-find: cannot load the dictionary /tmp: is a directory\n");
}

// A damaged dictionary never passes for a whole one: the damage is reported
// on the error stream with the file and the length, the words that were read
// are printed, and the status is 2.
TEST_F(FindCommandTest, ReportsDamageAndPrintsWhatItRead) {
  std::string bytes;
  {
    std::FILE* f = std::fopen(path_->c_str(), "rb");
    ASSERT_NE(f, nullptr);
    bytes = ReadAll(f);
    std::fclose(f);
  }
  // The last block is rococo's, ending in its ending word: cut inside it.
  const std::string cut = MakeTempPath("cut.qdx");
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - qdx::kChecksumRecordSize - 2);
  const FindRun run = Find({"-d", cut, "--unsorted", "*"});
  EXPECT_EQ(run.status, kFindFailed);
  EXPECT_EQ(run.out, "a\ncot\ncat\nCut\nact\nit's\ncafé\ncafe\ncoat\ntaco\n");
  EXPECT_EQ(run.err, "lom-find: " + cut + ": the file ends before its checksum: it is incomplete\n" +
                         "lom-find: " + cut + ": the file ends inside the block of 6-letter words\n");

  // A letter turned into another: only the checksum can tell.
  const FindRun sound = Find({"-d", *path_, "--unsorted", "????"});
  ASSERT_EQ(sound.out, "café\ncafe\ncoat\ntaco\n");
  const std::string changed = MakeTempPath("changed.qdx");
  for (std::size_t at = bytes.size() - qdx::kChecksumRecordSize; at-- > 0;) {
    std::string copy = bytes;
    copy[at] = static_cast<char>(copy[at] ^ 1);
    std::ofstream(changed, std::ios::binary) << copy;
    const FindRun damaged = Find({"-d", changed, "--unsorted", "????"});
    if (damaged.status == kFindFailed && damaged.out != sound.out && damaged.out.size() == sound.out.size()) {
      EXPECT_EQ(damaged.err, "lom-find: " + changed + ": the file does not match its checksum\n");
      return;
    }
  }
  ADD_FAILURE() << "no flipped bit changed a four-letter word into another";
}

TEST_F(FindCommandTest, CheckReadsTheWholeFile) {
  const FindRun sound = Find({"--check", "-d", *path_});
  EXPECT_EQ(sound.status, kFoundMatches);
  EXPECT_EQ(sound.out, *path_ + ": sound: 11 words in 6 lengths; the checksum is correct\n");
  EXPECT_EQ(sound.err, "");

  // The word count of 3-letter words raised by one, and the record cut off.
  QdxContents contents = WorkedExample();
  contents.words[2] = {"ab", "ba"};
  std::string bytes = EncodeQdx(contents);
  PatchI32(bytes, qdx::WordCountsAt(3) + 8, 3);
  const std::string damaged = WriteTemporary(bytes, "damaged.qdx");
  const FindRun run = Find({"--check", "-d", damaged});
  EXPECT_EQ(run.status, kFindFailed);
  EXPECT_EQ(run.out, damaged + ": damaged: 1 of 2 lengths cannot be read whole; the file has no checksum\n");
  EXPECT_EQ(run.err,
            "lom-find: " + damaged + ": the block of 2-letter words ends after 2 words; the header counts 3\n");
}

// A control character in a crafted dictionary would be obeyed by the
// terminal: the dictionary is refused, and nothing of it is printed.
TEST_F(FindCommandTest, ADictionaryWithControlCharactersIsRefused) {
  QdxContents contents = WorkedExample();
  contents.records[0x1B] = contents.records['b'];
  contents.records[0x1B].character = 0x1B;
  contents.records['b'].codeLength = 0;
  contents.words[2] = {"a\x1B"};
  const std::string path = WriteTemporary(EncodeQdx(contents), "escape.qdx");
  const FindRun run = Find({"-d", path, "*"});
  EXPECT_EQ(run.status, kFindFailed);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "lom-find: cannot load the dictionary " + path + ": the dictionary holds control characters\n");
}

TEST_F(FindCommandTest, InfoSummarisesTheDictionary) {
  const FindRun info = Find({"--info", "-d", *path_});
  EXPECT_EQ(info.status, kFoundMatches);
  EXPECT_NE(info.out.find("Description: Find test words\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Entries:     11\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Shortest:    1\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Longest:     6\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("   3  5\n"), std::string::npos) << info.out;
}

// --explain prints the code the search would run, compiled against the
// dictionary's letters with the expansions in place, and searches nothing.
TEST_F(FindCommandTest, ExplainPrintsTheCompiledPattern) {
  const FindRun plain = Find({"--explain", "-d", *path_, "c.t"});
  EXPECT_EQ(plain.status, kFoundMatches);
  EXPECT_EQ(plain.out, "GROUP 3 | RUN 3 0=2 2=19 | END | END | STOP\n");
  EXPECT_EQ(plain.err, "");
  const FindRun expanded = Find({"--explain", "--at", "[ao]", "-d", *path_, "c@t"});
  EXPECT_EQ(expanded.status, kFoundMatches);
  EXPECT_EQ(expanded.out, "GROUP 3 | MIXED_RUN 3 0=2 1=[0,14] 2=19 | END | END | STOP\n");
  const FindRun broken = Find({"--explain", "-d", *path_, "a(b"});
  EXPECT_EQ(broken.status, kFindFailed);
  EXPECT_EQ(broken.out, "");
  EXPECT_EQ(broken.err, std::string(errors::kSubpatternNotTerminated) + "\n");
  EXPECT_EQ(Find({"--explain", "-d", *path_}).err, "no pattern given");
}

// lom.ini as the desktop program saves it, CR LF and all; its expansions are
// Windows-1252 bytes (0xE0 is à, a form of a).
TEST_F(FindCommandTest, TakesDefaultsFromTheProfileThatOptionsOverride) {
  const std::string profile = MakeTempPath("lom.ini");
  std::ofstream(profile, std::ios::binary)
      << "[Range]\r\nShortest=3\r\nLongest=4\r\n\r\n[Expansions]\r\nAt=[\xE0o]\r\nHash=(oc)\r\n\r\n"
      << "[View]\r\nSorted=0\r\n\r\n[Files]\r\nDictionary=" << *path_ << "\r\n";
  const struct {
    std::vector<std::string> arguments;
    const char* out;
  } cases[] = {
      {{"c@t"}, "cot\ncat\n"},
      {{"--sorted", "c@t"}, "cat\ncot\n"},
      {{"--at", "[u]", "c@t"}, "Cut\n"},
      {{"--at", "[\xC3\xA0]", "c@t"}, "cat\n"},  // typed in UTF-8
      {{"-c", "*"}, "9\n"},                      // 3 or 4 letters: not a, not rococo
      {{"-s", "1", "-l", "6", "-c", "*"}, "11\n"},
      {{"-l", "6", "r##o"}, "rococo\n"},
  };
  for (const auto& c : cases) {
    const FindRun run = Find(c.arguments, profile);
    EXPECT_EQ(run.out, c.out) << c.arguments.back() << "\n" << run.err;
  }
  const FindRun elsewhere = Find({"-d", "/nonexistent/x.qdx", "c.t"}, profile);
  EXPECT_NE(elsewhere.err.find("/nonexistent/x.qdx"), std::string::npos) << elsewhere.err;
}

TEST(FindSettingsTest, AbsentOrEmptySettingsKeepTheOptions) {
  const struct {
    const char* file;  // null: no lom.ini at all
    int shortest, longest;
    bool sorted;
    const char* at;
    const char* dictionary;
  } cases[] = {
      {nullptr, 1, 31, true, "", ""},
      {"", 1, 31, true, "", ""},
      {"[Range]\nShortest=\n[View]\nSorted=yes\n[Expansions]\nAt=\n[Files]\nDictionary=\n", 1, 31, false, "", ""},
      {"[range]\nlongest=99\n[view]\nsorted=7\n[files]\ndictionary= d.qdx \n", 1, 99, true, "", "d.qdx"},
      // UTF-8, as the file is now; and Windows-1252, as older files have it.
      {"[Expansions]\nAt=[\xC3\xA9\xC3\xA8]\n", 1, 31, true, "[\xE9\xE8]", ""},
      {"[Expansions]\nAt=[\xE9\xE8]\n", 1, 31, true, "[\xE9\xE8]", ""},
  };
  for (const auto& c : cases) {
    const std::string profile = MakeTempPath("lom.ini");
    if (c.file) std::ofstream(profile, std::ios::binary) << c.file;
    FindOptions options;
    EXPECT_EQ(LoadFindDefaults(profile, options), "") << profile;
    EXPECT_EQ(options.shortest, c.shortest) << profile;
    EXPECT_EQ(options.longest, c.longest) << profile;
    EXPECT_EQ(options.sorted, c.sorted) << profile;
    EXPECT_EQ(options.at, c.at) << profile;
    EXPECT_EQ(options.dictionary, c.dictionary) << profile;
  }
}

TEST(FindSettingsTest, WarnsOfAProfileTooLargeToReadWhole) {
  const std::string profile = MakeTempPath("lom.ini");
  std::ofstream(profile, std::ios::binary) << "[Range]\nShortest=3\n" << std::string(2 << 20, '\n') << "Longest=4\n";
  FindOptions options;
  std::string error;
  ASSERT_TRUE(ParseFindArguments({"c.t"}, profile, options, error)) << error;
  EXPECT_EQ(options.settingsWarning,
            profile + " is larger than 1 MB: only its first 1 MB is read, and no settings are saved to it");
  EXPECT_EQ(options.shortest, 3);
  EXPECT_EQ(options.longest, 31);
  std::remove(profile.c_str());
}

struct ArgumentCase {
  std::vector<std::string> arguments;
  const char* error;  // null: accepted
};

TEST(FindArgumentsTest, AcceptsOrExplains) {
  const ArgumentCase cases[] = {
      {{"c.t"}, nullptr},
      {{"-d", "x.qdx", "--unsorted", "-c", "c.t"}, nullptr},
      {{"--info"}, nullptr},
      {{"--", "-ab"}, nullptr},
      {{}, "no pattern given"},
      {{"a", "b"}, "one pattern only (quote a pattern that holds spaces or *)"},
      {{"-s"}, "-s needs a value"},
      {{"-l", "many", "a"}, "-l needs a number, not 'many'"},
      {{"-j", "4", "--jobs", "999", "c.t"}, nullptr},
      {{"-j", "two", "a"}, "-j needs a number, not 'two'"},
      {{"--frobnicate", "a"}, "unknown option --frobnicate"},
      {{"-e", "(5,2,4)", "--with", "ee", "--without", "xz", "--variables", "*"}, nullptr},
      {{"--enumeration", "5-4", "*"}, nullptr},
      {{"-e", "5;4", "*"},
       "the enumeration '5;4' is not letter counts with , - or ' between them (as 5,2,4 or 5-4 or 3'1)"},
      {{"-e", "4,0", "*"}, "the enumeration '4,0' has a word of no letters"},
      {{"-e", "30,3", "*"}, "the enumeration '30,3' has more letters than any word (limit is 31)"},
      {{"-e"}, "-e needs a value"},
      {{"--with", "e1", "*"}, "--with takes letters only, not 'e1'"},
      {{"--without", "", "*"}, "--without needs at least one letter"},
  };
  for (const ArgumentCase& c : cases) {
    FindOptions options;
    std::string error;
    EXPECT_EQ(ParseFindArguments(c.arguments, options, error), c.error == nullptr) << error;
    if (c.error) {
      EXPECT_EQ(error, c.error);
    }
  }
}

// A length out of range, however far, is clamped; only what is not a number is
// refused.
TEST(FindArgumentsTest, ClampsLengthsOutOfRange) {
  const struct {
    const char* text;
    int value;  // 0: refused
  } cases[] = {
      {"1001", 32}, {"33", 32}, {"0", 1}, {"-5", 1},   {"99999999999999999999999", 32}, {"-99999999999999999999999", 1},
      {"7", 7},     {"7x", 0},  {"", 0},  {"seven", 0}};
  for (const auto& c : cases) {
    for (const char* option : {"-s", "-l"}) {
      FindOptions options;
      std::string error;
      const bool parsed = ParseFindArguments({option, c.text, "*"}, "", options, error);
      EXPECT_EQ(parsed, c.value != 0) << option << " " << c.text << ": " << error;
      if (parsed) {
        EXPECT_EQ(option[1] == 's' ? options.shortest : options.longest, c.value) << option << " " << c.text;
      } else {
        EXPECT_EQ(error, std::string(option) + " needs a number, not '" + c.text + "'");
      }
    }
  }
}

// The tests on whole matches, over a dictionary of phrases: the first search
// reads the file, the next ones the store it left; sorted or not, on one
// thread or four, all list the same answers.
TEST(FindFilterTest, EnumerationLettersAndVariablesInEveryPath) {
  const struct {
    std::vector<std::string> arguments;
    const char* sorted;
    const char* unsorted;
  } cases[] = {
      {{"-e", "5,2,4", "*"}, "piece of cake\n", "piece of cake\n"},
      {{"-e", "(5,4)", "d*"}, "dirty room\n", "dirty room\n"},
      {{"-e", "4-5", "*"}, "well-known\n", "well-known\n"},
      {{"-e", "3'1", "*"}, "don't\n", "don't\n"},
      // One word of four letters: not "don't".
      {{"-e", "4", "*"}, "abba\ncete\ndeed\ndone\nnoon\n", "abba\ndeed\nnoon\ncete\ndone\n"},
      {{"--with", "ee", "-l", "5", "*"}, "cete\ndeed\neerie\ntee\n", "tee\ndeed\ncete\neerie\n"},
      {{"--without", "E", "-l", "4", "*"}, "abba\ncat\ndon't\nnoon\n", "cat\nabba\nnoon\ndon't\n"},
      {{"--variables", "1221"}, "abba\ndeed\nnoon\n", "abba\ndeed\nnoon\n"},
      {{"--variables", "c1t1"}, "cete\n", "cete\n"},
      // Without --variables a digit is any one letter, as it always was.
      {{"c1t1"}, "cete\n", "cete\n"},
      {{"1221"}, "abba\ncete\ndeed\ndon't\ndone\nnoon\n", "abba\ndeed\nnoon\ncete\ndon't\ndone\n"},
  };
  const std::vector<std::string> words = {"cat",   "tee",           "abba",       "deed",       "noon",  "cete",
                                          "eerie", "piece of cake", "dirty room", "well-known", "don't", "done"};
  for (const auto& c : cases) {
    // A dictionary of its own: its first search has no store to read.
    const std::string path = WriteTestDictionary(words, "Filter test phrases");
    std::vector<std::string> first = {"-d", path, "-j", "1", "--sorted"};
    first.insert(first.end(), c.arguments.begin(), c.arguments.end());
    const FindRun fromFile = Find(first);
    EXPECT_EQ(fromFile.out, c.sorted) << c.arguments.back() << ", reading the file";
    EXPECT_EQ(fromFile.status, kFoundMatches) << fromFile.err;
    for (const char* jobs : {"1", "4"}) {
      for (const char* order : {"--sorted", "--unsorted"}) {
        std::vector<std::string> arguments = {"-d", path, "-j", jobs, order};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        EXPECT_EQ(Find(arguments).out, order[2] == 's' ? c.sorted : c.unsorted)
            << c.arguments.back() << " " << order << " -j " << jobs;
      }
    }
  }
}

TEST(FindFilterTest, RefusesDigitsWithoutAFixedPlace) {
  const std::string path = WriteTestDictionary({"abba", "cat"}, "Filter test words");
  for (const char* pattern : {"*1*", "(1)2", ";ab1"}) {
    const FindRun run = Find({"-d", path, "--variables", pattern});
    EXPECT_EQ(run.status, kFindFailed) << pattern;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("etter variable"), std::string::npos) << run.err;
    // Without the option the same patterns mean what they always did.
    EXPECT_NE(Find({"-d", path, pattern}).status, kFindFailed) << pattern;
  }
  const FindRun explained = Find({"-d", path, "--explain", "--variables", "*1*"});
  EXPECT_EQ(explained.status, kFindFailed);
}

// Lengths searched on several threads are put back together as one thread
// lists them: the same bytes in both orders, the same count, and damage
// reported in the same order with the words read before it.
TEST_F(FindCommandTest, ThreadsPrintWhatOneThreadPrints) {
  const std::string words = std::filesystem::path(LOM_FIND).parent_path() / "words.qdx";
  for (const char* pattern : {"*", "c*t", ";aeinrst", "*;est", "*[aeiou]n*g", "xq?z"}) {
    for (const char* order : {"--sorted", "--unsorted", "-c"}) {
      const FindRun one = Find({"-d", words, "-j", "1", order, pattern});
      ASSERT_NE(one.status, kFindFailed) << pattern << one.err;
      for (const char* jobs : {"2", "3", "32"}) {
        const FindRun many = Find({"-d", words, "-j", jobs, order, pattern});
        EXPECT_EQ(many.status, one.status) << pattern << " " << order << " -j " << jobs;
        EXPECT_TRUE(many.out == one.out) << pattern << " " << order << " -j " << jobs;
        EXPECT_EQ(many.err, one.err);
      }
    }
  }

  std::string bytes;
  {
    std::FILE* f = std::fopen(path_->c_str(), "rb");
    ASSERT_NE(f, nullptr);
    bytes = ReadAll(f);
    std::fclose(f);
  }
  const std::string cut = MakeTempPath("cut-threads.qdx");
  std::ofstream(cut, std::ios::binary) << bytes.substr(0, bytes.size() - qdx::kChecksumRecordSize - 2);
  for (const char* order : {"--sorted", "--unsorted"}) {
    const FindRun one = Find({"-d", cut, "-j", "1", order, "*"});
    const FindRun many = Find({"-d", cut, "-j", "4", order, "*"});
    EXPECT_EQ(many.status, kFindFailed);
    EXPECT_EQ(many.out, one.out);
    EXPECT_EQ(many.err, one.err);
  }
}

// Runs a shell command line; its exit status and what it wrote to the error stream.
struct ShellRun {
  int status;
  std::string err;
};
ShellRun Shell(const std::string& command) {
  const std::string errFile = MakeTempPath("stderr.txt");
  const int status = std::system(("bash -c '" + command + "' 2>" + errFile).c_str());
  std::FILE* f = std::fopen(errFile.c_str(), "rb");
  std::string err = f ? ReadAll(f) : "";
  if (f) std::fclose(f);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, err};
}

// A failed write to the output is reported once and fails the run; a reader
// that went away ends it quietly, even when the broken pipe signal is ignored.
TEST(FindProgramTest, AFailedWriteIsReportedOnce) {
  for (const char* arguments : {" \"*\"", " -c \"*\"", " -h", " --info"}) {
    const ShellRun full = Shell(std::string(LOM_FIND) + arguments + " >/dev/full");
    EXPECT_EQ(full.status, kFindFailed) << arguments;
    EXPECT_EQ(full.err, "lom-find: cannot write the output: No space left on device\n") << arguments;
  }
  const ShellRun closed = Shell("trap \"\" PIPE; " + std::string(LOM_FIND) + " \"*\" | true; exit ${PIPESTATUS[0]}");
  EXPECT_EQ(closed.status, kFindFailed);
  EXPECT_EQ(closed.err, "");
}

// A FIFO named as the dictionary is refused at once instead of waiting for a
// writer for ever.
TEST(FindProgramTest, AFifoIsRefusedWithoutWaiting) {
  const std::string fifo = MakeTempPath("fifo.qdx");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const ShellRun run = Shell("timeout 20 " + std::string(LOM_FIND) + " -d " + fifo + " cat");
  EXPECT_EQ(run.status, kFindFailed);
  EXPECT_EQ(run.err, "lom-find: cannot load the dictionary " + fifo + ": is not a regular file\n");
  ::unlink(fifo.c_str());
}

// The program itself, on the dictionaries beside it: the default lists the
// commonest words of a length first, and the phrases, found by their
// letters alone, are there by name.
TEST(FindProgramTest, SearchesTheDictionariesThatComeWithIt) {
  auto run = [](const std::string& arguments) {
    std::FILE* pipe = popen((std::string(LOM_FIND) + " " + arguments).c_str(), "r");
    if (!pipe) return std::string("cannot run lom-find");
    const std::string out = ReadAll(pipe);
    return pclose(pipe) == 0 ? out : "failed: " + out;
  };
  const std::string threeLetters = run("--unsorted -l 3 'c?t'");
  const std::size_t cwt = threeLetters.find("cwt\n");
  ASSERT_NE(cwt, std::string::npos) << threeLetters;
  for (const char* word : {"cat\n", "cot\n", "cut\n"}) EXPECT_LT(threeLetters.find(word), cwt) << threeLetters;

  EXPECT_EQ(run("-d phrases 'piece*cake'"), "piece of cake\n");
  EXPECT_NE(run("-d phrases '...........'").find("\npiece of cake\n"), std::string::npos);
  EXPECT_NE(run("-d words-and-phrases 'piece*cake'").find("piece of cake\n"), std::string::npos);
}

// The first search of a dictionary reads its file and leaves a cache of its
// words for the next: whatever builds it holds none of lom-find's output
// open (reading the pipe to its end returns), the cache appears soon after,
// the user's alone, and the next search, from the cache, prints the same.
// That the cache is written after lom-find has ended shows only in time, and
// no test here measures time.
TEST(FindProgramTest, TheFirstSearchLeavesACacheForTheNext) {
  const std::string cache = MakeTempPath("first-cache");
  const std::string find = "XDG_CACHE_HOME=" + cache + " " + std::string(LOM_FIND) + " -l 5 \"c*\"";
  const auto run = [&find] {
    std::FILE* pipe = popen(find.c_str(), "r");
    if (!pipe) return std::string("cannot run lom-find");
    const std::string out = ReadAll(pipe);
    return pclose(pipe) == 0 ? out : "failed: " + out;
  };
  const std::string first = run();
  ASSERT_NE(first.find("\ncat\n"), std::string::npos) << first;
  ASSERT_EQ(first.rfind("failed", 0), std::string::npos) << first;
  std::string written;
  for (int tries = 0; tries < 400 && written.empty(); ++tries) {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(cache + "/lom", ignored)) {
      if (entry.path().extension() == ".words") written = entry.path();
    }
    if (written.empty()) ::usleep(50 * 1000);
  }
  ASSERT_FALSE(written.empty()) << "no cache in " << cache;
  struct stat status;
  ASSERT_EQ(::stat(written.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(run(), first);
}

// A copy of lom-find in a folder of its own, as an install would place it,
// run with its own environment.
class InstalledFind {
 public:
  InstalledFind() : root_(MakeTempPath("install")), program_(root_ + "/program/") {
    std::filesystem::create_directories(program_);
    std::filesystem::copy_file(LOM_FIND, program_ + "lom-find");
  }
  ~InstalledFind() {
    ::chmod(program_.c_str(), 0700);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  const std::string& Root() const { return root_; }
  std::string Profile() const { return program_ + "lom.ini"; }
  // As installed for the whole system: no user may write beside the program.
  void InstallForEveryone() const { ASSERT_EQ(::chmod(program_.c_str(), 0555), 0); }

  const std::string& Program() const { return program_; }
  // The user's own dictionaries.
  std::string UserDictionaries() const { return root_ + "/data/lom/dictionaries/"; }

  // Runs it with XDG_CONFIG_HOME and XDG_DATA_HOME set, for at most 10 s.
  FindRun Run(const std::string& arguments) const {
    const std::string err = root_ + "/stderr";
    const std::string command = "XDG_CONFIG_HOME='" + root_ + "/config' XDG_DATA_HOME='" + root_ +
                                "/data' timeout 10 '" + program_ + "lom-find' " + arguments + " 2>'" + err + "'";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return {-1, "", "cannot run " + command};
    const std::string out = ReadAll(pipe);
    const int status = pclose(pipe);
    std::ifstream errors(err, std::ios::binary);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out,
            std::string(std::istreambuf_iterator<char>(errors), std::istreambuf_iterator<char>())};
  }

 private:
  std::string root_;
  std::string program_;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(FindCommandTest, InstalledForEveryoneItUsesTheUsersSettings) {
  InstalledFind find;
  const std::string system = "[Expansions]\nAt=[\xC3\xA0o]\n[Files]\nDictionary=" + *path_ + "\n";
  std::ofstream(find.Profile(), std::ios::binary) << system;
  find.InstallForEveryone();

  const FindRun first = find.Run("'c@t'");
  EXPECT_EQ(first.out, "cat\ncot\n") << first.err;
  const std::string user = find.Root() + "/config/lom/lom.ini";
  EXPECT_EQ(ReadFile(user), system) << "the user's settings start as a copy";

  std::ofstream(user, std::ios::binary) << "[Expansions]\nAt=[u]\n[Files]\nDictionary=" << *path_ << "\n";
  const FindRun later = find.Run("'c@t'");
  EXPECT_EQ(later.out, "Cut\n") << later.err;
  EXPECT_EQ(ReadFile(find.Profile()), system);
}

TEST_F(FindCommandTest, APipeInPlaceOfTheSettingsIsPassedOverWithAWarning) {
  InstalledFind find;
  ASSERT_EQ(::mkfifo(find.Profile().c_str(), 0600), 0);
  const FindRun run = find.Run("-d '" + *path_ + "' -c '*'");
  EXPECT_EQ(run.status, kFoundMatches);
  EXPECT_EQ(run.out, "11\n");
  EXPECT_EQ(run.err, "lom-find: warning: " + find.Profile() +
                         " is not a regular file: no settings are read from it or saved to it\n");
}

// The dictionaries installed beside the program and in the user's folder,
// by name: --list shows them, -d takes their names, and the user's stands
// for the program's of the same name.
TEST_F(FindCommandTest, ListsTheInstalledDictionariesAndTakesTheirNames) {
  InstalledFind find;
  const FindRun none = find.Run("--list");
  EXPECT_EQ(none.status, kFoundNothing);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "lom-find: no dictionaries in " + find.UserDictionaries() + " or " + find.Program() + "\n");

  std::filesystem::copy_file(*path_, find.Program() + "words.qdx");
  std::filesystem::copy_file(*path_, find.Program() + "british.qdx");
  std::filesystem::create_directories(find.UserDictionaries());
  const std::string mine = WriteTestDictionary({"colour", "cot"}, "British English, mine");
  std::filesystem::copy_file(mine, find.UserDictionaries() + "british.qdx");
  std::ofstream(find.UserDictionaries() + "notes.qdx") << "notes";

  const FindRun list = find.Run("--list");
  EXPECT_EQ(list.status, kFoundMatches) << list.err;
  EXPECT_EQ(list.out,
            "  NAME       WORDS  DESCRIPTION\n"
            "  british        2  British English, mine\n"
            "  notes          -  cannot be read: not a QDX dictionary\n"
            "* words         11  Find test words\n");
  // The mark follows the dictionary lom.ini names.
  std::ofstream(find.Profile()) << "[Files]\nDictionary=" << find.UserDictionaries() << "british.qdx\n";
  const std::string marked = find.Run("--list").out;
  EXPECT_EQ(marked.find("* british"), marked.find('\n') + 1) << marked;

  EXPECT_EQ(find.Run("-d british 'c?t'").out, "cot\n");
  EXPECT_EQ(find.Run("-d words 'c?t'").out, "cat\ncot\nCut\n");
  const FindRun unknown = find.Run("-d french cat");
  EXPECT_EQ(unknown.status, kFindFailed);
  EXPECT_EQ(unknown.err,
            "lom-find: cannot load the dictionary french: no such file, and no installed dictionary has that name "
            "(lom-find --list lists them)\n");
  // A name ending in .qdx names a file of the working folder.
  const FindRun file = find.Run("-d british.qdx cat");
  EXPECT_EQ(file.err, "lom-find: cannot load the dictionary british.qdx: no such file\n");
}

}  // namespace
}  // namespace lom::test
