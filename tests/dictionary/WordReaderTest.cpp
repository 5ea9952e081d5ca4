// WordReader: decoding length blocks into words, batches, the end of a block,
// and the defined outcome of every stream the reader cannot read on.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "dictionary/CurrentDictionary.h"
#include "dictionary/WordReader.h"
#include "tests/support/CraftedDictionary.h"
#include "tests/support/TestDictionaries.h"
#include "tools/mkdict/DictionaryBuilder.h"

namespace lom::test {
namespace {

using Result = WordReader::Result;

bool EveryWord(const LetterCode*) { return true; }

class WordReaderTest : public ::testing::Test {
 protected:
  void TearDown() override { LoadDictionary(nullptr); }

  void Load(const std::string& bytes) { ASSERT_TRUE(LoadDictionary(WriteTemporary(bytes, "dict.qdx").c_str())); }

  bool Seek(int length) { return reader_.SeekLength(length); }
  // The next word the fixture's word test accepts.
  Result Next() { return reader_.NextMatch(accepts_); }

  // Every match of the seeked length, and how the block ended.
  std::vector<std::string> ReadMatches(Result& ending) {
    std::vector<std::string> texts;
    for (;;) {
      ending = Next();
      if (ending == Result::Matched) texts.push_back(reader_.MatchText());
      if (ending == Result::EndOfBlock || ending == Result::ReadFailed) return texts;
    }
  }

  // Every word, unless a test sets another.
  std::function<bool(const LetterCode*)> accepts_ = EveryWord;
  WordReader reader_;
};

TEST_F(WordReaderTest, ReadsTheWorkedExample) {
  Load(EncodeQdx(WorkedExample()));
  ASSERT_TRUE(Seek(2));
  ASSERT_EQ(Next(), Result::Matched);
  const LetterCode* codeWord = reader_.MatchCodeWord();
  EXPECT_EQ(std::vector<int>(codeWord, codeWord + 3), (std::vector<int>{0, 1, 255}));
  EXPECT_STREQ(reader_.MatchText(), "ab");
  EXPECT_EQ(reader_.WordsRead(), 1);
  EXPECT_EQ(Next(), Result::EndOfBlock);
  EXPECT_EQ(reader_.WordsRead(), 1);
}

TEST_F(WordReaderTest, SeeksOnlyLengthsWithABlock) {
  QdxContents contents = WorkedExample();
  contents.slotCount = 4;
  contents.words[3] = {"aba"};
  Load(EncodeQdx(contents));
  EXPECT_FALSE(Seek(0));
  EXPECT_FALSE(Seek(1)) << "an empty slot carries the next slot's offset";
  EXPECT_TRUE(Seek(2));
  EXPECT_TRUE(Seek(3));
  EXPECT_FALSE(Seek(4));
  EXPECT_FALSE(Seek(5));
  LoadDictionary(nullptr);
  EXPECT_FALSE(reader_.SeekLength(2));
}

TEST_F(WordReaderTest, ABlockOfOnlyItsEndingWordHoldsNoWords) {
  QdxContents contents = WorkedExample();
  contents.slotCount = 4;
  std::string file = EncodeQdx(contents);
  BitStream block;
  block.Put(1, 0);
  AppendBlock(file, 3, block.Bytes());
  Load(file);
  ASSERT_TRUE(Seek(3));
  EXPECT_EQ(Next(), Result::EndOfBlock);
  EXPECT_EQ(reader_.WordsRead(), 0);
}

TEST_F(WordReaderTest, ReturnsAfterEachBatchOf500Words) {
  QdxContents contents = WorkedExample();
  contents.words[2].assign(500, "aa");
  contents.words[2].push_back("ab");
  Load(EncodeQdx(contents));
  // "ab": the letters of codes 0 and 1.
  accepts_ = [](const LetterCode* codeWord) { return codeWord[0] == 0 && codeWord[1] == 1; };
  ASSERT_TRUE(Seek(2));
  EXPECT_EQ(Next(), Result::BatchDone);
  EXPECT_EQ(reader_.WordsRead(), 500);
  ASSERT_EQ(Next(), Result::Matched);
  EXPECT_STREQ(reader_.MatchText(), "ab");
  EXPECT_EQ(reader_.WordsRead(), 501);
  EXPECT_EQ(Next(), Result::EndOfBlock);
  EXPECT_EQ(reader_.WordsRead(), 501);
}

TEST_F(WordReaderTest, CharactersThatAreNotLettersShowButDoNotCount) {
  QdxContents contents = CraftDictionary({{0, 2, 0, -1}, {'a', 2, 1, 0}, {'b', 2, 2, 1}, {'-', 3, 6, -1},
                                          {'\'', 3, 7, -1}},
                                         3);
  contents.words[2] = {"a-b", "'ab'", "ba"};
  Load(EncodeQdx(contents));
  ASSERT_TRUE(Seek(2));
  ASSERT_EQ(Next(), Result::Matched);
  EXPECT_STREQ(reader_.MatchText(), "a-b");
  const LetterCode* codeWord = reader_.MatchCodeWord();
  EXPECT_EQ(std::vector<int>(codeWord, codeWord + 3), (std::vector<int>{0, 1, 255}));
  Result ending;
  EXPECT_EQ(ReadMatches(ending), (std::vector<std::string>{"'ab'", "ba"}));
  EXPECT_EQ(ending, Result::EndOfBlock);
}

// Codes of more than 8 bits and of the full 32, crossing 16-bit units and the
// reader's pieces at every alignment, decode like any other.
TEST_F(WordReaderTest, LongCodesDecodeAcrossUnitsAndReads) {
  const QdxContents contents = LongCodesDictionary(3000);
  const std::vector<std::string>& words = contents.words[7];
  const std::string file = EncodeQdx(contents);
  ASSERT_GT(file.size(), 3u * WordReader::kReadSize);
  Load(file);
  ASSERT_TRUE(Seek(7));
  Result ending;
  EXPECT_EQ(ReadMatches(ending), words);
  EXPECT_EQ(ending, Result::EndOfBlock);
  EXPECT_EQ(reader_.WordsRead(), 3000);
}

// Random prefix codes, deep and lopsided ones among them, on random words:
// whatever the code, the reader gives back exactly the words written.
TEST_F(WordReaderTest, RandomCodeTablesDecodeEveryWord) {
  std::mt19937 rng(424242);
  auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  for (int trial = 0; trial < 60; ++trial) {
    // Grow a code tree by splitting random leaves, up to 32 bits deep.
    struct Leaf {
      int length;
      std::uint32_t bits;
    };
    std::vector<Leaf> leaves = {{0, 0}};
    const int symbolCount = 3 + below(100);
    while (static_cast<int>(leaves.size()) < symbolCount) {
      const int pick = below(static_cast<int>(leaves.size()));
      if (leaves[pick].length == 32) continue;
      const Leaf parent = leaves[pick];
      leaves[pick] = {parent.length + 1, parent.bits << 1};
      leaves.push_back({parent.length + 1, parent.bits << 1 | 1u});
    }
    std::shuffle(leaves.begin(), leaves.end(), rng);

    // Symbol 0 ends words; the others are printable bytes from the space on
    // (a dictionary holds no control characters), some of them letters.
    QdxContents contents = CraftDictionary({}, 9);
    std::vector<unsigned char> letters, others;
    for (int i = 0; i < symbolCount; ++i) {
      const int symbol = i == 0 ? 0 : i + 31 < 0x7F ? i + 31 : i + 31 - 0x7F + 0xA0;
      qdx::SymbolRecord& record = contents.records[symbol];
      record.codeLength = static_cast<std::uint8_t>(leaves[i].length);
      record.codeBits = leaves[i].bits;
      if (i == 0) continue;
      if (below(4) != 0) {
        record.letterCode = static_cast<std::int16_t>(letters.size() % 40);
        letters.push_back(static_cast<unsigned char>(symbol));
      } else {
        others.push_back(static_cast<unsigned char>(symbol));
      }
    }
    if (letters.empty()) continue;
    contents.alphabetSize = contents.anagramBound = 40;
    for (int length = 1; length < 9; ++length) {
      for (int w = below(700); w > 0; --w) {
        std::string word;
        for (int k = 0; k < length; ++k) {
          if (!others.empty() && below(6) == 0) word += static_cast<char>(others[below(static_cast<int>(others.size()))]);
          word += static_cast<char>(letters[below(static_cast<int>(letters.size()))]);
        }
        contents.words[length].push_back(word);
      }
    }
    ASSERT_TRUE(LoadDictionary(WriteTemporary(EncodeQdx(contents), "random" + std::to_string(trial) + ".qdx").c_str()))
        << DescribeLoadResult(DictionaryLoadResult());
    for (int length = 1; length < 9; ++length) {
      if (contents.words[length].empty()) continue;
      ASSERT_TRUE(Seek(length)) << trial;
      Result ending;
      ASSERT_EQ(ReadMatches(ending), contents.words[length]) << "trial " << trial << ", length " << length;
      ASSERT_EQ(ending, Result::EndOfBlock);
    }
  }
}

struct DamagedBlock {
  const char* name;
  // Writes the stream of slot 2, the last: the words before the damage, then the damage.
  void (*write)(const QdxContents&, BitStream&);
  std::vector<std::string> matchesBefore;
  WordReader::Damage damage;
};

// A failure names its case, as the test's name does, not the case's bytes.
void PrintTo(const DamagedBlock& c, std::ostream* out) { *out << c.name; }

class DamagedBlockTest : public WordReaderTest, public ::testing::WithParamInterface<DamagedBlock> {};

// a = 10, b = 110, - = 1110, end = 0; 1111 is no code.
TEST_P(DamagedBlockTest, EndsTheLengthWithReadFailedKeepingWhatCameBefore) {
  QdxContents contents = CraftDictionary({{0, 1, 0, -1}, {'a', 2, 0b10, 0}, {'b', 3, 0b110, 1}, {'-', 4, 0b1110, -1}}, 3);
  std::string file = EncodeQdx(contents);
  BitStream block;
  GetParam().write(contents, block);
  AppendBlock(file, 2, block.Bytes());
  // The header counts the damaged word too, so that the count is no cause.
  PatchI32(file, qdx::WordCountsAt(3) + 4 * 2, static_cast<std::int32_t>(GetParam().matchesBefore.size() + 1));
  Load(file);
  ASSERT_TRUE(Seek(2));
  Result ending;
  EXPECT_EQ(ReadMatches(ending), GetParam().matchesBefore);
  EXPECT_EQ(ending, Result::ReadFailed);
  EXPECT_EQ(reader_.BlockDamage(), GetParam().damage) << reader_.DescribeDamage();
  EXPECT_EQ(reader_.MatchCodeWord()[0], kReadFailedMark);
  EXPECT_EQ(reader_.WordsRead(), static_cast<int>(GetParam().matchesBefore.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DamagedBlockTest,
    ::testing::Values(
        DamagedBlock{"UnassignedBranch",
                     [](const QdxContents& c, BitStream& s) {
                       s.PutWord(c, "ab");
                       s.Put(4, 0b1111);
                     },
                     {"ab"},
                     WordReader::Damage::BadWord},
        // The file's true end inside a word is in tests/data (end-inside-word.qdx).
        DamagedBlock{"BlockEndsInsideAWord",
                     [](const QdxContents& c, BitStream& s) {
                       s.PutWord(c, "ab");
                       s.PutWord(c, "ba");
                       s.Put(15, 0b101010101010101);  // then the block ends mid-code; its padding reads on
                     },
                     {"ab", "ba"},
                     WordReader::Damage::BadWord},
        DamagedBlock{"NoEndingWordBeforeLongerWords",
                     [](const QdxContents& c, BitStream& s) {
                       s.PutWord(c, "ba");
                       s.PutWord(c, "aab");
                     },
                     {"ba"},
                     WordReader::Damage::BadWord},
        DamagedBlock{"DisplayTextOf250Bytes",
                     [](const QdxContents& c, BitStream& s) {
                       s.PutWord(c, "ab" + std::string(247, '-'));
                       s.PutWord(c, "ba" + std::string(248, '-'));
                     },
                     {"ab" + std::string(247, '-')},
                     WordReader::Damage::BadWord}),
    [](const ::testing::TestParamInfo<DamagedBlock>& info) { return std::string(info.param.name); });

// A block outside the file has nothing to read; where the header counts words
// in it, that is damage.
TEST_F(WordReaderTest, OffsetsOutsideTheFileHaveNoBlock) {
  std::string file = EncodeQdx(WorkedExample());
  PatchI32(file, qdx::BlockOffsetsAt() + 8, static_cast<std::int32_t>(file.size() + 100));
  Load(file);
  EXPECT_FALSE(Seek(2));
  EXPECT_EQ(reader_.BlockDamage(), WordReader::Damage::OutsideFile);
  EXPECT_EQ(reader_.DescribeDamage(), "the block of 2-letter words starts past the end of the file");
  PatchI32(file, qdx::BlockOffsetsAt() + 8, -8);
  LoadDictionary(nullptr);
  Load(file);
  EXPECT_FALSE(Seek(2));
  EXPECT_EQ(reader_.DescribeDamage(), "the block of 2-letter words starts before the beginning of the file");

  PatchI32(file, qdx::WordCountsAt(3) + 8, 0);
  LoadDictionary(nullptr);
  Load(file);
  EXPECT_FALSE(Seek(2));
  EXPECT_EQ(reader_.BlockDamage(), WordReader::Damage::None) << "nothing counted, nothing lost";
}

// A slot that takes the next one's offset is empty; where the header counts
// words in it, they are lost.
TEST_F(WordReaderTest, AnEmptySlotWithACountIsDamage) {
  QdxContents contents = WorkedExample();
  contents.slotCount = 4;
  contents.words[3] = {"aba"};
  std::string file = EncodeQdx(contents);
  PatchI32(file, qdx::BlockOffsetsAt() + 8, static_cast<std::int32_t>(qdx::HeaderSize(4) + 2));
  for (const auto& [count, text] : std::vector<std::pair<int, std::string>>{
           {0, ""},
           {1, "the block of 2-letter words holds no words; the header counts 1"},
           {-1, "the block of 2-letter words holds no words; the header counts -1"}}) {
    PatchI32(file, qdx::WordCountsAt(4) + 8, count);
    LoadDictionary(nullptr);
    Load(file);
    EXPECT_FALSE(Seek(2));
    EXPECT_EQ(reader_.DescribeDamage(), text) << count;
  }
}

// A dictionary rebuilt while it is loaded (lom-mkdict renames the new file
// into place) is never read with the old header's offsets: an engine that
// opens it says so, and loading the name again reads the new header.
TEST_F(WordReaderTest, ADictionaryRebuiltWhileLoadedIsLoadedAfresh) {
  auto build = [](const std::string& path, const std::vector<std::string>& words) {
    DictionaryBuilder builder;
    for (const std::string& word : words) builder.AddWord(word);
    const WriteResult result = builder.Write(path, "rebuilt");
    ASSERT_TRUE(result.written) << result.error;
  };
  const std::string path = MakeTempPath("rebuilt.qdx");
  build(path, {"cat", "elephant"});
  ASSERT_TRUE(LoadDictionary(path.c_str()));
  Result ending;
  ASSERT_TRUE(Seek(8));
  EXPECT_EQ(ReadMatches(ending), std::vector<std::string>{"elephant"});

  // More three-letter words move the block of eight-letter ones.
  std::vector<std::string> words = {"antelope", "elephant"};
  for (int i = 0; i < 300; ++i) words.push_back(std::string{char('a' + i % 26), char('a' + i / 26 % 26), 'x'});
  build(path, words);
  EXPECT_FALSE(Seek(8));
  EXPECT_EQ(reader_.BlockDamage(), WordReader::Damage::Replaced) << reader_.DescribeDamage();

  // A second engine, as a second window would, loads the name it shares.
  ASSERT_TRUE(LoadDictionary(path.c_str()));
  WordReader other;
  ASSERT_TRUE(other.SeekLength(8));
  ASSERT_EQ(other.NextMatch(EveryWord), Result::Matched);
  EXPECT_STREQ(other.MatchText(), "antelope");
  ASSERT_TRUE(Seek(8));
  EXPECT_EQ(ReadMatches(ending), (std::vector<std::string>{"antelope", "elephant"}));
  EXPECT_EQ(ending, Result::EndOfBlock);
}

// With the process out of file handles, an engine borrows the handle of the
// first engine that holds one; that engine reopens the file later and goes on
// exactly where it stopped.
TEST_F(WordReaderTest, TakesAnotherEnginesHandleWhenTooManyFilesAreOpen) {
  QdxContents contents = CraftDictionary({{0, 2, 0, -1}, {'a', 2, 1, 0}, {'b', 2, 2, 1}, {'c', 2, 3, 2}}, 9);
  for (int i = 0; i < 6000; ++i) {
    std::string word;
    for (int k = 0; k < 8; ++k) word += static_cast<char>('a' + (i >> k) % 3);
    contents.words[8].push_back(word);
  }
  Load(EncodeQdx(contents));

  Result ending;
  ASSERT_TRUE(Seek(8));
  const std::vector<std::string> expected = ReadMatches(ending);
  ASSERT_EQ(expected.size(), 6000u);

  ASSERT_TRUE(Seek(8));
  std::vector<std::string> first;
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(Next(), Result::Matched);
    first.push_back(reader_.MatchText());
  }

  // Fill every descriptor below a lowered limit.
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit lowered = saved;
  lowered.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  std::vector<int> fillers;
  for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) fillers.push_back(fd);

  WordReader other;
  const bool opened = other.SeekLength(8);

  for (int fd : fillers) close(fd);
  setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_TRUE(opened) << "the second engine should have borrowed the first one's handle";
  ASSERT_EQ(other.NextMatch(EveryWord), Result::Matched);
  EXPECT_EQ(other.MatchText(), expected[0]);

  std::vector<std::string> rest = ReadMatches(ending);
  first.insert(first.end(), rest.begin(), rest.end());
  EXPECT_EQ(first, expected);
  EXPECT_EQ(ending, Result::EndOfBlock);
}

}  // namespace
}  // namespace lom::test
