// WordNetDatabase: looks a word up in a WordNet database folder (Debian's
// wordnet-base puts one in /usr/share/wordnet) and gives its senses, grouped
// by part of speech, each with its definition, synonyms and examples. It is
// what lom-define shows; it uses no Qt, so the tests link it alone.
//
// The folder holds, for each part of speech, an index file (one sorted line
// per lemma listing the byte offsets of its senses) and a data file (one line
// per set of synonyms, a "synset", at that offset), plus optional exception
// lists of irregular forms (noun.exc, ...). A lookup finds the base forms of
// the word (WordNetMorphology), finds each in the index (SortedLineFile) and
// reads its synsets (WordNetRecords). Nothing is kept open or cached between
// lookups, so a const database may be used from several threads at once, and
// a database installed while the program runs is found at the next lookup.
#ifndef LOM_WORDNET_WORDNETDATABASE_H
#define LOM_WORDNET_WORDNETDATABASE_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lom {

inline constexpr char kDefaultWordNetFolder[] = "/usr/share/wordnet";

enum class PartOfSpeech { Noun, Verb, Adjective, Adverb };
inline constexpr int kPartOfSpeechCount = 4;

struct Example {
  std::string text;    // without its quotation marks
  std::string source;  // who said it ("John Galsworthy"), or empty
};

struct Sense {
  std::string definition;
  std::vector<std::string> synonyms;  // the synset's other words, with spaces
  std::vector<Example> examples;
};

// One lemma in one part of speech, with its senses in WordNet's order (the
// commonest first).
struct Entry {
  PartOfSpeech partOfSpeech = PartOfSpeech::Noun;
  std::string lemma;  // with spaces, in the case its first sense writes it
  std::vector<Sense> senses;
};

// The longest word looked up, in characters: the longest a dictionary holds.
// Nothing longer is a word of WordNet's (its longest lemma has 71), and a
// longer text, sent over the session bus by any program, is refused before
// anything is read or shown.
inline constexpr std::size_t kMaxLookupCharacters = 249;

enum class LookupStatus {
  Found,            // at least one entry
  NoEntry,          // the database has nothing for the word
  TooLong,          // the word has more than kMaxLookupCharacters characters: not looked up
  DatabaseMissing,  // the folder or one of its index or data files cannot be opened
  DatabaseDamaged,  // a file does not hold what its format says
};

struct LookupResult {
  LookupStatus status = LookupStatus::NoEntry;
  std::vector<Entry> entries;  // by part of speech (nouns first), then the word itself before its base forms
  std::string problem;         // for a missing or damaged database: which file, and what is wrong with it
};

class WordNetDatabase {
 public:
  explicit WordNetDatabase(std::string folder = kDefaultWordNetFolder) : folder_(std::move(folder)) {}

  const std::string& Folder() const { return folder_; }

  // Whether every index and data file can be opened: NoEntry when they can
  // (the database is usable), else DatabaseMissing with the problem.
  LookupResult Check() const;

  // Looks `word` (UTF-8) up. Case does not matter, and blanks stand for the
  // underscores of collocations: "Piece of Cake" finds piece_of_cake.
  // Inflected forms find their base forms: "cats" cat, "ran" run, "better"
  // good (and better itself). A word of more than kMaxLookupCharacters
  // characters, blanks around it aside, is TooLong.
  LookupResult Lookup(std::string_view word) const;

 private:
  std::string folder_;
};

// The word as the index files write it: trimmed, lower case (ASCII), each run
// of blanks one underscore.
std::string IndexForm(std::string_view word);

// The characters of UTF-8 text without the blanks around it.
std::size_t CountCharacters(std::string_view word);

// "noun", "verb", "adj", "adv": the suffix of the part's file names.
const char* FileSuffix(PartOfSpeech partOfSpeech);
// 'n', 'v', 'a', 'r': the part's letter in index lines and synsets.
char IndexLetter(PartOfSpeech partOfSpeech);

}  // namespace lom

#endif
