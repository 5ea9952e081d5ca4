// The WordNet reader behind lom-define: against Debian's database (package
// wordnet-base) for what a user looks up, and against small databases this
// test writes for the damaged and missing cases and the corners of the
// binary search.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "wordnet/SortedLineFile.h"
#include "wordnet/WordNetDatabase.h"
#include "wordnet/WordNetRecords.h"

namespace lom {
namespace {

namespace fs = std::filesystem;

const char* PartName(PartOfSpeech partOfSpeech) { return FileSuffix(partOfSpeech); }

// "noun cat, verb cat": the entries' parts of speech and lemmas, in order.
std::string Outline(const LookupResult& result) {
  std::string outline;
  for (const Entry& entry : result.entries) {
    if (!outline.empty()) outline += ", ";
    outline += PartName(entry.partOfSpeech) + std::string(" ") + entry.lemma;
  }
  return outline;
}

std::vector<std::string> ExampleTexts(const Sense& sense) {
  std::vector<std::string> texts;
  for (const Example& example : sense.examples) texts.push_back(example.text);
  return texts;
}

// ---------------------------------------------------------------------------
// Debian's database

class RealDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(database_.Check().status, LookupStatus::NoEntry)
        << "the WordNet database is not in " << database_.Folder() << ": run scripts/setup (package wordnet-base)";
  }

  const WordNetDatabase database_{kDefaultWordNetFolder};
};

TEST_F(RealDatabaseTest, CatHasItsSensesGroupedByPartOfSpeech) {
  const LookupResult result = database_.Lookup("cat");
  ASSERT_EQ(result.status, LookupStatus::Found);
  EXPECT_EQ(Outline(result), "noun cat, verb cat");
  const Entry& noun = result.entries[0];
  ASSERT_EQ(noun.senses.size(), 8u);
  EXPECT_EQ(noun.senses[0].definition,
            "feline mammal usually having thick soft fur and no ability to roar: domestic cats; wildcats");
  EXPECT_EQ(noun.senses[0].synonyms, std::vector<std::string>{"true cat"});
  EXPECT_TRUE(noun.senses[0].examples.empty());
  EXPECT_EQ(noun.senses[1].definition, "an informal term for a youth or man");
  EXPECT_EQ(noun.senses[1].synonyms, (std::vector<std::string>{"guy", "hombre", "bozo"}));
  EXPECT_EQ(ExampleTexts(noun.senses[1]),
            (std::vector<std::string>{"a nice guy", "the guy's only doing it for some doll"}));
  const Entry& verb = result.entries[1];
  ASSERT_EQ(verb.senses.size(), 2u);
  EXPECT_EQ(verb.senses[0].definition, "beat with a cat-o'-nine-tails");
  EXPECT_TRUE(verb.senses[0].synonyms.empty());
}

TEST_F(RealDatabaseTest, FindsTheBaseFormsOfInflectedWords) {
  const struct {
    const char* word;
    const char* outline;
  } cases[] = {
      {"cats", "noun cat, verb cat"},                       // a regular plural and third person
      {"churches", "noun church, verb church"},             // -ches
      {"ran", "verb run"},                                  // irregular, from the exception list
      {"geese", "noun goose"},                              // irregular plural
      {"happiest", "adj happy"},                            // irregular superlative
      {"looking", "noun looking, verb look, adj looking"},  // the word itself comes before its base form
      {"better", "noun better, verb better, adj better, adj good, adj well, adv better, adv well"},
      {"pieces of cake", "noun piece of cake"},  // the first word of a collocation
      {"ran out", "verb run out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const LookupResult result = database_.Lookup(c.word);
    EXPECT_EQ(result.status, LookupStatus::Found);
    EXPECT_EQ(Outline(result), c.outline);
  }
}

TEST_F(RealDatabaseTest, IgnoresCaseAndTakesBlanksForUnderscores) {
  for (const char* word : {"piece of cake", "PIECE OF CAKE", "  Piece \t of   cake ", "piece_of_cake"}) {
    SCOPED_TRACE(word);
    const LookupResult result = database_.Lookup(word);
    ASSERT_EQ(result.status, LookupStatus::Found);
    EXPECT_EQ(Outline(result), "noun piece of cake");
    ASSERT_EQ(result.entries[0].senses.size(), 1u);
    EXPECT_EQ(result.entries[0].senses[0].definition, "any undertaking that is easy to do");
    EXPECT_EQ(result.entries[0].senses[0].synonyms,
              (std::vector<std::string>{"cinch", "breeze", "picnic", "snap", "duck soup", "child's play", "pushover",
                                        "walkover"}));
  }
}

TEST_F(RealDatabaseTest, KeepsTheCaseTheDataFileWritesAndDropsAdjectiveMarkers) {
  const LookupResult paris = database_.Lookup("paris");
  ASSERT_EQ(paris.status, LookupStatus::Found);
  EXPECT_EQ(paris.entries[0].lemma, "Paris");
  EXPECT_EQ(paris.entries[0].senses[0].synonyms,
            (std::vector<std::string>{"City of Light", "French capital", "capital of France"}));

  // data.adj writes "ready_to_hand(p)": the marker says where the
  // adjective may stand, and is no part of the word.
  const LookupResult handy = database_.Lookup("handy");
  ASSERT_EQ(Outline(handy), "noun Handy, adj handy");
  EXPECT_EQ(handy.entries[1].senses[0].synonyms, std::vector<std::string>{"ready to hand"});
}

TEST_F(RealDatabaseTest, SplitsExamplesFromTheirSources) {
  const LookupResult result = database_.Lookup("abstemious");
  ASSERT_EQ(result.status, LookupStatus::Found);
  const Sense& sense = result.entries[0].senses[0];
  EXPECT_EQ(sense.definition, "sparing in consumption of especially food and drink");
  ASSERT_EQ(sense.examples.size(), 1u);
  EXPECT_EQ(sense.examples[0].text,
            "the pleasures of the table, never of much consequence to one naturally abstemious");
  EXPECT_EQ(sense.examples[0].source, "John Galsworthy");
}

TEST_F(RealDatabaseTest, AWordWithoutAnEntryHasNone) {
  for (const std::string& word : {std::string("xyzzyq"), std::string(), std::string(" \t "), std::string("caf\xC3\xA9"),
                                  std::string("cat dog"), std::string(249, 'a'), std::string("a\nb")}) {
    SCOPED_TRACE(word.substr(0, 20));
    const LookupResult result = database_.Lookup(word);
    EXPECT_EQ(result.status, LookupStatus::NoEntry);
    EXPECT_TRUE(result.entries.empty());
  }
}

// No word longer than a dictionary's longest is looked up. The limit counts
// characters: neither the bytes of their UTF-8 nor the blanks around them.
TEST_F(RealDatabaseTest, AWordTooLongIsRefused) {
  std::string accented;
  for (int i = 0; i < 249; ++i) accented += "\xC3\xA9";
  const struct {
    std::string word;
    LookupStatus status;
  } cases[] = {
      {std::string(249, 'a'), LookupStatus::NoEntry},
      {std::string(250, 'a'), LookupStatus::TooLong},
      {accented, LookupStatus::NoEntry},
      {accented + "e", LookupStatus::TooLong},
      {" \t" + std::string(249, 'a') + "\n ", LookupStatus::NoEntry},
      {"cat" + std::string(247, ' ') + "s", LookupStatus::TooLong},
      {std::string(10000000, 'a'), LookupStatus::TooLong},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word.substr(0, 20) + "... of " + std::to_string(c.word.size()) + " bytes");
    const LookupResult result = database_.Lookup(c.word);
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(result.entries.empty());
  }
}

// Lookups share nothing, so one database serves several threads at once
// with the answers it gives one at a time.
TEST_F(RealDatabaseTest, ThreadsLookWordsUpAtTheSameTime) {
  const std::vector<std::string> words = {"cat", "better", "ran", "pieces of cake", "xyzzyq", "break", "geese"};
  std::vector<std::string> alone;
  for (const std::string& word : words) alone.push_back(Outline(database_.Lookup(word)));
  constexpr int kThreads = 4;
  constexpr int kRounds = 20;
  std::vector<std::vector<std::string>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        for (const std::string& word : words) seen[t].push_back(Outline(database_.Lookup(word)));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::vector<std::string>& outlines : seen) {
    ASSERT_EQ(outlines.size(), words.size() * kRounds);
    for (std::size_t i = 0; i < outlines.size(); ++i) EXPECT_EQ(outlines[i], alone[i % words.size()]);
  }
}

// The binary search finds every lemma of a real index, the first and last
// included, and nothing for the keys between them.
TEST_F(RealDatabaseTest, TheSearchFindsEveryLemmaOfAnIndex) {
  const std::string path = std::string(kDefaultWordNetFolder) + "/index.adv";
  std::ifstream all(path);
  SortedLineFile index;
  ASSERT_TRUE(index.Open(path));
  std::string line;
  std::string found;
  int lemmas = 0;
  while (std::getline(all, line)) {
    if (line.rfind("  ", 0) == 0) continue;  // the licence at the top
    const std::string lemma = line.substr(0, line.find(' '));
    ASSERT_EQ(index.FindFirst(lemma, found), SortedLineFile::Status::Found) << lemma;
    ASSERT_EQ(found, line);
    ASSERT_EQ(index.FindFirst(lemma + "~", found), SortedLineFile::Status::NotFound) << lemma;
    ++lemmas;
  }
  EXPECT_GT(lemmas, 4000);
}

// Every line of every real index is one the reader accepts: none names a
// synset twice, which the reader takes for damage.
TEST_F(RealDatabaseTest, EveryIndexLineIsWellFormed) {
  for (PartOfSpeech part : {PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective, PartOfSpeech::Adverb}) {
    SortedLineFile index;
    ASSERT_TRUE(index.Open(std::string(kDefaultWordNetFolder) + "/index." + FileSuffix(part)));
    IndexRecord record;
    int lines = 0;
    const auto status = index.ForEachLine([&](std::string_view line, std::uint64_t) {
      if (line.substr(0, 2) == "  ") return true;
      ++lines;
      EXPECT_TRUE(ParseIndexLine(line, part, record)) << line;
      return true;
    });
    EXPECT_EQ(status, SortedLineFile::Status::Found);
    EXPECT_GT(lines, 4000) << FileSuffix(part);
  }
}

// ---------------------------------------------------------------------------
// Small databases written by the test

// A database of a few synsets. Each part's data file opens with a licence
// line, as the real ones do, so that offset 0 is not a synset.
class FixtureDatabase {
 public:
  FixtureDatabase() {
    std::string pattern = (fs::temp_directory_path() / "lom-wordnet-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
  }
  ~FixtureDatabase() {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  // Adds a synset of `partOfSpeech` ("n", "v", "a", "r") to the data file
  // and its words to the index; returns its offset.
  std::uint64_t AddSynset(const std::string& partOfSpeech, const std::vector<std::string>& words,
                          const std::string& gloss) {
    Part& part = parts_[partOfSpeech];
    const std::uint64_t offset = part.data.size();
    char head[32];
    std::snprintf(head, sizeof head, "%08llu 05 %s %02x", static_cast<unsigned long long>(offset), partOfSpeech.c_str(),
                  static_cast<unsigned>(words.size()));
    part.data += head;
    for (const std::string& word : words) part.data += " " + word + " 0";
    part.data += " 000 | " + gloss + "  \n";
    for (const std::string& word : words) {
      std::string lemma;
      for (char c : word.substr(0, word.find('(')))
        lemma += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      part.index[lemma].push_back(offset);
    }
    return offset;
  }

  // Writes every file; `Set` may then replace one.
  void Write() {
    for (const char* letter : {"n", "v", "a", "r"}) {
      Part& part = parts_[letter];
      std::string index = "  1 licence\n";
      for (const auto& [lemma, offsets] : part.index) {
        std::ostringstream line;
        line << lemma << ' ' << letter << ' ' << offsets.size() << " 0 " << offsets.size() << " 0";
        for (std::uint64_t offset : offsets)
          line << ' ' << std::string(8 - std::to_string(offset).size(), '0') << offset;
        index += line.str() + "  \n";
      }
      const std::string suffix = Suffix(letter);
      Set("index." + suffix, index);
      Set("data." + suffix, part.data);
    }
  }

  void Set(const std::string& name, const std::string& contents) {
    std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << contents;
  }
  void Remove(const std::string& name) { fs::remove(folder_ / name); }
  std::string Folder() const { return folder_.string(); }

 private:
  struct Part {
    std::string data = "  1 licence\n";
    std::map<std::string, std::vector<std::uint64_t>> index;
  };
  static std::string Suffix(const std::string& letter) {
    return letter == "n" ? "noun" : letter == "v" ? "verb" : letter == "a" ? "adj" : "adv";
  }

  fs::path folder_;
  std::map<std::string, Part> parts_;
};

class FixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_.AddSynset("n", {"cat", "true_cat"}, "feline mammal; \"the cat sat\"");
    fixture_.AddSynset("n", {"mouse"}, "small rodent");
    fixture_.AddSynset("v", {"cat"}, "beat with a whip");
    fixture_.AddSynset("a", {"ready_to_hand(p)", "handy"}, "easy to reach");
    fixture_.Write();
  }

  LookupResult Lookup(const std::string& word) const { return WordNetDatabase(fixture_.Folder()).Lookup(word); }

  FixtureDatabase fixture_;
};

TEST_F(FixtureTest, ASoundDatabaseIsRead) {
  const LookupResult result = Lookup("Cats");
  ASSERT_EQ(result.status, LookupStatus::Found) << result.problem;
  EXPECT_EQ(Outline(result), "noun cat, verb cat");
  EXPECT_EQ(result.entries[0].senses[0].definition, "feline mammal");
  EXPECT_EQ(result.entries[0].senses[0].synonyms, std::vector<std::string>{"true cat"});
  EXPECT_EQ(ExampleTexts(result.entries[0].senses[0]), std::vector<std::string>{"the cat sat"});
  EXPECT_EQ(Outline(Lookup("ready to hand")), "adj ready to hand");
  EXPECT_EQ(Lookup("handy").entries[0].senses[0].synonyms, std::vector<std::string>{"ready to hand"});
}

// Without exception lists only the regular endings are found; an exception
// list may give several lines for one form.
TEST_F(FixtureTest, ExceptionListsAreOptionalAndMayRepeatAForm) {
  EXPECT_EQ(Lookup("mice").status, LookupStatus::NoEntry);
  EXPECT_EQ(Lookup("mouses").status, LookupStatus::Found);
  fixture_.Set("noun.exc", "catties cat\nmice cat\nmice mouse\nmicer mouse\n");
  EXPECT_EQ(Outline(Lookup("mice")), "noun cat, noun mouse");
}

TEST_F(FixtureTest, AMissingDatabaseIsReportedWithTheFileItLacks) {
  const struct {
    const char* remove;  // nullptr: the whole folder
    const char* problem;
  } cases[] = {
      {nullptr, "the folder does not exist"},
      {"index.noun", "index.noun is missing or cannot be read"},
      {"data.adv", "data.adv is missing or cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    FixtureDatabase fixture;
    fixture.AddSynset("n", {"cat"}, "feline");
    fixture.Write();
    std::string folder = fixture.Folder();
    if (c.remove) {
      fixture.Remove(c.remove);
    } else {
      folder += "/nowhere";
    }
    const WordNetDatabase database(folder);
    for (const LookupResult& result : {database.Check(), database.Lookup("cat")}) {
      EXPECT_EQ(result.status, LookupStatus::DatabaseMissing);
      EXPECT_EQ(result.problem, c.problem);
      EXPECT_TRUE(result.entries.empty());
    }
  }
}

TEST_F(FixtureTest, AFolderInPlaceOfAFileIsMissing) {
  fixture_.Remove("index.verb");
  fs::create_directory(fs::path(fixture_.Folder()) / "index.verb");
  const LookupResult result = Lookup("cat");
  EXPECT_EQ(result.status, LookupStatus::DatabaseMissing);
  EXPECT_EQ(result.problem, "index.verb is missing or cannot be read");
}

TEST_F(FixtureTest, ADamagedDatabaseIsReportedWithWhatIsWrong) {
  const std::string licence = "  1 licence\n";
  const struct {
    const char* name;
    const char* file;
    std::string contents;
    const char* word;
    const char* problem;
  } cases[] = {
      {"index line with fewer offsets than senses", "index.noun", licence + "cat n 2 0 2 0 00000012\n", "cat",
       "index.noun has a malformed line for \"cat\""},
      {"index line of another part of speech", "index.noun", licence + "cat v 1 0 1 0 00000012\n", "cat",
       "index.noun has a malformed line for \"cat\""},
      {"index offset that is not eight digits", "index.noun", licence + "cat n 1 0 1 0 12\n", "cat",
       "index.noun has a malformed line for \"cat\""},
      {"index pointer count beyond the line", "index.noun", licence + "cat n 1 999999999999 1 0 00000012\n", "cat",
       "index.noun has a malformed line for \"cat\""},
      {"index offset past the end of the data", "index.noun", licence + "cat n 1 0 1 0 99999999\n", "cat",
       "no synset in data.noun at byte 99999999"},
      {"index offset inside a synset", "index.noun", licence + "cat n 1 0 1 0 00000013\n", "cat",
       "a malformed synset in data.noun at byte 13"},
      {"index line naming a synset twice", "index.noun", licence + "cat n 2 0 2 0 00000012 00000012\n", "cat",
       "index.noun has a malformed line for \"cat\""},
      {"index without line breaks", "index.noun", std::string(200000, 'x'), "cat",
       "index.noun cannot be searched: a line is too long or cannot be read"},
      {"synset with a word count that is not hexadecimal", "data.noun",
       licence + "00000012 05 n zz cat 0 000 | feline\n", "cat", "a malformed synset in data.noun at byte 12"},
      {"synset with fewer words than its count", "data.noun", licence + "00000012 05 n 03 cat 0 000 | feline\n", "cat",
       "a malformed synset in data.noun at byte 12"},
      {"synset of another part of speech", "data.noun", licence + "00000012 05 v 01 cat 0 000 | feline\n", "cat",
       "a malformed synset in data.noun at byte 12"},
      {"synset with a word longer than a lookup takes", "data.noun",
       licence + "00000012 05 n 02 cat 0 " + std::string(250, 'x') + " 0 000 | feline\n", "cat",
       "a malformed synset in data.noun at byte 12"},
      {"data file cut short", "data.noun", licence.substr(0, 5), "cat", "no synset in data.noun at byte 12"},
      {"exception list without line breaks", "noun.exc", std::string(200000, 'x'), "mice", "noun.exc cannot be read"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FixtureDatabase fixture;
    ASSERT_EQ(fixture.AddSynset("n", {"cat"}, "feline"), 12u);  // the cases rely on it
    fixture.Write();
    fixture.Set(c.file, c.contents);
    const LookupResult result = WordNetDatabase(fixture.Folder()).Lookup(c.word);
    EXPECT_EQ(result.status, LookupStatus::DatabaseDamaged);
    EXPECT_EQ(result.problem, c.problem);
    EXPECT_TRUE(result.entries.empty());
  }
}

// An exception list gives a word a few base forms. One that gives it more
// than 64, over all its lines, is damaged: each form costs an index search,
// and checking each new form against the others cost five lines of 64 KB
// 24 seconds.
TEST_F(FixtureTest, AnExceptionListGivingTooManyBaseFormsIsDamaged) {
  const auto bases = [](int count) {
    std::string line = "mice";
    for (int i = 0; i < count; ++i) line += " mouse" + std::to_string(i);
    return line + "\n";
  };
  fixture_.Set("noun.exc", bases(32) + bases(31) + "mice mouse\n");
  EXPECT_EQ(Outline(Lookup("mice")), "noun mouse");

  fixture_.Set("noun.exc", bases(32) + bases(32) + "mice mouse\n");
  LookupResult result = Lookup("mice");
  EXPECT_EQ(result.status, LookupStatus::DatabaseDamaged);
  EXPECT_EQ(result.problem, "noun.exc gives \"mice\" more than 64 base forms");
  EXPECT_TRUE(result.entries.empty());

  std::string lines;
  for (int i = 0; i < 5; ++i) {
    std::string line = "mice";
    while (line.size() < 65000) line += " m";
    lines += line + "\n";
  }
  fixture_.Set("noun.exc", lines);
  result = Lookup("mice");
  EXPECT_EQ(result.status, LookupStatus::DatabaseDamaged);
  EXPECT_EQ(result.problem, "noun.exc gives \"mice\" more than 64 base forms");
}

// A FIFO in place of a file fails at once, as a folder does: opening one to
// read would wait for a writer, and the window with it.
TEST_F(FixtureTest, AFifoInPlaceOfAFileIsNeverWaitedOn) {
  std::vector<std::string> fifos;
  const auto withoutWaiting = [&](const std::function<LookupResult()>& run) {
    std::future<LookupResult> lookup = std::async(std::launch::async, run);
    if (lookup.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
      ADD_FAILURE() << "the lookup waits on a FIFO";
      // Writers that come and go let each waiting open return.
      while (lookup.wait_for(std::chrono::milliseconds(10)) == std::future_status::timeout) {
        for (const std::string& fifo : fifos) {
          const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
          if (writer >= 0) ::close(writer);
        }
      }
    }
    return lookup.get();
  };
  fifos.push_back(fixture_.Folder() + "/noun.exc");
  ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0600), 0);
  // The exception list is optional: without it, the regular forms are found.
  EXPECT_EQ(Outline(withoutWaiting([&] { return Lookup("cats"); })), "noun cat, verb cat");

  fixture_.Remove("index.verb");
  fifos.push_back(fixture_.Folder() + "/index.verb");
  ASSERT_EQ(::mkfifo(fifos.back().c_str(), 0600), 0);
  const WordNetDatabase database(fixture_.Folder());
  for (const LookupResult& result :
       {withoutWaiting([&] { return database.Lookup("cat"); }), withoutWaiting([&] { return database.Check(); })}) {
    EXPECT_EQ(result.status, LookupStatus::DatabaseMissing);
    EXPECT_EQ(result.problem, "index.verb is missing or cannot be read");
  }
}

// A search stops where the caller has seen enough: of a thousand lines
// with one key, the reader takes the first.
TEST_F(FixtureTest, ASearchReadsNoMoreLinesThanItIsAskedFor) {
  fixture_.Set(
      "many", std::string("apple 0\n") + [] {
        std::string lines;
        for (int i = 1; i <= 1000; ++i) lines += "cat " + std::to_string(i) + "\n";
        return lines;
      }() + "dog 0\n");
  SortedLineFile file;
  ASSERT_TRUE(file.Open(fixture_.Folder() + "/many"));
  std::string first;
  EXPECT_EQ(file.FindFirst("cat", first), SortedLineFile::Status::Found);
  EXPECT_EQ(first, "cat 1");
  int seen = 0;
  EXPECT_EQ(file.FindEach("cat", [&](std::string_view) { return ++seen < 3; }), SortedLineFile::Status::Found);
  EXPECT_EQ(seen, 3);
  seen = 0;
  EXPECT_EQ(file.FindEach("cat", [&](std::string_view) { return ++seen > 0; }), SortedLineFile::Status::Found);
  EXPECT_EQ(seen, 1000);
  EXPECT_EQ(file.FindFirst("cow", first), SortedLineFile::Status::NotFound);
}

// The walk through a whole file gives every line with its offset, a last
// line without its line ending too, and refuses a line too long.
TEST_F(FixtureTest, ReadsAFileLineByLine) {
  fixture_.Set("lines", "one\n\ntwo " + std::string(100000, 'x') + "\nthree");
  SortedLineFile file;
  ASSERT_TRUE(file.Open(fixture_.Folder() + "/lines"));
  std::vector<std::string> lines;
  const auto take = [&](std::string_view line, std::uint64_t offset) {
    lines.push_back(std::to_string(offset) + " " + std::string(line.substr(0, 5)));
    return true;
  };
  EXPECT_EQ(file.ForEachLine(take), SortedLineFile::Status::Damaged);
  EXPECT_EQ(lines, (std::vector<std::string>{"0 one", "4 "}));

  fixture_.Set("lines", "one\n\ntwo " + std::string(65000, 'x') + "\nthree");
  ASSERT_TRUE(file.Open(fixture_.Folder() + "/lines"));
  lines.clear();
  EXPECT_EQ(file.ForEachLine(take), SortedLineFile::Status::Found);
  EXPECT_EQ(lines, (std::vector<std::string>{"0 one", "4 ", "5 two x", "65010 three"}));

  EXPECT_FALSE(file.Open(fixture_.Folder() + "/none"));
  EXPECT_EQ(file.OpenProblem(), "No such file or directory");
  EXPECT_FALSE(file.Open(fixture_.Folder()));
  EXPECT_EQ(file.OpenProblem(), "Is a directory");
}

// Empty index files are a database without words, not a damaged one.
TEST_F(FixtureTest, EmptyFilesHoldNoEntries) {
  for (const char* name : {"index.noun", "data.noun", "index.verb", "data.verb", "index.adj", "data.adj", "index.adv",
                           "data.adv", "noun.exc"}) {
    fixture_.Set(name, "");
  }
  EXPECT_EQ(Lookup("cat").status, LookupStatus::NoEntry);
}

}  // namespace
}  // namespace lom
