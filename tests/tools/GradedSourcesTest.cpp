// lom-mkdict's graded sources: the scowl lists read level by level, WordNet's
// phrases with their tag counts, the grade each phrase gets and the order of
// the whole, and the program's --scowl and --phrases, on small folders made
// here in the shape of Debian's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/Windows1252.h"
#include "tests/support/TestDictionaries.h"
#include "tools/mkdict/GradedWords.h"
#include "tools/mkdict/ScoredLists.h"
#include "tools/mkdict/ScowlLists.h"
#include "wordnet/WordNetPhrases.h"

namespace lom::test {
namespace {

std::string MakeFolder(const std::string& stem, const std::map<std::string, std::string>& files) {
  const std::string folder = MakeTempPath(stem);
  std::filesystem::create_directory(folder);
  for (const auto& [name, text] : files) std::ofstream(folder + "/" + name, std::ios::binary) << text;
  return folder;
}

// A scowl folder: cut and cat are level 10, cot 35, Cato a name of 50, cwt an
// abbreviation of 60, cit a rare word of 95; catsup an American other
// spelling of 35.
std::string ScowlFolder() {
  return MakeFolder("scowl", {
                                 {"english-words.10", "cut\ncat\nwon't\n"},
                                 {"english-words.35", "cot\ncot's\r\n\n"},
                                 {"english-words.95", "cit\n"},
                                 {"english-upper.10", "Cat\n"},
                                 {"english-contractions.10", "won't\n"},
                                 {"english-proper-names.50", "Cato\n"},
                                 {"english-abbreviations.60", "cwt\n"},
                                 {"american-words.10", "color\n"},
                                 {"british-words.10", "colour\n"},
                                 {"variant_1-words.35", "catsup\n"},
                                 {"special-hacker.50", "foo\n"},
                                 {"README", "not a list\n"},
                                 {"english-words.old", "dog\n"},
                             });
}

std::vector<std::string> Texts(const std::vector<ScowlWord>& words) {
  std::vector<std::string> texts;
  for (const ScowlWord& word : words) texts.push_back(word.text + " " + std::to_string(word.level));
  return texts;
}

ScowlSelection Selection(const std::string& folder, std::vector<std::string> varieties, int level) {
  ScowlSelection selection;
  selection.folder = folder;
  selection.varieties = std::move(varieties);
  selection.level = level;
  selection.kinds.assign(std::begin(kScowlKinds), std::end(kScowlKinds));
  return selection;
}

TEST(ScowlListsTest, ParsesTheListNames) {
  struct Case {
    const char* name;
    bool parsed;
    const char* variety;
    const char* kind;
    int level;
  };
  const Case cases[] = {
      {"english-words.10", true, "english", "words", 10},
      {"american-proper-names.95", true, "american", "proper-names", 95},
      {"british_variant_1-upper.35", true, "british_variant_1", "upper", 35},
      {"README", false, "", "", 0},
      {"english-words", false, "", "", 0},
      {"english-words.", false, "", "", 0},
      {"english-words.1x", false, "", "", 0},
      {"english-words.-5", false, "", "", 0},
      {"-words.10", false, "", "", 0},
      {"english-.10", false, "", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string variety, kind;
    int level = 0;
    ASSERT_EQ(ParseScowlFileName(c.name, variety, kind, level), c.parsed);
    if (!c.parsed) continue;
    EXPECT_EQ(variety, c.variety);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(level, c.level);
  }
}

TEST(ScowlListsTest, ReadsLevelByLevelKindByKindTheSharedSpellingFirst) {
  const std::string folder = ScowlFolder();
  std::vector<ScowlWord> words;
  std::string error;
  ASSERT_TRUE(ReadScowlWords(Selection(folder, {"american"}, 80), words, error)) << error;
  // Rarer than 80 (cit), the other spelling (colour), the possessive form
  // and the files that are no list are left out; won't, listed twice, comes
  // twice.
  EXPECT_EQ(Texts(words), (std::vector<std::string>{"cut 10", "cat 10", "won't 10", "color 10", "Cat 10", "won't 10",
                                                    "cot 35", "Cato 50", "cwt 60"}));

  // Other kinds, in another order, possessives too, and a lower level.
  ScowlSelection selection = Selection(folder, {"british"}, 35);
  selection.kinds = {"upper", "words"};
  selection.possessives = true;
  words.clear();
  ASSERT_TRUE(ReadScowlWords(selection, words, error)) << error;
  EXPECT_EQ(Texts(words),
            (std::vector<std::string>{"Cat 10", "cut 10", "cat 10", "won't 10", "colour 10", "cot 35", "cot's 35"}));

  // The other spellings are a variety of their own, read among the others
  // at their level.
  words.clear();
  ASSERT_TRUE(ReadScowlWords(Selection(folder, {"american", "variant_1"}, 50), words, error)) << error;
  EXPECT_EQ(Texts(words), (std::vector<std::string>{"cut 10", "cat 10", "won't 10", "color 10", "Cat 10", "won't 10",
                                                    "cot 35", "catsup 35", "Cato 50"}));
}

TEST(ScowlListsTest, AMissingFolderOrVarietyIsAnError) {
  const std::string folder = ScowlFolder();
  std::vector<ScowlWord> words;
  std::string error;
  EXPECT_FALSE(ReadScowlWords(Selection(folder, {"american", "klingon"}, 95), words, error));
  EXPECT_EQ(error, "the folder " + folder + " holds no lists of the variety klingon");
  EXPECT_FALSE(ReadScowlWords(Selection(folder + "/missing", {"american"}, 95), words, error));
  EXPECT_EQ(error, "cannot read the folder " + folder + "/missing: No such file or directory");
  EXPECT_TRUE(words.empty());
}

// A data file whose synset lines start at the byte offsets they name.
std::string DataFile(const std::vector<std::string>& synsets) {
  std::string file = "  1 This software and database is being provided to you, the LICENSEE\n";
  for (const std::string& synset : synsets) {
    char offset[16];
    std::snprintf(offset, sizeof offset, "%08zu", file.size());
    file += offset + synset + "\n";
  }
  return file;
}

std::string WordNetFolder(const std::string& damagedVerbs = "") {
  return MakeFolder(
      "wordnet",
      {
          {"data.noun",
           DataFile({" 05 n 02 piece_of_cake 0 cinch 0 000 | any undertaking that is easy to do",
                     " 15 n 02 New_York 0 New_York_City 0 000 | the largest city in New York State",
                     " 15 n 01 New_York 0 000 | a Mid-Atlantic state", " 05 n 01 black_death 0 000 | a plague",
                     " 05 n 01 Black_Death 0 000 | the plague of the 14th century"})},
          {"data.verb", damagedVerbs.empty() ? DataFile({" 40 v 02 give_up 0 quit 0 000 | stop"}) : damagedVerbs},
          {"data.adj", DataFile({" 00 s 01 well-known(a) 0 000 | widely known",
                                 " 00 s 01 far_and_away(ip) 0 000 | "
                                 "by a wide margin"})},
          {"data.adv", DataFile({" 02 r 01 of_course 0 000 | as might be expected"})},
          {"cntlist.rev",
           "new_york%1:15:00:: 1 2\nnew_york%1:15:01:: 2 1\ngive_up%2:40:00:: 1 9\ncinch%1:04:00:: 1 5\nbroken line\n"
           "of_course%4:02:00:: 1 x7\n"},
      });
}

std::vector<std::string> PhraseTexts(const std::vector<Phrase>& phrases) {
  std::vector<std::string> texts;
  for (const Phrase& phrase : phrases) texts.push_back(phrase.text + " " + std::to_string(phrase.count));
  return texts;
}

TEST(WordNetPhrasesTest, ReadsEachPhraseOnceWithItsTags) {
  std::vector<Phrase> phrases;
  std::string error;
  ASSERT_TRUE(ReadWordNetPhrases(WordNetFolder(), phrases, error)) << error;
  // Single words (cinch, well-known) are no phrases; a phrase of two synsets
  // comes once, with the tags of both; each case comes once; a count that is
  // not a number counts nothing, and the adjective's mark goes.
  EXPECT_EQ(PhraseTexts(phrases),
            (std::vector<std::string>{"piece of cake 0", "New York 3", "New York City 0", "black death 0",
                                      "Black Death 0", "give up 9", "far and away 0", "of course 0"}));
}

TEST(WordNetPhrasesTest, ADamagedOrMissingDataFileIsAnError) {
  std::vector<Phrase> phrases;
  std::string error;
  std::string folder = WordNetFolder(DataFile({" 40 v 02 give_up 0 quit 0 000 | stop"}) + "00000099 40 v 01\n");
  EXPECT_FALSE(ReadWordNetPhrases(folder, phrases, error));
  EXPECT_EQ(error, folder + "/data.verb: line 3 is not a synset");

  folder = WordNetFolder();
  std::filesystem::remove(folder + "/data.adv");
  EXPECT_FALSE(ReadWordNetPhrases(folder, phrases, error));
  EXPECT_EQ(error, "cannot open " + folder + "/data.adv: No such file or directory");
  // Without the counts the phrases are all there, counting nothing.
  std::filesystem::remove(folder + "/cntlist.rev");
  std::filesystem::remove(folder + "/data.adv");
  std::ofstream(folder + "/data.adv") << DataFile({});
  phrases.clear();
  ASSERT_TRUE(ReadWordNetPhrases(folder, phrases, error)) << error;
  EXPECT_EQ(phrases.size(), 7u);
  for (const Phrase& phrase : phrases) EXPECT_EQ(phrase.count, 0) << phrase.text;
}

TEST(GradedWordsTest, APhraseGoesAfterItsRarestWordAndItsFloor) {
  const std::vector<ScowlWord> words = {{"piece", 10}, {"of", 10},   {"cake", 10}, {"new", 10}, {"York", 50},
                                        {"cit", 95},   {"roll", 20}, {"rock", 10}, {"N", 35}};
  struct Case {
    const char* phrase;
    long count;
    int grade;
  };
  const Case cases[] = {
      {"piece of cake", 0, kPhraseLevel},  // common words, never tagged
      {"piece of cake", 2, kTaggedPhraseLevel},
      {"new york", 5, 50},                     // the rarest word decides; case does not matter
      {"piece-of-cit", 5, 95},                 // hyphens part words too
      {"piece of zyzzyva", 9, kUnknownLevel},  // a word the lists lack
      {"rock 'n' roll", 1, kTaggedPhraseLevel},
      {"1 of 2", 0, kPhraseLevel},  // numbers are no words
  };
  std::vector<Phrase> phrases;
  for (const Case& c : cases) phrases.push_back({c.phrase, c.count});
  WordLevels levels(phrases);
  levels.Add(words);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phrase);
    const int floor = c.count > 0 ? kTaggedPhraseLevel : kPhraseLevel;
    EXPECT_EQ(std::max(floor, levels.RarestWordLevel(c.phrase)), c.grade);
  }
  EXPECT_EQ(levels.RarestWordLevel("--- ..."), 0);
}

TEST(GradedWordsTest, OrdersByGradeWithWordsBeforePhrases) {
  GradedWords graded;
  graded.AddWords({{"zebra", 10}, {"apple", 35}, {"quay", 70}, {"apple", 80}, {"cwm", 95}});
  const std::vector<Phrase> phrases = {{"piece of cake", 0}, {"Piece of Cake", 0}, {"of course", 3},
                                       {"as well", 7},       {"zebra", 1},         {"a priori", 0}};
  WordLevels levels(phrases);
  levels.Add({{"piece", 10},
              {"of", 10},
              {"cake", 10},
              {"as", 10},
              {"well", 10},
              {"course", 10},
              {"a", 10},
              {"priori", 60},
              {"zebra", 10}});
  graded.AddPhrases(phrases, levels);
  std::vector<std::string> order;
  for (std::string_view text : graded.InOrder()) order.emplace_back(text);
  // 35: the words, then the tagged phrases, the more tagged first; 70: the
  // others alphabetically, without regard to case, then by case. Repeats
  // stay, for the builder to take at their first place.
  EXPECT_EQ(order, (std::vector<std::string>{"zebra", "apple", "as well", "of course", "zebra", "quay", "a priori",
                                             "Piece of Cake", "piece of cake", "apple", "cwm"}));
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::vector<std::string> ReadBack(const std::string& path, int length) {
  const DictionaryLoad load = LoadDictionary(path);
  if (!load.Loaded()) return {load.Describe()};
  std::vector<std::string> words;
  for (const std::string& word : ReadDictionaryWords(*load.dictionary).byLength[length]) {
    words.push_back(Windows1252ToUtf8(word));
  }
  return words;
}

// A FIFO in place of a data file is refused at once; in place of the
// optional tag counts, it counts nothing. Opened to read, it would wait for
// a writer for ever.
TEST(WordNetPhrasesTest, AFifoInPlaceOfAFileIsNeverWaitedOn) {
  const std::string folder = WordNetFolder();
  std::filesystem::remove(folder + "/cntlist.rev");
  ASSERT_EQ(::mkfifo((folder + "/cntlist.rev").c_str(), 0600), 0);
  const std::string out = MakeTempPath("phrases.qdx");
  const std::string messages = MakeTempPath("messages.txt");
  const std::string run = "timeout 10 " + std::string(LOM_MKDICT) + " -o " + out + " --phrases --wordnet-folder " +
                          folder + " </dev/null >" + messages + " 2>&1";
  int status = std::system(run.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(messages);
  EXPECT_EQ(ReadFile(messages), "lom-mkdict: wrote 8 words to " + out + "\n");

  std::filesystem::remove(folder + "/data.adj");
  ASSERT_EQ(::mkfifo((folder + "/data.adj").c_str(), 0600), 0);
  status = std::system(run.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(ReadFile(messages), "lom-mkdict: cannot open " + folder + "/data.adj: not a regular file\n");
}

TEST(LomMkdictTest, BuildsFromTheGradedSources) {
  const std::string scowl = ScowlFolder();
  const std::string wordnet = WordNetFolder();
  const std::string folders = " --scowl-folder " + scowl + " --wordnet-folder " + wordnet;
  const std::string list = MakeTempPath("list.txt");
  std::ofstream(list) << "dog\ncot\n";
  struct Case {
    std::string arguments;  // after -o OUT
    int status;
    std::string message;
    int length;                      // of the words read back
    std::vector<std::string> words;  // in the dictionary's order
  };
  const Case cases[] = {
      {"--scowl american --level 95" + folders,
       0,
       "wrote 9 words to @OUT@; skipped 1 already added\n",
       3,
       {"cut", "cat", "Cat", "cot", "cwt", "cit"}},
      // The lists named come first, and a graded word they hold is not added
      // again; stdin is not read.
      {"--scowl american --level 35 --kinds words" + folders + " " + list,
       0,
       "wrote 6 words to @OUT@; skipped 1 already added\n",
       3,
       {"dog", "cot", "cut", "cat"}},
      // None of the phrases' words is in the lists: the more tagged first.
      {"--phrases" + folders, 0, "wrote 8 words to @OUT@\n", 10, {"Black Death", "black death", "far and away"}},
      {"--scowl american --level=10 --phrases" + folders, 0, "wrote 13 words", 3, {"cut", "cat", "Cat"}},
      {"--level 60" + folders, 2, "--level and --kinds need --scowl", 0, {}},
      {"--scowl american --kinds nouns" + folders, 2, "unknown kind nouns", 0, {}},
      {"--scowl american --level ten" + folders, 2, "--level needs a level from 10 to 95, not 'ten'", 0, {}},
      {"--scowl , " + folders, 2, "--scowl names no variety", 0, {}},
      {"--scowl klingon" + folders, 2, "holds no lists of the variety klingon", 0, {}},
      {"--phrases --wordnet-folder " + scowl, 2, "cannot open " + scowl + "/data.noun", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string out = MakeTempPath("graded.qdx");
    const std::string messages = MakeTempPath("messages.txt");
    const int status = std::system(
        (std::string(LOM_MKDICT) + " -o " + out + " " + c.arguments + " </dev/null >" + messages + " 2>&1").c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    std::string expected = c.message;
    if (const std::size_t at = expected.find("@OUT@"); at != std::string::npos) expected.replace(at, 5, out);
    EXPECT_NE(ReadFile(messages).find(expected), std::string::npos) << ReadFile(messages);
    if (c.status == 0) {
      EXPECT_EQ(ReadBack(out, c.length), c.words);
    }
  }
}

// Every word with the grade the file keeps for it, length by length in the
// dictionary's order.
std::vector<std::string> ReadBackGrades(const std::string& path) {
  const DictionaryLoad load = LoadDictionary(path);
  if (!load.Loaded()) return {load.Describe()};
  const Dictionary& d = *load.dictionary;
  const DictionaryWords words = ReadDictionaryWords(d);
  std::vector<std::string> graded;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    for (std::size_t row = 0; row < words.byLength[length].size(); ++row) {
      graded.push_back(Windows1252ToUtf8(words.byLength[length][row]) + " " +
                       std::to_string(d.grades.GradeOf(length, static_cast<std::uint32_t>(row))));
    }
  }
  return graded;
}

// The file keeps each word's level, and each phrase the grade it was placed
// by; a plain list's words before them are ungraded, and a build of plain
// lists alone has no table.
TEST(LomMkdictTest, WritesTheGradesOfTheGradedSources) {
  const std::string folders = " --scowl-folder " + ScowlFolder() + " --wordnet-folder " + WordNetFolder();
  const std::string list = MakeTempPath("list.txt");
  std::ofstream(list) << "dog\ncot\n";
  const std::string out = MakeTempPath("graded.qdx");
  ASSERT_EQ(std::system((std::string(LOM_MKDICT) + " -o " + out + " --scowl american --level 95 --phrases" + folders +
                         " " + list + " 2>/dev/null")
                            .c_str()),
            0);
  const DictionaryLoad load = LoadDictionary(out);
  ASSERT_TRUE(load.Loaded());
  EXPECT_EQ(load.dictionary->gradeState, GradeState::Sound);
  // Cot comes from the list: the scowl one is skipped as already added. No
  // word of the phrases is in these lists: they are rarer than any level.
  EXPECT_EQ(ReadBackGrades(out),
            (std::vector<std::string>{"dog 0", "cot 0", "cut 10", "cat 10", "Cat 10", "cwt 60", "cit 95", "won't 10",
                                      "Cato 50", "color 10", "give up 100", "New York 100", "of course 100",
                                      "Black Death 100", "black death 100", "far and away 100", "New York City 100",
                                      "piece of cake 100"}));

  const std::string plain = MakeTempPath("plain.qdx");
  ASSERT_EQ(std::system((std::string(LOM_MKDICT) + " -o " + plain + " " + list + " 2>/dev/null").c_str()), 0);
  const DictionaryLoad plainLoad = LoadDictionary(plain);
  ASSERT_TRUE(plainLoad.Loaded());
  EXPECT_EQ(plainLoad.dictionary->gradeState, GradeState::None);
}

TEST(ScoredListsTest, SplitsEachLineIntoItsWordAndScore) {
  const struct {
    const char* line;
    const char* word;
    int score;
  } cases[] = {
      {"cat;60", "cat", 60},
      {" zebra ; 20 ", "zebra", 20},
      {"aardvark", "aardvark", 50},
      {"c;t;75", "c;t", 75},
      {"emu;abc", "emu;abc", 50},
      {"ox;150", "ox", 100},
      {"gnu;", "gnu;", 50},
      {"yak;-5", "yak;-5", 50},
      {"piece of cake;0", "piece of cake", 0},
      {"big;99999999999", "big;99999999999", 50},
  };
  for (const auto& c : cases) {
    std::string_view word;
    int score;
    ParseScoredLine(c.line, 50, word, score);
    EXPECT_EQ(word, c.word) << c.line;
    EXPECT_EQ(score, c.score) << c.line;
  }
  EXPECT_EQ(GradeOfScore(100), 1);
  EXPECT_EQ(GradeOfScore(0), 101);
}

// A scored list goes in best first, each word graded by its score, a word
// listed twice at its best; a line without a score takes the default.
TEST(LomMkdictTest, GradesScoredListsByTheirScores) {
  const std::string list = MakeTempPath("scored.txt");
  std::ofstream(list, std::ios::binary) << "\xEF\xBB\xBF"
                                           "cat;60\r\ndog;90\nzebra ; 20\naardvark\nox;150\ndog;30\nemu\n";
  const std::string out = MakeTempPath("scored.qdx");
  const std::string messages = MakeTempPath("messages.txt");
  ASSERT_EQ(
      std::system(
          (std::string(LOM_MKDICT) + " -o " + out + " --scored --default-score 40 " + list + " 2>" + messages).c_str()),
      0);
  EXPECT_EQ(ReadFile(messages), "lom-mkdict: wrote 6 words to " + out + "; skipped 1 already added\n");
  EXPECT_EQ(ReadBackGrades(out),
            (std::vector<std::string>{"ox 1", "dog 11", "cat 41", "emu 61", "zebra 81", "aardvark 61"}));
  // Without --scored the same list is a plain one: its lines are its words.
  const std::string plain = MakeTempPath("plain.qdx");
  ASSERT_EQ(std::system((std::string(LOM_MKDICT) + " -o " + plain + " " + list + " 2>/dev/null").c_str()), 0);
  EXPECT_EQ(ReadBackGrades(plain)[0], "ox;150 0");
  EXPECT_NE(
      std::system((std::string(LOM_MKDICT) + " -o " + plain + " --default-score 40 " + list + " 2>/dev/null").c_str()),
      0);
}

}  // namespace
}  // namespace lom::test
