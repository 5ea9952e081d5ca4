// WordReader: decoding length blocks into words, batches, the end of a block,
// and the defined outcome of every stream the reader cannot read on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryFile.h"
#include "dictionary/WordReader.h"
#include "tests/support/CraftedDictionary.h"
#include "tests/support/TestDictionaries.h"
#include "tools/mkdict/DictionaryBuilder.h"

namespace lom::test {
namespace {

using Result = WordReader::Result;

bool EveryWord(const LetterCode*) { return true; }

// Every word of the seeked length, and how the block ended.
std::vector<std::string> ReadWords(WordReader& reader, Result& ending) {
  std::vector<std::string> texts;
  for (;;) {
    ending = reader.NextMatch(EveryWord);
    if (ending == Result::Matched) texts.push_back(reader.MatchText());
    if (ending == Result::EndOfBlock || ending == Result::ReadFailed) return texts;
  }
}

class WordReaderTest : public ::testing::Test {
 protected:
  // Loads the bytes as a file of their own and makes the fixture's reader read it.
  void Load(const std::string& bytes) {
    path_ = WriteTemporary(bytes, "dict.qdx");
    LoadFile(path_);
  }
  void LoadFile(const std::string& path) {
    reader_.reset();
    dictionary_ = LoadTestDictionary(path);
    ASSERT_NE(dictionary_, nullptr);
    reader_ = std::make_unique<WordReader>(*dictionary_);
  }

  bool Seek(int length) { return reader_->SeekLength(length); }
  // The next word the fixture's word test accepts.
  Result Next() { return reader_->NextMatch(accepts_); }

  // Every match of the seeked length, and how the block ended.
  std::vector<std::string> ReadMatches(Result& ending) {
    std::vector<std::string> texts;
    for (;;) {
      ending = Next();
      if (ending == Result::Matched) texts.push_back(reader_->MatchText());
      if (ending == Result::EndOfBlock || ending == Result::ReadFailed) return texts;
    }
  }

  // Every word, unless a test sets another.
  std::function<bool(const LetterCode*)> accepts_ = EveryWord;
  std::string path_;
  std::shared_ptr<const Dictionary> dictionary_;
  std::unique_ptr<WordReader> reader_;  // reads *dictionary_
};

TEST_F(WordReaderTest, ReadsTheWorkedExample) {
  Load(EncodeQdx(WorkedExample()));
  ASSERT_TRUE(Seek(2));
  ASSERT_EQ(Next(), Result::Matched);
  const LetterCode* codeWord = reader_->MatchCodeWord();
  EXPECT_EQ(std::vector<int>(codeWord, codeWord + 3), (std::vector<int>{0, 1, 255}));
  EXPECT_STREQ(reader_->MatchText(), "ab");
  EXPECT_EQ(reader_->WordsRead(), 1);
  EXPECT_EQ(Next(), Result::EndOfBlock);
  EXPECT_EQ(reader_->WordsRead(), 1);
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
  // With its file gone, no length has a block to read, and the reader says why.
  ASSERT_EQ(::unlink(path_.c_str()), 0);
  EXPECT_FALSE(Seek(2));
  EXPECT_EQ(reader_->BlockDamage(), WordReader::Damage::Replaced) << reader_->DescribeDamage();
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
  EXPECT_EQ(reader_->WordsRead(), 0);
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
  EXPECT_EQ(reader_->WordsRead(), 500);
  ASSERT_EQ(Next(), Result::Matched);
  EXPECT_STREQ(reader_->MatchText(), "ab");
  EXPECT_EQ(reader_->WordsRead(), 501);
  EXPECT_EQ(Next(), Result::EndOfBlock);
  EXPECT_EQ(reader_->WordsRead(), 501);
}

TEST_F(WordReaderTest, CharactersThatAreNotLettersShowButDoNotCount) {
  QdxContents contents =
      CraftDictionary({{0, 2, 0, -1}, {'a', 2, 1, 0}, {'b', 2, 2, 1}, {'-', 3, 6, -1}, {'\'', 3, 7, -1}}, 3);
  contents.words[2] = {"a-b", "'ab'", "ba"};
  Load(EncodeQdx(contents));
  ASSERT_TRUE(Seek(2));
  ASSERT_EQ(Next(), Result::Matched);
  EXPECT_STREQ(reader_->MatchText(), "a-b");
  const LetterCode* codeWord = reader_->MatchCodeWord();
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
  EXPECT_EQ(reader_->WordsRead(), 3000);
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
          if (!others.empty() && below(6) == 0)
            word += static_cast<char>(others[below(static_cast<int>(others.size()))]);
          word += static_cast<char>(letters[below(static_cast<int>(letters.size()))]);
        }
        contents.words[length].push_back(word);
      }
    }
    LoadFile(WriteTemporary(EncodeQdx(contents), "random" + std::to_string(trial) + ".qdx"));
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
  QdxContents contents =
      CraftDictionary({{0, 1, 0, -1}, {'a', 2, 0b10, 0}, {'b', 3, 0b110, 1}, {'-', 4, 0b1110, -1}}, 3);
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
  EXPECT_EQ(reader_->BlockDamage(), GetParam().damage) << reader_->DescribeDamage();
  EXPECT_EQ(reader_->MatchCodeWord()[0], kReadFailedMark);
  EXPECT_EQ(reader_->WordsRead(), static_cast<int>(GetParam().matchesBefore.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Streams, DamagedBlockTest,
    ::testing::Values(DamagedBlock{"UnassignedBranch",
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
                                     s.Put(15,
                                           0b101010101010101);  // then the block ends mid-code; its padding reads on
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
    [](const ::testing::TestParamInfo<DamagedBlock>& testCase) { return std::string(testCase.param.name); });

// A block outside the file has nothing to read; where the header counts words
// in it, that is damage.
TEST_F(WordReaderTest, OffsetsOutsideTheFileHaveNoBlock) {
  std::string file = EncodeQdx(WorkedExample());
  PatchI32(file, qdx::BlockOffsetsAt() + 8, static_cast<std::int32_t>(file.size() + 100));
  Load(file);
  EXPECT_FALSE(Seek(2));
  EXPECT_EQ(reader_->BlockDamage(), WordReader::Damage::OutsideFile);
  EXPECT_EQ(reader_->DescribeDamage(), "the block of 2-letter words starts past the end of the file");
  PatchI32(file, qdx::BlockOffsetsAt() + 8, -8);
  Load(file);
  EXPECT_FALSE(Seek(2));
  EXPECT_EQ(reader_->DescribeDamage(), "the block of 2-letter words starts before the beginning of the file");

  PatchI32(file, qdx::WordCountsAt(3) + 8, 0);
  Load(file);
  EXPECT_FALSE(Seek(2));
  EXPECT_EQ(reader_->BlockDamage(), WordReader::Damage::None) << "nothing counted, nothing lost";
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
    Load(file);
    EXPECT_FALSE(Seek(2));
    EXPECT_EQ(reader_->DescribeDamage(), text) << count;
  }
}

// A dictionary rebuilt while it is loaded (lom-mkdict renames the new file
// into place) is never read with the old header's offsets: a reader of the
// old load says so, and a load of the name reads the new header.
TEST_F(WordReaderTest, ADictionaryRebuiltWhileLoadedIsReadOnlyThroughANewLoad) {
  auto build = [](const std::string& path, const std::vector<std::string>& words) {
    DictionaryBuilder builder;
    for (const std::string& word : words) builder.AddWord(word);
    const WriteResult result = builder.Write(path, "rebuilt");
    ASSERT_TRUE(result.written) << result.error;
  };
  const std::string path = MakeTempPath("rebuilt.qdx");
  build(path, {"cat", "elephant"});
  LoadFile(path);
  Result ending;
  ASSERT_TRUE(Seek(8));
  EXPECT_EQ(ReadMatches(ending), std::vector<std::string>{"elephant"});

  // More three-letter words move the block of eight-letter ones.
  std::vector<std::string> words = {"antelope", "elephant"};
  for (int i = 0; i < 300; ++i) words.push_back(std::string{char('a' + i % 26), char('a' + i / 26 % 26), 'x'});
  build(path, words);
  EXPECT_FALSE(Seek(8));
  EXPECT_EQ(reader_->BlockDamage(), WordReader::Damage::Replaced) << reader_->DescribeDamage();
  EXPECT_EQ(reader_->DescribeDamage(),
            "the block of 8-letter words was not read: the file was replaced or removed since it was loaded");

  // A second window loads the name afresh and reads the new file; the first
  // reader stays with the dictionary it was made for.
  const std::shared_ptr<const Dictionary> rebuilt = LoadTestDictionary(path);
  ASSERT_NE(rebuilt, nullptr);
  WordReader other(*rebuilt);
  ASSERT_TRUE(other.SeekLength(8));
  EXPECT_EQ(ReadWords(other, ending), (std::vector<std::string>{"antelope", "elephant"}));
  EXPECT_EQ(ending, Result::EndOfBlock);
  EXPECT_FALSE(Seek(8));
  EXPECT_EQ(reader_->BlockDamage(), WordReader::Damage::Replaced);
}

// 6000 eight-letter words over a, b and c: blocks of several reads.
QdxContents ManyEightLetterWords() {
  QdxContents contents = CraftDictionary({{0, 2, 0, -1}, {'a', 2, 1, 0}, {'b', 2, 2, 1}, {'c', 2, 3, 2}}, 9);
  for (int i = 0; i < 6000; ++i) {
    std::string word;
    for (int k = 0; k < 8; ++k) word += static_cast<char>('a' + (i >> k) % 3);
    contents.words[8].push_back(word);
    if (i % 3 == 0) contents.words[3 + i % 5].push_back(word.substr(0, 3 + i % 5));
  }
  return contents;
}

// Descriptors taken up to a lowered limit, and given back when it ends.
class NoFreeDescriptors {
 public:
  NoFreeDescriptors() {
    if (::getrlimit(RLIMIT_NOFILE, &saved_) != 0) return;
    rlimit lowered = saved_;
    lowered.rlim_cur = 64;
    if (::setrlimit(RLIMIT_NOFILE, &lowered) != 0) return;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) fillers_.push_back(fd);
    exhausted_ = errno == EMFILE;
  }
  ~NoFreeDescriptors() {
    for (int fd : fillers_) ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &saved_);
  }
  bool Exhausted() const { return exhausted_; }

 private:
  rlimit saved_ = {};
  std::vector<int> fillers_;
  bool exhausted_ = false;
};

// Each reader keeps to its own handle: one that cannot open the file when
// the process has no descriptor left says so as a read error, and a reader
// already reading goes on to the end of its block untouched.
TEST_F(WordReaderTest, AReaderWithoutADescriptorReportsAReadErrorAndTouchesNoOther) {
  const QdxContents contents = ManyEightLetterWords();
  Load(EncodeQdx(contents));

  ASSERT_TRUE(Seek(8));
  std::vector<std::string> read;
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(Next(), Result::Matched);
    read.push_back(reader_->MatchText());
  }

  WordReader other(*dictionary_);
  bool opened;
  WordReader::Damage damage;
  std::string text;
  {
    const NoFreeDescriptors full;
    ASSERT_TRUE(full.Exhausted());
    opened = other.SeekLength(8);
    damage = other.BlockDamage();
    text = other.DescribeDamage();
  }
  EXPECT_FALSE(opened);
  EXPECT_EQ(damage, WordReader::Damage::ReadError);
  EXPECT_EQ(text, "the block of 8-letter words cannot be read: Too many open files");

  Result ending;
  const std::vector<std::string> rest = ReadMatches(ending);
  read.insert(read.end(), rest.begin(), rest.end());
  EXPECT_EQ(read, contents.words[8]);
  EXPECT_EQ(ending, Result::EndOfBlock);

  // With descriptors free again, the same reader reads the block whole.
  ASSERT_TRUE(other.SeekLength(8));
  EXPECT_EQ(ReadWords(other, ending), contents.words[8]);
  EXPECT_EQ(ending, Result::EndOfBlock);
}

// Readers that share one descriptor read at their own offsets: taking turns
// batch by batch on one thread, or all at once on threads of their own, each
// reads every length exactly as a reader alone does, and the descriptor is
// left open, its position unmoved.
TEST_F(WordReaderTest, ReadersSharingADescriptorReadAsOneReaderAlone) {
  const QdxContents contents = ManyEightLetterWords();
  Load(EncodeQdx(contents));
  std::vector<std::vector<std::string>> alone(9);
  for (int length = 1; length < 9; ++length) {
    if (!Seek(length)) continue;
    Result ending;
    alone[length] = ReadMatches(ending);
    ASSERT_EQ(ending, Result::EndOfBlock) << length;
    ASSERT_EQ(alone[length], contents.words[length]) << length;
  }

  const OpenedFile file = OpenDictionaryFile(path_.c_str());
  ASSERT_EQ(file.result, OpenResult::Opened);
  constexpr int kReaders = 4;
  {
    // Turns: reader r reads length 8 - r, one batch a turn, until every block ends.
    std::vector<std::unique_ptr<WordReader>> readers;
    std::vector<std::vector<std::string>> read(kReaders);
    std::vector<bool> ended(kReaders, false);
    for (int r = 0; r < kReaders; ++r) {
      readers.push_back(std::make_unique<WordReader>(*dictionary_, file.fd));
      ASSERT_TRUE(readers[r]->SeekLength(8 - r));
    }
    for (int left = kReaders; left > 0;) {
      for (int r = 0; r < kReaders; ++r) {
        if (ended[r]) continue;
        // Read up to a batch's worth, then let the next reader have its turn.
        for (int i = 0; i < WordReader::kBatchSize && !ended[r]; ++i) {
          const Result result = readers[r]->NextMatch(EveryWord);
          if (result == Result::Matched) read[r].push_back(readers[r]->MatchText());
          ASSERT_NE(result, Result::ReadFailed) << readers[r]->DescribeDamage();
          if (result == Result::EndOfBlock) {
            ended[r] = true;
            --left;
          }
        }
      }
    }
    for (int r = 0; r < kReaders; ++r) EXPECT_EQ(read[r], alone[8 - r]) << "length " << 8 - r;
  }
  {
    // Threads: each reader reads every length at once with the others.
    std::vector<std::vector<std::vector<std::string>>> read(kReaders, std::vector<std::vector<std::string>>(9));
    std::vector<std::thread> threads;
    for (int r = 0; r < kReaders; ++r) {
      threads.emplace_back([&, r] {
        WordReader reader(*dictionary_, file.fd);
        for (int pass = 0; pass < 3; ++pass) {
          for (int length = 1; length < 9; ++length) {
            const int at = 1 + (length + r) % 8;  // each starts at another length
            if (!reader.SeekLength(at)) continue;
            Result ending;
            std::vector<std::string> words = ReadWords(reader, ending);
            if (ending != Result::EndOfBlock) words.push_back("<" + reader.DescribeDamage() + ">");
            if (pass == 0)
              read[r][at] = std::move(words);
            else if (words != read[r][at])
              read[r][at].push_back("<another pass differs>");
          }
        }
      });
    }
    for (std::thread& thread : threads) thread.join();
    for (int r = 0; r < kReaders; ++r) EXPECT_EQ(read[r], alone) << "reader " << r;
  }
  EXPECT_NE(::fcntl(file.fd, F_GETFD), -1) << "a reader closed the shared descriptor";
  EXPECT_EQ(::lseek(file.fd, 0, SEEK_CUR), 0) << "a reader moved the shared descriptor";
  ::close(file.fd);
}

}  // namespace
}  // namespace lom::test
