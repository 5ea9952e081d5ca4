// The search by meaning: which words a WordNet database relates to a clue's
// definition, how close each is and why, against a small database written
// here (each kind of relation, damage) and Debian's (clues as solvers meet
// them).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "wordnet/RelatedWords.h"

namespace lom {
namespace {

namespace fs = std::filesystem;

// A noun database whose synsets are lines of a fixed width, so that the
// test can name a synset's offset by its number before writing it.
class PointerFixture {
 public:
  static constexpr std::size_t kLine = 200;

  PointerFixture() {
    std::string pattern = (fs::temp_directory_path() / "lom-related-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
  }
  ~PointerFixture() {
    if (!folder_.empty()) fs::remove_all(folder_);
  }

  static std::string Offset(int synset) {
    char text[32];
    std::snprintf(text, sizeof text, "%08zu", kLine * static_cast<std::size_t>(synset + 1));
    return text;
  }

  // Synset number `synset` (from 0, in order) with its words and pointers
  // ("~ 2" for a more specific term in synset 2, "+ 3 0101" between words).
  void Add(const std::vector<std::string>& words, const std::vector<std::string>& pointers, const std::string& gloss) {
    const int synset = static_cast<int>(lines_.size());
    char count[8];
    std::snprintf(count, sizeof count, "%02zx", words.size());
    std::string line = Offset(synset) + " 05 n " + count;
    for (const std::string& word : words) {
      line += " " + word + " 0";
      index_[Lower(word)].push_back(Offset(synset));
    }
    std::snprintf(count, sizeof count, "%03zu", pointers.size());
    line += std::string(" ") + count;
    for (const std::string& pointer : pointers) {
      const std::size_t blank = pointer.find(' ');
      const std::size_t second = pointer.find(' ', blank + 1);
      const int target = std::stoi(pointer.substr(blank + 1, second - blank - 1));
      const std::string places = second == std::string::npos ? "0000" : pointer.substr(second + 1);
      line += " " + pointer.substr(0, blank) + " " + Offset(target) + " n " + places;
    }
    line += " | " + gloss;
    lines_.push_back(line);
  }

  void Write() const {
    std::string data = Padded("  1 licence");
    for (const std::string& line : lines_) data += Padded(line);
    std::string index = "  1 licence\n";
    for (const auto& [lemma, offsets] : index_) {
      index += lemma + " n " + std::to_string(offsets.size()) + " 0 " + std::to_string(offsets.size()) + " 0";
      for (const std::string& offset : offsets) index += " " + offset;
      index += "  \n";
    }
    Set("data.noun", data);
    Set("index.noun", index);
    for (const char* part : {"verb", "adj", "adv"}) {
      Set(std::string("data.") + part, Padded("  1 licence"));
      Set(std::string("index.") + part, "  1 licence\n");
    }
  }

  void Set(const std::string& name, const std::string& contents) const {
    std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << contents;
  }
  std::string Folder() const { return folder_.string(); }

 private:
  static std::string Padded(std::string line) {
    if (line.size() >= kLine) ADD_FAILURE() << "fixture line too long: " << line;
    line.resize(kLine - 1, ' ');
    return line + "\n";
  }
  static std::string Lower(std::string word) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
  }

  fs::path folder_;
  std::vector<std::string> lines_;
  std::map<std::string, std::vector<std::string>> index_;
};

// "3 a kind of hawk" or "-" for a word the meaning does not reach.
std::string Relation(const RelatedWords& related, const std::string& word) {
  const RelatedWord* found = related.Find(word);
  return found ? std::to_string(found->steps) + " " + found->why : "-";
}

class RelatedWordsFixtureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture_.Add({"bird_of_prey", "raptor"}, {"@ 1", "~ 2", "~ 3", "%p 6", "+ 7 0102"}, "a bird that hunts");
    fixture_.Add({"bird"}, {"~ 0", "@ 8"}, "a feathered animal");
    fixture_.Add({"hawk"}, {"@ 0", "~ 4"}, "a diurnal hunter");
    fixture_.Add({"owl"}, {"@ 0"}, "a nocturnal hunter");
    fixture_.Add({"kite"}, {"@ 2", "~i 5"}, "a long-winged hawk");
    fixture_.Add({"Kitty_Hawk"}, {"@i 4"}, "a famous kite");
    fixture_.Add({"talon"}, {}, "a claw");
    fixture_.Add({"predation", "preying"}, {}, "the act of hunting");
    fixture_.Add({"vertebrate"}, {"@ 9"}, "an animal with a backbone");
    fixture_.Add({"animal"}, {}, "a living thing");
    fixture_.Add({"eagle"}, {}, "large birds of prey; \"like a bird of prey\"");
    fixture_.Add({"falconer"}, {}, "one who trains a bird of preyer");
    fixture_.Write();
  }

  RelatedWords Related(const std::string& meaning) const {
    return FindRelatedWords(WordNetDatabase(fixture_.Folder()), meaning);
  }

  PointerFixture fixture_;
};

TEST_F(RelatedWordsFixtureTest, EachKindOfRelationHasItsStepsAndReason) {
  const RelatedWords related = Related("Birds of Prey");
  ASSERT_EQ(related.status, LookupStatus::Found) << related.problem;
  const std::map<std::string, std::string> expected{
      {"raptor", "0 another word for bird of prey"},
      {"hawk", "1 a kind of bird of prey"},
      {"hawks", "1 a kind of bird of prey"},  // a regular inflection
      {"owl", "1 a kind of bird of prey"},
      {"kite", "2 a kind of hawk, a kind of bird of prey"},
      {"Kitty Hawk", "3 an instance of kite, a kind of hawk, a kind of bird of prey"},
      {"kitty hawk", "-"},  // a name is related as written
      {"Kitty Hawks", "-"},
      {"bird", "2 a more general term for bird of prey"},
      {"vertebrate", "3 a more general term for bird of prey"},
      {"hawked", "-"},  // hawk is related as a noun, not as a verb
      {"animal", "-"},  // three steps up is too general
      {"talon", "2 part of bird of prey"},
      // A relation between two words holds from the meaning's own word to
      // the one word it names (preying, not predation).
      {"preying", "1 related to bird of prey"},
      {"predation", "-"},
      // Definitions that name it, in the plural too, but not examples or
      // a longer word.
      {"eagle", std::to_string(kDefinitionSteps) + " large birds of prey"},
      {"falconer", "-"},
      {"bird of prey", "-"},  // the meaning itself is not its answer
      {"bird_of_prey", "-"},
  };
  for (const auto& [word, relation] : expected) EXPECT_EQ(Relation(related, word), relation) << word;
}

TEST_F(RelatedWordsFixtureTest, AMeaningWithoutAnEntryRelatesNothing) {
  const RelatedWords related = Related("griffin");
  EXPECT_EQ(related.status, LookupStatus::NoEntry);
  EXPECT_EQ(related.Size(), 0u);
  EXPECT_EQ(Related(std::string(300, 'a')).status, LookupStatus::TooLong);
  EXPECT_EQ(Related("   ").status, LookupStatus::NoEntry);
}

TEST_F(RelatedWordsFixtureTest, ADamagedOrMissingDatabaseIsReported) {
  EXPECT_EQ(FindRelatedWords(WordNetDatabase(fixture_.Folder() + "/none"), "hawk").status,
            LookupStatus::DatabaseMissing);
  // A pointer to a place where no synset starts.
  fixture_.Add({"buzzard"}, {"~ 40"}, "a slow hawk");
  fixture_.Write();
  RelatedWords related = Related("buzzard");
  EXPECT_EQ(related.status, LookupStatus::DatabaseDamaged);
  EXPECT_NE(related.problem.find("data.noun"), std::string::npos) << related.problem;
  // A pointer that is not one.
  std::string data;
  {
    std::ifstream in(fixture_.Folder() + "/data.noun", std::ios::binary);
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::size_t at = data.find(" ~ ");
  ASSERT_NE(at, std::string::npos);
  data.replace(at + 3, 8, "0000002x");
  fixture_.Set("data.noun", data);
  related = Related("bird of prey");
  EXPECT_EQ(related.status, LookupStatus::DatabaseDamaged);
}

// Debian's database, with clues as a solver meets them.
TEST(RelatedWordsRealTest, ReachesTheAnswersOfEasyClues) {
  const WordNetDatabase database(kDefaultWordNetFolder);
  ASSERT_EQ(database.Check().status, LookupStatus::NoEntry) << "run scripts/setup (package wordnet-base)";
  struct Clue {
    const char* meaning;
    std::vector<const char*> answers;
    int mostSteps;
  };
  const Clue clues[] = {
      {"bird of prey", {"eagle", "owl", "hawk", "osprey", "kite", "falcon"}, 2},
      {"dog", {"beagle", "boxer", "bulldog", "puppy", "hound"}, 3},
      {"red", {"crimson", "scarlet", "ruby"}, 1},
      {"river", {"Nile", "Mississippi", "stream"}, 2},
      {"ran", {"sprint", "jog"}, 2},  // through its base form, run
  };
  for (const Clue& clue : clues) {
    const RelatedWords related = FindRelatedWords(database, clue.meaning);
    ASSERT_EQ(related.status, LookupStatus::Found) << clue.meaning;
    for (const char* answer : clue.answers) {
      const RelatedWord* found = related.Find(answer);
      ASSERT_NE(found, nullptr) << clue.meaning << ": " << answer;
      EXPECT_LE(found->steps, clue.mostSteps) << clue.meaning << ": " << answer << " " << found->why;
    }
  }
}

}  // namespace
}  // namespace lom
