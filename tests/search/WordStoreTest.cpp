// The word store: what BuildWordStore decodes (every word the reader reads,
// in its order, with its text, letters and letter mask, and the damage that
// stopped a length), the ranks that stand for the alphabetical order, and
// the cache file that keeps a store between runs, refused whenever it is not
// exactly the store of the dictionary on disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/Windows1252.h"
#include "dictionary/WordReader.h"
#include "search/MatchOrder.h"
#include "search/WordStore.h"
#include "search/WordStoreBuilder.h"
#include "search/WordStoreCache.h"
#include "tests/support/CraftedDictionary.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

const std::string kDataDirectory = LOM_TEST_DATA;

// One word as the reader hands it out.
struct ReadWord {
  std::string text;
  std::vector<LetterCode> codes;  // without the end mark
};

// One length as the reader reads it with a test that takes every word.
struct ReadLength {
  std::vector<ReadWord> words;
  std::string damage;  // the reader's description, empty when the block read whole
};

std::vector<ReadLength> ReadEveryLength(const Dictionary& dictionary) {
  std::vector<ReadLength> lengths(qdx::kMaxSlots);
  WordReader reader(dictionary);
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    ReadLength& read = lengths[length];
    if (!reader.SeekLength(length)) {
      if (reader.BlockDamage() != WordReader::Damage::None) read.damage = reader.DescribeDamage();
      continue;
    }
    for (;;) {
      const WordReader::Result result = reader.NextMatch([](const LetterCode*) { return true; });
      if (result == WordReader::Result::Matched) {
        ReadWord word{reader.MatchText(), {}};
        for (const LetterCode* code = reader.MatchCodeWord(); *code != kCodeWordEnd; ++code) {
          word.codes.push_back(*code);
        }
        read.words.push_back(std::move(word));
      } else if (result == WordReader::Result::ReadFailed) {
        read.damage = reader.DescribeDamage();
        break;
      } else if (result == WordReader::Result::EndOfBlock) {
        break;
      }
    }
  }
  return lengths;
}

std::string TextOf(const WordStore& store, WordId id) {
  WordText buffer;
  return std::string(store.Text(id, buffer));
}

// The store lists exactly what the reader reads: per length the same words
// in the same order, each with its text, its letter codes in a row ended by
// kCodeWordEnd and the mask of its letters, and the same damage.
void ExpectListsWhatTheReaderReads(const WordStore& store, const std::vector<ReadLength>& read) {
  WordId id = 0;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    const std::vector<ReadWord>& words = read[length].words;
    EXPECT_EQ(store.Damage(length), read[length].damage);
    ASSERT_EQ(store.Rows(length), words.size());
    ASSERT_TRUE(store.Holds(length));
    EXPECT_EQ(store.FirstId(length), id);
    const LengthBlock& block = store.Block(length);
    for (std::uint32_t row = 0; row < words.size(); ++row, ++id) {
      const ReadWord& word = words[row];
      ASSERT_EQ(store.LengthOf(id), length) << word.text;
      ASSERT_EQ(store.RowOf(id, length), row) << word.text;
      EXPECT_EQ(TextOf(store, id), word.text);
      std::vector<LetterCode> codes = word.codes;
      codes.push_back(kCodeWordEnd);
      const LetterCode* stored = block.Row(row);
      EXPECT_EQ(std::vector<LetterCode>(stored, stored + length + 1), codes) << word.text;
      std::uint32_t mask = 0;
      for (LetterCode code : word.codes) mask |= LetterBit(code);
      EXPECT_EQ(block.Masks()[row], mask) << word.text;
      // A text its letters spell is not kept again.
      std::string spelt;
      for (LetterCode code : word.codes) spelt += store.Source().DisplayCharacter(code);
      EXPECT_EQ(block.ExceptionText(row).empty(), spelt == word.text) << word.text;
    }
  }
  EXPECT_EQ(store.WordCount(), id);
}

// Ranks are a numbering of every word in the order a stable sort by
// CompareMatches of all words in store order gives.
void ExpectRanksGiveTheMatchOrder(const WordStore& store) {
  std::vector<WordId> ids(store.WordCount());
  std::vector<std::string> texts(store.WordCount());
  for (WordId id = 0; id < store.WordCount(); ++id) {
    ids[id] = id;
    texts[id] = TextOf(store, id);
  }
  std::stable_sort(ids.begin(), ids.end(),
                   [&texts](WordId a, WordId b) { return CompareMatches(texts[a], texts[b]) < 0; });
  for (std::uint32_t place = 0; place < ids.size(); ++place) {
    ASSERT_EQ(store.Rank(ids[place]), place)
        << Windows1252ToUtf8(texts[ids[place]]) << " after "
        << (place > 0 ? Windows1252ToUtf8(texts[ids[place - 1]]) : std::string("nothing"));
  }
}

// Two stores hold the same words the same way, byte for byte.
void ExpectSameStore(const WordStore& a, const WordStore& b) {
  EXPECT_EQ(a.WordCount(), b.WordCount());
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    ASSERT_EQ(a.Rows(length), b.Rows(length));
    EXPECT_EQ(a.Damage(length), b.Damage(length));
    ASSERT_EQ(a.Holds(length), b.Holds(length));
    if (a.Rows(length) == 0 || !a.Holds(length)) continue;
    const LengthBlock& x = a.Block(length);
    const LengthBlock& y = b.Block(length);
    EXPECT_EQ(x.Exceptions(), y.Exceptions());
    EXPECT_EQ(x.TextBytes(), y.TextBytes());
    ASSERT_EQ(x.Size(), y.Size());
    EXPECT_EQ(std::memcmp(x.Bytes(), y.Bytes(), x.Size()), 0);
  }
}

// Whether two stores hold the same words the same way, for loops over
// thousands of variants where a failure names the variant.
bool SameStore(const WordStore& a, const WordStore& b) {
  if (a.WordCount() != b.WordCount()) return false;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    if (a.Rows(length) != b.Rows(length) || a.Damage(length) != b.Damage(length) ||
        a.Holds(length) != b.Holds(length)) {
      return false;
    }
    if (a.Rows(length) == 0 || !a.Holds(length)) continue;
    const LengthBlock& x = a.Block(length);
    const LengthBlock& y = b.Block(length);
    if (x.Exceptions() != y.Exceptions() || x.TextBytes() != y.TextBytes() || x.Size() != y.Size() ||
        std::memcmp(x.Bytes(), y.Bytes(), x.Size()) != 0) {
      return false;
    }
  }
  return true;
}

std::shared_ptr<const WordStore> Build(const std::shared_ptr<const Dictionary>& dictionary, int threads = 1) {
  const WordStoreBuild build = BuildWordStore(dictionary, threads);
  EXPECT_NE(build.store, nullptr) << build.failure;
  return build.store;
}

// Words with texts their letters do not spell (capitals, accents,
// apostrophes, spaces, hyphens, full stops), letters of codes from 31 up,
// lengths from 1 to 31, and enough words of some lengths for many rows.
std::vector<std::string> StoreWords() {
  std::vector<std::string> words = {
      "cat",
      "Cat",
      "CAT",
      "act",
      "café",
      "Café",
      "o'clock",
      "rock 'n' roll",
      "ice cream",
      "jack-in-the-box",
      "St. Ives",
      "naïve",
      "smörgåsbord",
      "Æsop",
      "straße",
      "Œuvre",
      "Þór",
      "a",
      "I",
      "àâäåãáçèêëéìîïíñòôöõóùûüúýÿøðþ",
      "dichlorodiphenyltrichloroethane",
      "ÉLAN",
      "élan",
  };
  const char letters[] = "aeinrstcdo";
  for (int i = 0; i < 3000; ++i) {
    std::string word;
    for (int k = 0, n = i; k < 3 + i % 6; ++k, n = n / 10 + k) word += letters[n % 10];
    words.push_back(word);
  }
  return words;
}

class WordStoreTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { path_ = new std::string(WriteTestDictionary(StoreWords())); }
  static void TearDownTestSuite() { delete path_; }

  static std::string* path_;
};

std::string* WordStoreTest::path_ = nullptr;

TEST_F(WordStoreTest, ListsExactlyTheWordsTheReaderDecodes) {
  const std::shared_ptr<const Dictionary> dictionary = LoadTestDictionary(*path_);
  ASSERT_NE(dictionary, nullptr);
  const std::vector<ReadLength> read = ReadEveryLength(*dictionary);
  const std::shared_ptr<const WordStore> store = Build(dictionary);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(&store->Source(), dictionary.get());
  ExpectListsWhatTheReaderReads(*store, read);
  EXPECT_FALSE(store->Damaged());

  // The cases the store must get right are there: texts kept as exceptions,
  // and letter codes that share the mask's last bit.
  std::uint32_t exceptions = 0;
  bool highCode = false;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    exceptions += store->Block(length).Exceptions();
    for (const ReadWord& word : read[length].words) {
      highCode = highCode || std::any_of(word.codes.begin(), word.codes.end(), [](LetterCode c) { return c > 31; });
    }
  }
  EXPECT_GE(exceptions, 15u);
  EXPECT_TRUE(highCode);

  // However many threads decode it, the store is the same.
  for (int threads : {2, 5, 40}) {
    SCOPED_TRACE(threads);
    const std::shared_ptr<const WordStore> other = Build(dictionary, threads);
    ASSERT_NE(other, nullptr);
    ExpectSameStore(*store, *other);
  }
}

TEST_F(WordStoreTest, RanksGiveTheOrderOfAStableSortOfAllWords) {
  const std::shared_ptr<const Dictionary> dictionary = LoadTestDictionary(*path_);
  ASSERT_NE(dictionary, nullptr);
  const std::shared_ptr<const WordStore> store = Build(dictionary);
  ASSERT_NE(store, nullptr);
  ExpectRanksGiveTheMatchOrder(*store);
}

// Every printable Windows-1252 character in random words, texts repeated
// within a length, and families that share their first eight letters but
// for case and accents: the order beyond what a rank's first sort key
// tells apart.
TEST(WordStoreRankTest, OrderEveryCharacterAsTheMatchOrderDoes) {
  QdxContents contents = CraftDictionary({}, 16);
  std::vector<unsigned char> letters, others;
  int nextCode = 0, nextLetter = 26;
  for (int byte = 0; byte < qdx::kSymbolCount; ++byte) {
    if (byte != 0 && IsControl1252(static_cast<unsigned char>(byte))) continue;
    qdx::SymbolRecord& record = contents.records[byte];
    record.codeLength = 8;
    record.codeBits = static_cast<std::uint32_t>(nextCode++);
    if (byte == 0) continue;
    const unsigned char c = static_cast<unsigned char>(byte);
    if (!IsLetter1252(c)) {
      others.push_back(c);
      continue;
    }
    letters.push_back(c);
    // Case shares a code; the lower case is the letter shown.
    const unsigned char lower = LowerCase1252(c);
    if (lower != c && IsLetter1252(lower)) {
      record.character = lower;
      continue;
    }
    record.letterCode = static_cast<std::int16_t>(c >= 'a' && c <= 'z' ? c - 'a' : nextLetter++);
  }
  for (int byte = 0; byte < qdx::kSymbolCount; ++byte) {
    qdx::SymbolRecord& record = contents.records[byte];
    if (record.character != byte) record.letterCode = contents.records[record.character].letterCode;
  }
  ASSERT_LT(nextLetter, 128);
  contents.alphabetSize = contents.anagramBound = nextLetter;

  std::mt19937 rng(1252);
  auto pick = [&rng](const std::vector<unsigned char>& from) {
    return static_cast<char>(from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)]);
  };
  for (int length = 1; length < 16; ++length) {
    for (int w = 0; w < 150; ++w) {
      std::string word;
      for (int k = 0; k < length; ++k) {
        if (std::uniform_int_distribution<int>(0, 4)(rng) == 0) word += pick(others);
        word += pick(letters);
      }
      contents.words[length].push_back(word);
      if (w % 25 == 0) contents.words[length].push_back(word);  // the same text again
    }
  }
  for (const char* family : {"abcdefghij", "ABCDEFGHIJ", "abcdefghiJ",
                             "\xE0"
                             "bcdefghij",
                             "abcdefgh-ij", "abcdefghij", "abcdefgh", "ab'cdefghijk", "Abcdefghijkl"}) {
    std::string word = family;
    const int length = static_cast<int>(
        std::count_if(word.begin(), word.end(), [](char c) { return IsLetter1252(static_cast<unsigned char>(c)); }));
    contents.words[length].push_back(word);
  }
  const std::shared_ptr<const Dictionary> dictionary =
      LoadTestDictionary(WriteTemporary(EncodeQdx(contents), "characters.qdx"));
  ASSERT_NE(dictionary, nullptr);
  const std::shared_ptr<const WordStore> store = Build(dictionary, 3);
  ASSERT_NE(store, nullptr);
  ExpectListsWhatTheReaderReads(*store, ReadEveryLength(*dictionary));
  ExpectRanksGiveTheMatchOrder(*store);
}

// Runs `work` in a child process; false when it has not finished within
// `seconds` (the child is then killed), died, threw (which would end the
// program), or did not return true.
bool FinishesWithin(int seconds, const std::function<bool()>& work) {
  const pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    bool done = false;
    try {
      done = work();
    } catch (...) {
    }
    ::_exit(done ? 0 : 1);
  }
  for (int waited = 0; waited < seconds * 100; ++waited) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    ::usleep(10000);
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return false;
}

// Every damaged dictionary of tests/data that loads: the store holds the
// words read before the damage, and the reader's text for it, length by
// length, as a search of the file itself would list and tell them.
TEST(WordStoreDamageTest, KeepsTheWordsBeforeTheDamageAndTheReadersText) {
  int damaged = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kDataDirectory)) {
    if (entry.path().extension() != ".qdx") continue;
    const DictionaryLoad load = LoadDictionary(entry.path().string());
    if (!load.Loaded()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    const std::vector<ReadLength> read = ReadEveryLength(*load.dictionary);
    const std::shared_ptr<const WordStore> store = Build(load.dictionary);
    ASSERT_NE(store, nullptr);
    ExpectListsWhatTheReaderReads(*store, read);
    const bool readDamage =
        std::any_of(read.begin(), read.end(), [](const ReadLength& length) { return !length.damage.empty(); });
    EXPECT_EQ(store->Damaged(), readDamage);
    damaged += readDamage;
  }
  EXPECT_GE(damaged, 10);
}

// A header may count up to 2^31 - 1 words for a length whose block holds
// one: the store is made of the words there are, whatever the count, and the
// count is told as damage. Run apart, so that a build that dies takes only
// its own process.
TEST(WordStoreDamageTest, AHeaderCountingMoreWordsThanMemoryHoldsIsDamage) {
  QdxContents contents = WorkedExample();
  contents.slotCount = 32;
  contents.words[31] = {std::string(31, 'a')};
  std::string bytes = EncodeQdx(contents);
  PatchI32(bytes, qdx::WordCountsAt(32) + 4 * 31, 0x7FFFFFFF);
  const std::shared_ptr<const Dictionary> dictionary = LoadTestDictionary(WriteTemporary(bytes, "huge-count.qdx"));
  ASSERT_NE(dictionary, nullptr);
  EXPECT_TRUE(FinishesWithin(60, [&dictionary] {
    const WordStoreBuild build = BuildWordStore(dictionary, 1);
    return build.store && build.store->Rows(31) == 1 && build.store->Rows(2) == 1 &&
           build.store->Damage(31) == "the block of 31-letter words ends after 1 words; the header counts 2147483647";
  })) << "the build failed, died or took more than a minute";
}

TEST(WordStoreBuildTest, FailsOnlyWhenTheFileCannotBeRead) {
  const std::string path = WriteTestDictionary({"cat", "dog"});
  const std::shared_ptr<const Dictionary> dictionary = LoadTestDictionary(path);
  ASSERT_NE(dictionary, nullptr);
  ASSERT_EQ(::unlink(path.c_str()), 0);
  const WordStoreBuild gone = BuildWordStore(dictionary, 2);
  EXPECT_EQ(gone.store, nullptr);
  EXPECT_EQ(gone.failure, "was not read: the file was replaced or removed since it was loaded");

  ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  const WordStoreBuild folder = BuildWordStore(dictionary, 2);
  EXPECT_EQ(folder.store, nullptr);
  EXPECT_EQ(folder.failure, "was not read: the file was replaced or removed since it was loaded");
  ASSERT_EQ(::rmdir(path.c_str()), 0);

  // Another file in its place is not read with this header's offsets.
  ASSERT_EQ(std::rename(WriteTestDictionary({"elephant"}).c_str(), path.c_str()), 0);
  const WordStoreBuild replaced = BuildWordStore(dictionary, 2);
  EXPECT_EQ(replaced.store, nullptr);
  EXPECT_EQ(replaced.failure, "was not read: the file was replaced or removed since it was loaded");
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Writes over the file where it lies, keeping its owner and mode. Not
// truncated to nothing first: some file systems flush a file so emptied
// and written again when it is closed, thousands of times here.
void WriteBytes(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(bytes.size())), 0);
  ::close(fd);
}

bool Exists(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
}

// Each test's cache in a folder of its own, named by XDG_CACHE_HOME.
class WordStoreCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"XDG_CACHE_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value != nullptr, value ? value : ""});
    }
    cacheHome_ = MakeTempPath("cache");
    ASSERT_EQ(::mkdir(cacheHome_.c_str(), 0755), 0);
    ::setenv("XDG_CACHE_HOME", cacheHome_.c_str(), 1);
  }
  void TearDown() override {
    for (const Saved& s : saved_) {
      if (s.set)
        ::setenv(s.name, s.value.c_str(), 1);
      else
        ::unsetenv(s.name);
    }
  }

  // A fresh dictionary of a few words, its store built and cached.
  void MakeCachedDictionary(const std::vector<std::string>& words = {"cat", "Cat", "act", "o'clock", "café", "elephant",
                                                                     "rock 'n' roll"}) {
    path_ = WriteTestDictionary(words);
    dictionary_ = LoadTestDictionary(path_);
    ASSERT_NE(dictionary_, nullptr);
    std::string failure;
    store_ = OpenWordStore(dictionary_, 1, qdx::kMaxWordLetters, 2, failure);
    ASSERT_NE(store_, nullptr) << failure;
    cache_ = WordStoreCachePath(path_);
    ASSERT_TRUE(Exists(cache_)) << cache_;
  }

  std::shared_ptr<const WordStore> ReadCache() const {
    return ReadWordStoreCache(dictionary_, 1, qdx::kMaxWordLetters);
  }

  struct Saved {
    const char* name;
    bool set;
    std::string value;
  };
  std::vector<Saved> saved_;
  std::string cacheHome_;
  std::string path_;
  std::shared_ptr<const Dictionary> dictionary_;
  std::shared_ptr<const WordStore> store_;
  std::string cache_;
};

TEST_F(WordStoreCacheTest, RoundTripsTheStoreExactly) {
  MakeCachedDictionary(StoreWords());
  EXPECT_EQ(cache_.rfind(cacheHome_ + "/lom/", 0), 0u) << cache_;
  const std::shared_ptr<const WordStore> cached = ReadCache();
  ASSERT_NE(cached, nullptr);
  EXPECT_EQ(&cached->Source(), dictionary_.get());
  ExpectSameStore(*store_, *cached);
  ExpectListsWhatTheReaderReads(*cached, ReadEveryLength(*dictionary_));

  // The next open takes the cache's store rather than decoding.
  std::string failure;
  const std::shared_ptr<const WordStore> opened = OpenWordStore(dictionary_, 1, qdx::kMaxWordLetters, 2, failure);
  ASSERT_NE(opened, nullptr);
  ExpectSameStore(*store_, *opened);

  // Only the lengths asked for are read.
  const std::shared_ptr<const WordStore> some = ReadWordStoreCache(dictionary_, 4, 5);
  ASSERT_NE(some, nullptr);
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    EXPECT_EQ(some->Rows(length), store_->Rows(length)) << length;
    EXPECT_EQ(some->Holds(length), (length >= 4 && length <= 5) || store_->Rows(length) == 0) << length;
  }
}

TEST_F(WordStoreCacheTest, IsPrivateToTheUser) {
  MakeCachedDictionary();
  struct stat file, folder;
  ASSERT_EQ(::stat(cache_.c_str(), &file), 0);
  ASSERT_EQ(::stat((cacheHome_ + "/lom").c_str(), &folder), 0);
  EXPECT_EQ(file.st_mode & 07777, 0600u);
  EXPECT_EQ(folder.st_mode & 07777, 0700u);
  EXPECT_EQ(file.st_uid, ::geteuid());
  // Nothing else is left in the folder: the temporary file was renamed into place.
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(cacheHome_ + "/lom")) {
    EXPECT_EQ(entry.path().string(), cache_);
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

// A dictionary rewritten is another file: its old cache is refused, and the
// next open decodes the new words and caches them in its place.
TEST_F(WordStoreCacheTest, IsRefusedAndRebuiltWhenTheDictionaryChanged) {
  MakeCachedDictionary();
  const std::string rebuilt = WriteTestDictionary({"dog", "emu", "antelope"});
  ASSERT_EQ(std::rename(rebuilt.c_str(), path_.c_str()), 0);
  const std::shared_ptr<const Dictionary> fresh = LoadTestDictionary(path_);
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(ReadWordStoreCache(fresh, 1, qdx::kMaxWordLetters), nullptr) << "a stale cache";

  std::string failure;
  const std::shared_ptr<const WordStore> store = OpenWordStore(fresh, 1, qdx::kMaxWordLetters, 2, failure);
  ASSERT_NE(store, nullptr) << failure;
  ExpectListsWhatTheReaderReads(*store, ReadEveryLength(*fresh));
  const std::shared_ptr<const WordStore> cached = ReadWordStoreCache(fresh, 1, qdx::kMaxWordLetters);
  ASSERT_NE(cached, nullptr) << "the new store was cached";
  ExpectSameStore(*store, *cached);
  EXPECT_EQ(ReadCache(), nullptr) << "the old dictionary's load no longer matches the cache";

  // A modification time alone makes it another file too.
  timespec times[2] = {{0, UTIME_OMIT}, {1000000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  const std::shared_ptr<const Dictionary> touched = LoadTestDictionary(path_);
  ASSERT_NE(touched, nullptr);
  EXPECT_EQ(ReadWordStoreCache(touched, 1, qdx::kMaxWordLetters), nullptr);
}

// A dictionary without a checksum record is tied to its cache by a checksum
// of the whole file: bytes changed behind its identity (the size and the
// time put back) are not read from an old cache.
TEST_F(WordStoreCacheTest, OfADictionaryWithoutARecordHoldsItsContents) {
  QdxContents contents = CraftDictionary({{0, 1, 0, -1}, {'a', 2, 2, 0}, {'b', 2, 3, 1}}, 3);
  contents.words[2] = {"ab", "ba"};
  path_ = WriteTemporary(EncodeQdx(contents), "unrecorded.qdx");
  dictionary_ = LoadTestDictionary(path_);
  ASSERT_NE(dictionary_, nullptr);
  ASSERT_EQ(dictionary_->checksum, ChecksumState::None);
  std::string failure;
  store_ = OpenWordStore(dictionary_, 1, qdx::kMaxWordLetters, 1, failure);
  ASSERT_NE(store_, nullptr) << failure;
  ASSERT_NE(ReadCache(), nullptr) << "cached with a checksum of its own";

  struct stat before;
  ASSERT_EQ(::stat(path_.c_str(), &before), 0);
  contents.words[2] = {"bb", "aa"};
  const std::string bytes = EncodeQdx(contents);
  ASSERT_EQ(bytes.size(), static_cast<std::size_t>(before.st_size));
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
  ::close(fd);
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  const std::shared_ptr<const Dictionary> rewritten = LoadTestDictionary(path_);
  ASSERT_NE(rewritten, nullptr);
  ASSERT_EQ(rewritten->identity, dictionary_->identity) << "the rewrite kept the identity";
  EXPECT_EQ(ReadWordStoreCache(rewritten, 1, qdx::kMaxWordLetters), nullptr);
}

// Every byte of a small cache file changed, three ways: each either refused
// or read as exactly the store that was cached.
TEST_F(WordStoreCacheTest, EveryChangedByteIsRefusedOrHarmless) {
  MakeCachedDictionary();
  const std::string good = ReadBytes(cache_);
  ASSERT_GT(good.size(), 1096u);
  int refused = 0, harmless = 0;
  for (std::size_t at = 0; at < good.size(); ++at) {
    for (unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string bytes = good;
      bytes[at] = static_cast<char>(bytes[at] ^ flip);
      WriteBytes(cache_, bytes);
      const std::shared_ptr<const WordStore> read = ReadCache();
      if (!read) {
        ++refused;
        continue;
      }
      ASSERT_TRUE(SameStore(*store_, *read)) << "byte " << at << " of " << good.size() << " ^ " << int(flip);
      ++harmless;
    }
  }
  std::printf("%d changes refused, %d harmless\n", refused, harmless);
  WriteBytes(cache_, good);
  EXPECT_NE(ReadCache(), nullptr);
}

TEST_F(WordStoreCacheTest, ACacheCutShortIsRefused) {
  MakeCachedDictionary();
  const std::string good = ReadBytes(cache_);
  for (std::size_t size = 0; size < good.size(); ++size) {
    WriteBytes(cache_, good.substr(0, size));
    ASSERT_EQ(ReadCache(), nullptr) << "cut to " << size << " of " << good.size();
  }
  // The next open puts a whole cache in its place.
  std::string failure;
  ASSERT_NE(OpenWordStore(dictionary_, 1, qdx::kMaxWordLetters, 1, failure), nullptr) << failure;
  EXPECT_EQ(ReadBytes(cache_), good);
}

// A cache file someone else owns may say anything: it is no cache of ours.
TEST_F(WordStoreCacheTest, ACacheOfAnotherUserIsRefused) {
  MakeCachedDictionary();
  if (::chown(cache_.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "cannot give the file away here";
  EXPECT_EQ(ReadCache(), nullptr);
  std::string failure;
  ASSERT_NE(OpenWordStore(dictionary_, 1, qdx::kMaxWordLetters, 1, failure), nullptr) << failure;
  struct stat status;
  ASSERT_EQ(::stat(cache_.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, ::geteuid()) << "replaced by a cache of the user's own";
  EXPECT_NE(ReadCache(), nullptr);
}

// A symbolic link in the cache's place is not followed, neither to read
// nor to write: the file it points at stays as it was.
TEST_F(WordStoreCacheTest, ASymbolicLinkInItsPlaceIsNeitherReadNorWrittenThrough) {
  MakeCachedDictionary();
  const std::string target = MakeTempPath("elsewhere.words");
  ASSERT_EQ(std::rename(cache_.c_str(), target.c_str()), 0);
  ASSERT_EQ(::symlink(target.c_str(), cache_.c_str()), 0);
  const std::string before = ReadBytes(target);
  EXPECT_EQ(ReadCache(), nullptr);

  std::string failure;
  ASSERT_NE(OpenWordStore(dictionary_, 1, qdx::kMaxWordLetters, 1, failure), nullptr) << failure;
  EXPECT_EQ(ReadBytes(target), before);
  struct stat status;
  ASSERT_EQ(::lstat(cache_.c_str(), &status), 0);
  EXPECT_TRUE(S_ISREG(status.st_mode)) << "a cache file replaced the link";
}

// A FIFO would make an ordinary open wait for a writer for ever.
TEST_F(WordStoreCacheTest, AFifoInItsPlaceIsRefusedWithoutWaiting) {
  MakeCachedDictionary();
  ASSERT_EQ(::unlink(cache_.c_str()), 0);
  ASSERT_EQ(::mkfifo(cache_.c_str(), 0600), 0);
  const std::shared_ptr<const Dictionary> dictionary = dictionary_;
  EXPECT_TRUE(FinishesWithin(20, [&dictionary] {
    return ReadWordStoreCache(dictionary, 1, qdx::kMaxWordLetters) == nullptr;
  })) << "reading a FIFO as the cache hung or was not refused";
  EXPECT_TRUE(FinishesWithin(20, [&dictionary] {
    std::string failure;
    return OpenWordStore(dictionary, 1, qdx::kMaxWordLetters, 1, failure) != nullptr;
  })) << "opening the store with a FIFO as its cache hung or failed";
}

// Damage is told at every search, from the file itself: a store with a
// damaged length, or of a file whose checksum does not hold, is never
// cached.
TEST_F(WordStoreCacheTest, ADamagedDictionaryIsNeverCached) {
  struct Case {
    const char* file;
    bool damaged;  // a block; otherwise the checksum
  };
  for (const Case& c : {Case{"unassigned-branch.qdx", true}, Case{"count-above-block.qdx", true},
                        Case{"offsets-past-end.qdx", true}, Case{"checksum-letter-changed.qdx", false},
                        Case{"checksum-record-cut-off.qdx", false}, Case{"checksum-value-changed.qdx", false}}) {
    SCOPED_TRACE(c.file);
    const std::string path = WriteTemporary(ReadBytes(kDataDirectory + "/" + c.file), c.file);
    const std::shared_ptr<const Dictionary> dictionary = LoadTestDictionary(path);
    ASSERT_NE(dictionary, nullptr);
    std::string failure;
    const std::shared_ptr<const WordStore> store = OpenWordStore(dictionary, 1, qdx::kMaxWordLetters, 1, failure);
    ASSERT_NE(store, nullptr) << failure;
    EXPECT_EQ(store->Damaged(), c.damaged);
    EXPECT_FALSE(WriteWordStoreCache(*store));
    EXPECT_FALSE(Exists(WordStoreCachePath(path)));
  }
}

TEST_F(WordStoreCacheTest, ARelativeCacheHomeIsIgnored) {
  const std::string home = MakeTempPath("home");
  ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
  ::setenv("HOME", home.c_str(), 1);
  ::setenv("XDG_CACHE_HOME", "relative/cache", 1);
  const std::string path = WriteTestDictionary({"cat"});
  EXPECT_EQ(WordStoreCachePath(path).rfind(home + "/.cache/lom/", 0), 0u) << WordStoreCachePath(path);
  ::unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(WordStoreCachePath(path).rfind(home + "/.cache/lom/", 0), 0u) << WordStoreCachePath(path);

  const std::shared_ptr<const Dictionary> dictionary = LoadTestDictionary(path);
  ASSERT_NE(dictionary, nullptr);
  std::string failure;
  ASSERT_NE(OpenWordStore(dictionary, 1, qdx::kMaxWordLetters, 1, failure), nullptr) << failure;
  EXPECT_TRUE(Exists(WordStoreCachePath(path)));
  EXPECT_FALSE(Exists("relative"));

  // Without a home, nothing is cached and the store is still made.
  ::unsetenv("HOME");
  EXPECT_EQ(WordStoreCachePath(path), "");
  const std::shared_ptr<const Dictionary> other = LoadTestDictionary(WriteTestDictionary({"dog"}));
  ASSERT_NE(other, nullptr);
  EXPECT_NE(OpenWordStore(other, 1, qdx::kMaxWordLetters, 1, failure), nullptr) << failure;
}

// One cache per dictionary file, whatever name reaches it.
TEST_F(WordStoreCacheTest, IsNamedAfterTheDictionarysFullPath) {
  const std::string first = WriteTestDictionary({"cat"});
  const std::string second = WriteTestDictionary({"cat"});
  EXPECT_NE(WordStoreCachePath(first), WordStoreCachePath(second));
  const std::string folder = first.substr(0, first.rfind('/'));
  const std::string dotted = folder + "/./" + first.substr(first.rfind('/') + 1);
  EXPECT_EQ(WordStoreCachePath(dotted), WordStoreCachePath(first));
}

}  // namespace
}  // namespace lom::test
