// LoadDictionary: what it keeps, how a loaded dictionary tells that its file
// changed, and the outcome of every header it refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "dictionary/Dictionary.h"
#include "tests/support/CraftedDictionary.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

LoadResult RefusalOf(const std::string& path) {
  const DictionaryLoad load = LoadDictionary(path);
  EXPECT_EQ(load.dictionary == nullptr, !load.Loaded()) << path;
  return load.result;
}

TEST(LoadDictionaryTest, LoadsTheWorkedExample) {
  const std::string path = WriteTemporary(EncodeQdx(WorkedExample()), "example.qdx");
  const DictionaryLoad load = LoadDictionary(path);
  ASSERT_TRUE(load.Loaded());
  EXPECT_EQ(load.path, path);
  EXPECT_EQ(load.Describe(), "loaded");
  const Dictionary& d = *load.dictionary;
  EXPECT_EQ(d.path, path);
  struct stat file;
  ASSERT_EQ(::stat(path.c_str(), &file), 0);
  EXPECT_EQ(d.identity.inode, file.st_ino);
  EXPECT_EQ(d.identity.size, file.st_size);
  EXPECT_EQ(d.slotCount, 3);
  EXPECT_EQ(d.WordCount(2), 1);
  EXPECT_STREQ(d.description, "crafted");
  EXPECT_EQ(d.LetterCodeOf('a'), 0);
  EXPECT_EQ(d.LetterCodeOf('b'), 1);
  EXPECT_EQ(d.LetterCodeOf('c'), kNotALetter);
  EXPECT_EQ(d.DisplayCharacter(0), 'a');
  EXPECT_EQ(d.DisplayCharacter(2), '!');
}

// A loaded dictionary is still on disk while its name names the same file:
// device, inode, size and modification time. Bytes changed behind all four
// (the size and the time put back) go unseen; any of them changed, or the
// file replaced, and it is not. Each load reads the file afresh, whatever
// was loaded from the name before.
TEST(LoadDictionaryTest, ADictionaryTellsWhetherItsFileChangedSinceItWasLoaded) {
  const std::string example = EncodeQdx(WorkedExample());
  const std::string path = WriteTemporary(example, "example.qdx");
  const std::shared_ptr<const Dictionary> first = LoadTestDictionary(path);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->StillOnDisk());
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
  EXPECT_TRUE(first->StillOnDisk()) << "nothing the identity holds changed";
  EXPECT_EQ(RefusalOf(path), LoadResult::NotADictionary) << "a load reads the file whatever was loaded before";

  rewriteInPlace(example, false);
  timespec later[2] = {loaded.st_atim, loaded.st_mtim};
  later[1].tv_sec += 10;
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
  EXPECT_FALSE(first->StillOnDisk()) << "a changed modification time is another file";
  const std::shared_ptr<const Dictionary> second = LoadTestDictionary(path);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->StillOnDisk());

  // A longer file in its place, renamed over it as a rebuild does.
  QdxContents bigger = WorkedExample();
  bigger.words[2] = {"ab", "ba", "bb"};
  const std::string rebuilt = WriteTemporary(EncodeQdx(bigger), "rebuilt.qdx");
  ASSERT_EQ(std::rename(rebuilt.c_str(), path.c_str()), 0);
  EXPECT_FALSE(second->StillOnDisk());
  const std::shared_ptr<const Dictionary> third = LoadTestDictionary(path);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->WordCount(2), 3);
  EXPECT_EQ(second->WordCount(2), 1) << "a loaded dictionary never changes";

  ASSERT_EQ(::unlink(path.c_str()), 0);
  EXPECT_FALSE(third->StillOnDisk()) << "a removed file";
}

TEST(LoadDictionaryTest, NamesThatDifferInLetterCaseAreDifferentNames) {
  const std::string path = WriteTemporary(EncodeQdx(WorkedExample()), "case.qdx");
  ASSERT_NE(LoadTestDictionary(path), nullptr);
  std::string upper = path;
  upper.replace(upper.size() - 8, 4, "CASE");
  EXPECT_EQ(RefusalOf(upper), LoadResult::NoSuchFile);
}

TEST(LoadDictionaryTest, AFailedLoadKeepsTheNameAndLoadsNothing) {
  const DictionaryLoad missing = LoadDictionary("/nonexistent/words.qdx");
  EXPECT_FALSE(missing.Loaded());
  EXPECT_EQ(missing.dictionary, nullptr);
  EXPECT_EQ(missing.path, "/nonexistent/words.qdx");
  EXPECT_EQ(missing.result, LoadResult::NoSuchFile);

  const DictionaryLoad unnamed = LoadDictionary("");
  EXPECT_FALSE(unnamed.Loaded());
  EXPECT_EQ(unnamed.dictionary, nullptr);
  EXPECT_EQ(unnamed.result, LoadResult::NoFileName);
  EXPECT_EQ(unnamed.Describe(), "no dictionary file named");
}

// Only regular files are read, and none is waited on: a FIFO would block the
// open for ever. Each refusal says what is wrong.
TEST(LoadDictionaryTest, OpensOnlyRegularFilesAndSaysWhyNot) {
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
    const DictionaryLoad load = LoadDictionary(c.name);
    EXPECT_FALSE(load.Loaded()) << c.name;
    EXPECT_EQ(load.result, c.result) << c.name;
    EXPECT_EQ(load.Describe(), c.text) << c.name;
  }
  ::unlink(fifo.c_str());
}

// Root reads any file, so the refusal is seen from a process that has given
// up root, when the test runs as root.
TEST(LoadDictionaryTest, AnUnreadableFileIsRefusedAsPermissionDenied) {
  const std::string path = WriteTemporary(EncodeQdx(WorkedExample()), "unreadable.qdx");
  ASSERT_EQ(::chmod(path.c_str(), 0), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    const DictionaryLoad load = LoadDictionary(path);
    const bool denied = load.result == LoadResult::PermissionDenied && load.Describe() == "permission denied";
    ::_exit(!load.Loaded() && denied ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot give up root here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(LoadDictionaryTest, DescriptionsOfSeventyNineAndEightyCharacters) {
  QdxContents contents = WorkedExample();
  contents.description = std::string(79, 'd');
  const std::shared_ptr<const Dictionary> seventyNine =
      LoadTestDictionary(WriteTemporary(EncodeQdx(contents), "79.qdx"));
  ASSERT_NE(seventyNine, nullptr);
  EXPECT_EQ(std::strlen(seventyNine->description), 79u);

  // Without its NUL the field shows all 80 bytes.
  std::string bytes = EncodeQdx(contents);
  bytes[qdx::DescriptionAt(3) + 79] = 'e';
  const std::shared_ptr<const Dictionary> eighty = LoadTestDictionary(WriteTemporary(bytes, "80.qdx"));
  ASSERT_NE(eighty, nullptr);
  EXPECT_EQ(std::string(eighty->description), std::string(79, 'd') + "e");
}

TEST(LoadDictionaryTest, SharedLetterCodesAndTheirDisplayCharacter) {
  // 'A' shares a's code with 'a' as canonical; 'e' and 'E' share code 1, and
  // no record names e as its own canonical character.
  QdxContents contents = CraftDictionary({{0, 1, 0, -1}, {'a', 2, 2, 0}, {'A', 3, 6, 0}, {'e', 3, 7, 1}}, 2);
  contents.records['A'].character = 'a';
  contents.records['e'].character = 'x';
  contents.records['E'] = {'e', 0, 1, 0};
  const std::shared_ptr<const Dictionary> loaded =
      LoadTestDictionary(WriteTemporary(EncodeQdx(contents), "shared.qdx"));
  ASSERT_NE(loaded, nullptr);
  const Dictionary& d = *loaded;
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

class LoadRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(LoadRefusalTest, IsRefused) {
  std::string bytes = EncodeQdx(WorkedExample());
  GetParam().damage(bytes);
  EXPECT_EQ(RefusalOf(WriteTemporary(bytes, "damaged.qdx")), GetParam().result);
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
    [](const ::testing::TestParamInfo<Refusal>& testCase) { return std::string(testCase.param.name); });

TEST(LoadDictionaryTest, EveryTruncationOfTheHeaderIsRefused) {
  const std::string bytes = EncodeQdx(WorkedExample());
  for (long size = 0; size < qdx::HeaderSize(kSlots); ++size) {
    EXPECT_EQ(RefusalOf(WriteTemporary(bytes.substr(0, size), "short.qdx")), LoadResult::ShortHeader) << size;
  }
  EXPECT_NE(LoadTestDictionary(WriteTemporary(bytes.substr(0, qdx::HeaderSize(kSlots)), "header.qdx")), nullptr);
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

TEST(LoadDictionaryTest, OneAndTwoSlotsLoad) {
  QdxContents one = CraftDictionary({{0, 1, 0, -1}, {'a', 1, 1, 0}}, 1);
  EXPECT_NE(LoadTestDictionary(WriteTemporary(EncodeQdx(one), "one.qdx")), nullptr);
  QdxContents two = CraftDictionary({{0, 1, 0, -1}, {'a', 1, 1, 0}}, 2);
  two.words[1] = {"a"};
  const std::shared_ptr<const Dictionary> loaded = LoadTestDictionary(WriteTemporary(EncodeQdx(two), "two.qdx"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(SummarizeDictionary(*loaded).entries, 1);
}

}  // namespace
}  // namespace lom::test
