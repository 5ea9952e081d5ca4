// LoadDictionary: what it keeps, when it reads the file again, and the
// outcome of every header it refuses.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "dictionary/CurrentDictionary.h"
#include "tests/support/CraftedDictionary.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

class LoadDictionaryTest : public ::testing::Test {
 protected:
  void TearDown() override { LoadDictionary(nullptr); }
};

TEST_F(LoadDictionaryTest, LoadsTheWorkedExample) {
  const std::string path = WriteTemporary(EncodeQdx(WorkedExample()), "example.qdx");
  ASSERT_TRUE(LoadDictionary(path.c_str()));
  EXPECT_TRUE(DictionaryLoaded());
  EXPECT_STREQ(DictionaryFileName(), path.c_str());
  const Dictionary& d = CurrentDictionary();
  EXPECT_EQ(d.slotCount, 3);
  EXPECT_EQ(d.WordCount(2), 1);
  EXPECT_STREQ(d.description, "crafted");
  EXPECT_EQ(d.LetterCodeOf('a'), 0);
  EXPECT_EQ(d.LetterCodeOf('b'), 1);
  EXPECT_EQ(d.LetterCodeOf('c'), kNotALetter);
  EXPECT_EQ(d.DisplayCharacter(0), 'a');
  EXPECT_EQ(d.DisplayCharacter(2), '!');
}

// The same name costs nothing again only while it names the same file:
// device, inode, size and modification time. Bytes changed behind all four
// (the size and the time put back) are not read again, which shows that the
// file is not read; any of them changed, or the file replaced, and it is.
TEST_F(LoadDictionaryTest, LoadingTheLoadedNameAgainReadsTheFileOnlyWhenItChanged) {
  const std::string example = EncodeQdx(WorkedExample());
  const std::string path = WriteTemporary(example, "example.qdx");
  ASSERT_TRUE(LoadDictionary(path.c_str()));
  struct stat loaded;
  ASSERT_EQ(::stat(path.c_str(), &loaded), 0);
  const std::string garbage(example.size(), 'x');
  auto rewriteInPlace = [&](const std::string& bytes, bool keepTime) {
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
    if (keepTime) {
      const timespec times[2] = {loaded.st_atim, loaded.st_mtim};
      ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
  };
  rewriteInPlace(garbage, true);
  EXPECT_TRUE(LoadDictionary(path.c_str())) << "the same file is not read again";

  rewriteInPlace(garbage, false);
  timespec later[2] = {loaded.st_atim, loaded.st_mtim};
  later[1].tv_sec += 10;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
  EXPECT_FALSE(LoadDictionary(path.c_str())) << "a changed modification time reads the file again";
  EXPECT_EQ(DictionaryLoadResult(), LoadResult::NotADictionary);

  // Another name is read, and so is the same name after a failed load.
  rewriteInPlace(example, false);
  EXPECT_TRUE(LoadDictionary(path.c_str()));
  const std::string other = WriteTemporary("not a dictionary", "other.qdx");
  EXPECT_FALSE(LoadDictionary(other.c_str()));
  EXPECT_TRUE(LoadDictionary(path.c_str()));

  // A longer file in its place, renamed over it as a rebuild does.
  QdxContents bigger = WorkedExample();
  bigger.words[2] = {"ab", "ba", "bb"};
  const std::string rebuilt = WriteTemporary(EncodeQdx(bigger), "rebuilt.qdx");
  ASSERT_EQ(std::rename(rebuilt.c_str(), path.c_str()), 0);
  ASSERT_TRUE(LoadDictionary(path.c_str()));
  EXPECT_EQ(CurrentDictionary().WordCount(2), 3);
}

TEST_F(LoadDictionaryTest, NamesThatDifferInLetterCaseAreDifferentNames) {
  const std::string path = WriteTemporary(EncodeQdx(WorkedExample()), "case.qdx");
  ASSERT_TRUE(LoadDictionary(path.c_str()));
  std::string upper = path;
  upper.replace(upper.size() - 8, 4, "CASE");
  EXPECT_FALSE(LoadDictionary(upper.c_str()));
}

TEST_F(LoadDictionaryTest, AFailedLoadKeepsTheNameAndLoadsNothing) {
  const std::string path = WriteTemporary(EncodeQdx(WorkedExample()), "example.qdx");
  ASSERT_TRUE(LoadDictionary(path.c_str()));
  EXPECT_FALSE(LoadDictionary("/nonexistent/words.qdx"));
  EXPECT_FALSE(DictionaryLoaded());
  EXPECT_STREQ(DictionaryFileName(), "/nonexistent/words.qdx");
  EXPECT_EQ(DictionaryLoadResult(), LoadResult::NoSuchFile);

  EXPECT_FALSE(LoadDictionary(nullptr));
  EXPECT_EQ(DictionaryFileName(), nullptr);
  EXPECT_EQ(DictionaryLoadResult(), LoadResult::NoFileName);
}

// Only regular files are read, and none is waited on: a FIFO would block the
// open for ever. Each refusal says what is wrong.
TEST_F(LoadDictionaryTest, OpensOnlyRegularFilesAndSaysWhyNot) {
  const std::string fifo = MakeTempPath("fifo.qdx");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string name;
    LoadResult result;
    const char* text;
  };
  const Case cases[] = {
      {fifo, LoadResult::NotARegularFile, "is not a regular file"},
      {::testing::TempDir(), LoadResult::IsADirectory, "is a directory"},
      {"/dev/null", LoadResult::NotARegularFile, "is not a regular file"},
      {"/nonexistent/words.qdx", LoadResult::NoSuchFile, "no such file"},
      {WriteTemporary("", "file.qdx") + "/words.qdx", LoadResult::NoSuchFile, "no such file"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(LoadDictionary(c.name.c_str())) << c.name;
    EXPECT_EQ(DictionaryLoadResult(), c.result) << c.name;
    EXPECT_EQ(DescribeDictionaryLoad(), c.text) << c.name;
  }
  ::unlink(fifo.c_str());
}

// Root reads any file, so the refusal is seen from a process that has given
// up root, when the test runs as root.
TEST_F(LoadDictionaryTest, AnUnreadableFileIsRefusedAsPermissionDenied) {
  const std::string path = WriteTemporary(EncodeQdx(WorkedExample()), "unreadable.qdx");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    const bool loaded = LoadDictionary(path.c_str());
    const bool denied = DictionaryLoadResult() == LoadResult::PermissionDenied &&
                        DescribeDictionaryLoad() == "permission denied";
    ::_exit(!loaded && denied ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LoadDictionaryTest, DescriptionsOfSeventyNineAndEightyCharacters) {
  QdxContents contents = WorkedExample();
  contents.description = std::string(79, 'd');
  ASSERT_TRUE(LoadDictionary(WriteTemporary(EncodeQdx(contents), "79.qdx").c_str()));
  EXPECT_EQ(std::strlen(CurrentDictionary().description), 79u);

  // Without its NUL the field shows all 80 bytes.
  std::string bytes = EncodeQdx(contents);
  bytes[qdx::DescriptionAt(3) + 79] = 'e';
  ASSERT_TRUE(LoadDictionary(WriteTemporary(bytes, "80.qdx").c_str()));
  EXPECT_EQ(std::string(CurrentDictionary().description), std::string(79, 'd') + "e");
}

TEST_F(LoadDictionaryTest, SharedLetterCodesAndTheirDisplayCharacter) {
  // 'A' shares a's code with 'a' as canonical; 'e' and 'E' share code 1, and
  // no record names e as its own canonical character.
  QdxContents contents = CraftDictionary({{0, 1, 0, -1}, {'a', 2, 2, 0}, {'A', 3, 6, 0}, {'e', 3, 7, 1}}, 2);
  contents.records['A'].character = 'a';
  contents.records['e'].character = 'x';
  contents.records['E'] = {'e', 0, 1, 0};
  ASSERT_TRUE(LoadDictionary(WriteTemporary(EncodeQdx(contents), "shared.qdx").c_str()));
  const Dictionary& d = CurrentDictionary();
  EXPECT_EQ(d.LetterCodeOf('A'), d.LetterCodeOf('a'));
  EXPECT_EQ(d.LetterCodeOf('E'), 1);
  EXPECT_EQ(d.DisplayCharacter(0), 'a');
  EXPECT_EQ(d.DisplayCharacter(1), '!');
}

// Every header the reader's tables cannot hold safely is refused, each with its outcome.
struct Refusal {
  const char* name;
  std::function<void(std::string&)> damage;
  LoadResult result;
};

// A failure names its case, as the test's name does, not the case's bytes.
void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

class LoadRefusalTest : public ::testing::TestWithParam<Refusal> {
 protected:
  void TearDown() override { LoadDictionary(nullptr); }
};

TEST_P(LoadRefusalTest, IsRefused) {
  std::string bytes = EncodeQdx(WorkedExample());
  GetParam().damage(bytes);
  EXPECT_FALSE(LoadDictionary(WriteTemporary(bytes, "damaged.qdx").c_str()));
  EXPECT_FALSE(DictionaryLoaded());
  EXPECT_EQ(DictionaryLoadResult(), GetParam().result);
}

constexpr int kSlots = 3;  // the worked example's

void GiveCode(std::string& bytes, int symbol, int length, std::uint32_t bits) {
  bytes[SymbolRecordAt(kSlots, symbol) + 1] = static_cast<char>(length);
  PatchI32(bytes, SymbolRecordAt(kSlots, symbol) + 4, static_cast<std::int32_t>(bits));
}

INSTANTIATE_TEST_SUITE_P(
    Headers, LoadRefusalTest,
    ::testing::Values(
        Refusal{"WrongMagic", [](std::string& b) { b[3] = '1'; }, LoadResult::NotADictionary},
        Refusal{"Zeros", [](std::string& b) { b.assign(b.size(), '\0'); }, LoadResult::NotADictionary},
        Refusal{"Empty", [](std::string& b) { b.clear(); }, LoadResult::ShortHeader},
        Refusal{"ThirtyThreeSlots", [](std::string& b) { PatchU16(b, 4, 33); }, LoadResult::UnsupportedHeader},
        Refusal{"AlphabetOf129", [](std::string& b) { PatchU16(b, qdx::AlphabetSizeAt(kSlots), 129); },
                LoadResult::UnsupportedHeader},
        Refusal{"NegativeAlphabet", [](std::string& b) { PatchU16(b, qdx::AlphabetSizeAt(kSlots), 0xFFFF); },
                LoadResult::UnsupportedHeader},
        Refusal{"AnagramBoundOf257", [](std::string& b) { PatchU16(b, qdx::AnagramBoundAt(kSlots), 257); },
                LoadResult::UnsupportedHeader},
        Refusal{"AlphabetNotAboveALetterCode", [](std::string& b) { PatchU16(b, qdx::AlphabetSizeAt(kSlots), 1); },
                LoadResult::UnsupportedHeader},
        Refusal{"AnagramBoundNotAboveALetterCode", [](std::string& b) { PatchU16(b, qdx::AnagramBoundAt(kSlots), 1); },
                LoadResult::UnsupportedHeader},
        Refusal{"LetterCode128",
                [](std::string& b) {
                  PatchU16(b, qdx::AlphabetSizeAt(kSlots), 128);
                  PatchU16(b, SymbolRecordAt(kSlots, 'b') + 2, 128);
                },
                LoadResult::UnsupportedHeader},
        Refusal{"LetterCode32767", [](std::string& b) { PatchU16(b, SymbolRecordAt(kSlots, 'b') + 2, 32767); },
                LoadResult::UnsupportedHeader},
        Refusal{"EndOfWordUncoded", [](std::string& b) { b[SymbolRecordAt(kSlots, 0) + 1] = 0; },
                LoadResult::BadSymbolTable},
        Refusal{"EndOfWordIsALetter", [](std::string& b) { PatchU16(b, SymbolRecordAt(kSlots, 0) + 2, 0); },
                LoadResult::BadSymbolTable},
        Refusal{"CodeLongerThan32Bits", [](std::string& b) { b[SymbolRecordAt(kSlots, 'c') + 1] = 33; },
                LoadResult::BadSymbolTable},
        // c = 1 is a prefix of a = 10.
        Refusal{"NotAPrefixCode", [](std::string& b) { GiveCode(b, 'c', 1, 1); }, LoadResult::BadSymbolTable},
        // d = 10, a's code.
        Refusal{"TwoSymbolsShareACode", [](std::string& b) { GiveCode(b, 'd', 2, 2); }, LoadResult::BadSymbolTable},
        // z = 111 runs through b = 11.
        Refusal{"ALongerCodeThroughALeaf", [](std::string& b) { GiveCode(b, 'z', 3, 7); },
                LoadResult::BadSymbolTable},
        Refusal{"TreeOverflow",
                [](std::string& b) {
                  // 255 codes of 32 bits, each on a path of its own: every
                  // step numbers two children, far beyond the 255 nodes.
                  for (int j = 1; j < 256; ++j) GiveCode(b, j, 32, 0x80000000u | j << 8);
                },
                LoadResult::BadSymbolTable},
        // A control character shown on a terminal is obeyed, not printed: no
        // dictionary this program writes holds one.
        Refusal{"EscapeCoded",
                [](std::string& b) {
                  GiveCode(b, 'b', 0, 0);
                  GiveCode(b, 0x1B, 2, 3);
                  PatchU16(b, SymbolRecordAt(kSlots, 0x1B) + 2, 1);
                },
                LoadResult::ControlCharacter},
        Refusal{"UndefinedByteCoded",
                [](std::string& b) {
                  GiveCode(b, 'b', 0, 0);
                  GiveCode(b, 0x9D, 2, 3);
                },
                LoadResult::ControlCharacter},
        Refusal{"ControlCharacterAsALetter", [](std::string& b) { PatchU16(b, SymbolRecordAt(kSlots, '\t') + 2, 0); },
                LoadResult::ControlCharacter},
        Refusal{"EscapeInTheDescription", [](std::string& b) { b[qdx::DescriptionAt(kSlots) + 2] = 0x1B; },
                LoadResult::ControlCharacter}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(LoadDictionaryTest, EveryTruncationOfTheHeaderIsRefused) {
  const std::string bytes = EncodeQdx(WorkedExample());
  for (long size = 0; size < qdx::HeaderSize(kSlots); ++size) {
    EXPECT_FALSE(LoadDictionary(WriteTemporary(bytes.substr(0, size), "short.qdx").c_str())) << size;
    EXPECT_EQ(DictionaryLoadResult(), LoadResult::ShortHeader) << size;
  }
  EXPECT_TRUE(LoadDictionary(WriteTemporary(bytes.substr(0, qdx::HeaderSize(kSlots)), "header.qdx").c_str()));
}

TEST(DecodingTreeTest, TellsAnOverflowFromACodeThatIsNotAPrefixCode) {
  qdx::SymbolRecord records[qdx::kSymbolCount] = {};
  DecodingTree tree;
  // A complete code of 129 symbols fits whatever the order: here the longest first.
  for (int j = 0; j < 128; ++j) records[127 - j] = {0, 8, -1, static_cast<std::uint32_t>(j + 128)};
  records[200] = {0, 1, -1, 0};
  EXPECT_EQ(BuildDecodingTree(records, tree), TreeResult::Built);

  for (int j = 0; j < qdx::kSymbolCount; ++j) records[j] = {0, 32, -1, 0x80000000u | j << 8};
  EXPECT_EQ(BuildDecodingTree(records, tree), TreeResult::Overflow);

  records[1] = {0, 1, -1, 1};
  EXPECT_EQ(BuildDecodingTree(records, tree), TreeResult::NotPrefixCode);
  records[1] = {0, 33, -1, 1};
  EXPECT_EQ(BuildDecodingTree(records, tree), TreeResult::CodeTooLong);
}

TEST_F(LoadDictionaryTest, OneAndTwoSlotsLoad) {
  QdxContents one = CraftDictionary({{0, 1, 0, -1}, {'a', 1, 1, 0}}, 1);
  EXPECT_TRUE(LoadDictionary(WriteTemporary(EncodeQdx(one), "one.qdx").c_str()));
  QdxContents two = CraftDictionary({{0, 1, 0, -1}, {'a', 1, 1, 0}}, 2);
  two.words[1] = {"a"};
  EXPECT_TRUE(LoadDictionary(WriteTemporary(EncodeQdx(two), "two.qdx").c_str()));
  EXPECT_EQ(SummarizeDictionary(CurrentDictionary()).entries, 1);
}

}  // namespace
}  // namespace lom::test
