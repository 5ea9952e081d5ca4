// lom-find's commonness: --grades, --sort and --max-grade, over a graded
// dictionary of its own (the first search reads its file, the next ones the
// store it left, on one thread or four), over one without grades, and over
// the default dictionary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/DictionaryChecksum.h"
#include "dictionary/QdxFormat.h"
#include "dictionary/Windows1252.h"
#include "search/MatchOrder.h"
#include "tests/find/FindRun.h"
#include "tests/support/CraftedDictionary.h"
#include "tests/support/TestDictionaries.h"
#include "tools/find/FindCommand.h"
#include "tools/mkdict/DictionaryBuilder.h"

namespace lom::test {
namespace {

// Three levels in two lengths, a phrase of its own grade, and a word of a
// plain list before the graded ones.
std::string WriteGraded() {
  const std::pair<const char*, int> words[] = {
      {"dog", 0},   {"cut", 10}, {"cat", 10}, {"coat", 10}, {"cot", 35},
      {"taco", 35}, {"act", 35}, {"cit", 95}, {"ecad", 95}, {"give up", 100},
  };
  DictionaryBuilder builder;
  for (const auto& [word, grade] : words) builder.AddUtf8Word(word, grade);
  const std::string path = MakeTempPath("graded.qdx");
  const WriteResult result = builder.Write(path, "Graded test words");
  EXPECT_TRUE(result.written) << result.error;
  return path;
}

TEST(FindGradesTest, GradesOrderAndBoundInEveryPath) {
  const struct {
    std::vector<std::string> arguments;
    const char* out;
  } cases[] = {
      {{"--grades", "--unsorted", "*"},
       "dog\t-\ncut\t10\ncat\t10\ncot\t35\nact\t35\ncit\t95\ncoat\t10\ntaco\t35\necad\t95\ngive up\t100\n"},
      {{"--grades", "--sort", "dictionary", "c?t"}, "cut\t10\ncat\t10\ncot\t35\ncit\t95\n"},
      {{"--grades", "--sort", "alphabet", "c*"}, "cat\t10\ncit\t95\ncoat\t10\ncot\t35\ncut\t10\n"},
      // Across lengths, commonest first, each grade alphabetical; ungraded
      // words count as grade 0.
      {{"--sort", "commonness", "*"}, "dog\ncat\ncoat\ncut\nact\ncot\ntaco\ncit\necad\ngive up\n"},
      {{"--grades", "--sort", "commonness", "-e", "4", "*"}, "coat\t10\ntaco\t35\necad\t95\n"},
      // The last order given counts: --unsorted is --sort dictionary.
      {{"--sort", "commonness", "--unsorted", "c*"}, "cut\ncat\ncot\ncit\ncoat\n"},
      {{"--max-grade", "35", "*"}, "act\ncat\ncoat\ncot\ncut\ndog\ntaco\n"},
      {{"--max-grade", "10", "--unsorted", "*"}, "dog\ncut\ncat\ncoat\n"},
      {{"--max-grade", "94", "--sort", "commonness", "--grades", "c*"}, "cat\t10\ncoat\t10\ncut\t10\ncot\t35\n"},
      {{"--max-grade", "0", "*"}, "dog\n"},
      {{"--max-grade", "99", "-c", "*"}, "9\n"},
      {{"--max-grade", "100", "-c", "*"}, "10\n"},
      {{"--max-grade", "9", "--with", "t", "*"}, ""},
  };
  for (const auto& c : cases) {
    std::string name;
    for (const std::string& argument : c.arguments) name += argument + " ";
    // A dictionary of its own: its first search has no store to read.
    const std::string path = WriteGraded();
    std::vector<std::string> first = {"-d", path, "-j", "1"};
    first.insert(first.end(), c.arguments.begin(), c.arguments.end());
    const FindRun fromFile = Find(first);
    EXPECT_EQ(fromFile.out, c.out) << name << "reading the file";
    EXPECT_NE(fromFile.status, kFindFailed) << fromFile.err;
    for (const char* jobs : {"1", "4"}) {
      std::vector<std::string> arguments = {"-d", path, "-j", jobs};
      arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
      const FindRun fromStore = Find(arguments);
      EXPECT_EQ(fromStore.out, c.out) << name << "-j " << jobs;
      EXPECT_EQ(fromStore.err, "");
    }
  }
}

// Without a grade table every word is ungraded: a dash beside it, the
// commonness order the alphabetical one, and every bound keeps it.
TEST(FindGradesTest, AWordListWithoutGradesSearchesAsBefore) {
  const std::string path = WriteTestDictionary({"cut", "cat", "coat", "cot"}, "Plain test words");
  EXPECT_EQ(Find({"-d", path, "--grades", "--unsorted", "c*"}).out, "cut\t-\ncat\t-\ncot\t-\ncoat\t-\n");
  EXPECT_EQ(Find({"-d", path, "--sort", "commonness", "c*"}).out, "cat\ncoat\ncot\ncut\n");
  EXPECT_EQ(Find({"-d", path, "--max-grade", "10", "--unsorted", "c*"}).out, "cut\ncat\ncot\ncoat\n");
  EXPECT_EQ(Find({"-d", path, "--info"}).out.find("Grades:      none\n") != std::string::npos, true);
}

// A grade table that does not hold together, in a file whose checksum
// does: --check says so and fails, a search lists every word ungraded.
TEST(FindGradesTest, CheckReportsADamagedTable) {
  const std::string path = WriteGraded();
  std::string bytes;
  {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char buffer[4096];
    for (std::size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
    if (f) std::fclose(f);
  }
  // Length 3's first run starts at row 1; row 9 is beyond its six words.
  const std::size_t record = bytes.size() - qdx::kChecksumRecordSize;
  const std::size_t table = record - static_cast<unsigned char>(bytes[record - qdx::kGradeTrailerSize + 2]);
  const std::size_t slots = static_cast<unsigned char>(bytes[record - qdx::kGradeTrailerSize]);
  ASSERT_EQ(bytes[table + 2 * slots], 1);
  bytes[table + 2 * slots] = 9;
  bytes.resize(record);
  AppendChecksumRecord(bytes);
  const std::string damaged = WriteTemporary(bytes, "damaged-grades.qdx");

  const FindRun check = Find({"-d", damaged, "--check"});
  EXPECT_EQ(check.status, kFindFailed);
  EXPECT_EQ(check.out, damaged +
                           ": damaged: 0 of 6 lengths cannot be read whole; the checksum is correct; the grade table "
                           "is damaged: every word is taken as ungraded\n");
  EXPECT_EQ(check.err, "lom-find: " + damaged + ": the grade table is damaged: every word is taken as ungraded\n");
  const FindRun search = Find({"-d", damaged, "--grades", "--max-grade", "10", "--unsorted", "-e", "4", "*"});
  EXPECT_EQ(search.out, "coat\t-\ntaco\t-\necad\t-\n");
  EXPECT_EQ(Find({"-d", WriteGraded(), "--check"}).out.find("; the grade table is sound\n") != std::string::npos, true);
}

TEST(FindGradesTest, RefusesAnUnknownOrderOrGrade) {
  EXPECT_EQ(Find({"--sort", "length", "c*"}).err, "--sort takes commonness, alphabet or dictionary, not 'length'");
  EXPECT_EQ(Find({"--max-grade", "common", "c*"}).err, "--max-grade needs a number, not 'common'");
  EXPECT_EQ(Find({"c*", "--sort"}).err, "--sort needs a value");
}

// The default dictionary's grades are the scowl levels its words come from.
TEST(FindGradesTest, TheDefaultDictionaryIsGradedByLevel) {
  const std::string words = std::filesystem::path(LOM_FIND).parent_path() / "words.qdx";
  // Each spelling is a word of its own list: the capitalised ones are rarer.
  EXPECT_EQ(Find({"-d", words, "--grades", "cat"}).out, "CAT\t70\nCat\t80\ncat\t10\n");
  EXPECT_EQ(Find({"-d", words, "--grades", "--max-grade", "10", "qu???"}).out,
            "queue\t10\nquick\t10\nquiet\t10\nquite\t10\nquits\t10\nquote\t10\n");
  EXPECT_NE(Find({"-d", words, "--check"}).out.find("; the grade table is sound\n"), std::string::npos);
  EXPECT_NE(Find({"-d", words, "--info"}).out.find("Grades:      10 to 80\n"), std::string::npos);

  // Commonness: grades never fall, and within a grade the alphabetical order
  // holds; every match is there, and the bound keeps exactly those up to it.
  const FindRun common = Find({"-d", words, "--grades", "--sort", "commonness", "c?t*"});
  const FindRun alphabet = Find({"-d", words, "--grades", "c?t*"});
  ASSERT_EQ(common.status, kFoundMatches) << common.err;
  std::istringstream lines(common.out);
  std::string line, lastWord;
  int lastGrade = 0;
  long count = 0, upTo35 = 0;
  while (std::getline(lines, line)) {
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string word = Utf8ToWindows1252Lossy(line.substr(0, tab));
    const int grade = std::atoi(line.c_str() + tab + 1);
    ASSERT_GE(grade, lastGrade) << line;
    if (grade == lastGrade) {
      ASSERT_LT(CompareMatches(lastWord, word), 0) << lastWord << " " << word;
    }
    lastGrade = grade;
    lastWord = word;
    ++count;
    upTo35 += grade <= 35;
  }
  EXPECT_EQ(std::to_string(count) + "\n", Find({"-d", words, "-c", "c?t*"}).out);
  EXPECT_EQ(std::to_string(upTo35) + "\n", Find({"-d", words, "-c", "--max-grade", "35", "c?t*"}).out);
  EXPECT_EQ(alphabet.out.size(), common.out.size());
}

}  // namespace
}  // namespace lom::test
