// GradedWords: the order in which lom-mkdict's graded sources, the scowl
// lists and WordNet's phrases, go into a dictionary. A dictionary keeps the
// order words were added in within each length, and searches list a length's
// words in that order, so the commonest words are added first.
//
// A scowl word's grade is its level. A phrase has none of its own, so it gets
// the level of its rarest word (a phrase is never more common than its
// rarest word), and no less than a floor that sets it beside the single
// words that are as common: the WordNet words that its tagged texts use
// have a median level of 35, and those they never use a median level of 70,
// so a phrase that was tagged goes no earlier than after the words of level
// 35, and one that never was no earlier than after those of level 70. A word
// the lists do not hold (a name, a Latin genus) counts as rarer than any.
//
// Within a grade, words come before phrases, words in the order they were
// added and phrases by their tag count, then alphabetically. A text added
// twice is kept twice: the dictionary builder takes it at its first place.
#ifndef LOM_TOOLS_MKDICT_GRADEDWORDS_H
#define LOM_TOOLS_MKDICT_GRADEDWORDS_H

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/mkdict/ScowlLists.h"
#include "wordnet/WordNetPhrases.h"

namespace lom {

inline constexpr int kTaggedPhraseLevel = 35;
inline constexpr int kPhraseLevel = 70;
// Beyond every scowl level.
inline constexpr int kUnknownLevel = 100;

// The commonest level of each word of some phrases, without regard to ASCII
// case, as the lists give it. A phrase's words are the runs of characters
// between its blanks and hyphens, without the signs at their ends ("rock 'n'
// roll" has rock, n and roll). Only the phrases' words are kept: the lists
// hold ten times as many.
class WordLevels {
 public:
  explicit WordLevels(const std::vector<Phrase>& phrases);
  // Lowers the level of each of the phrases' words that `words` holds.
  void Add(const std::vector<ScowlWord>& words);
  // The level of the phrase's rarest word, kUnknownLevel when the lists lack
  // one; 0 when the phrase has no word.
  int RarestWordLevel(std::string_view phrase) const;

 private:
  std::unordered_map<std::string, int> levels_;  // lower case
};

// A text as it goes into the dictionary, with its grade.
struct GradedText {
  std::string_view text;
  int grade;
};

class GradedWords {
 public:
  void AddWords(std::vector<ScowlWord> words);
  void AddPhrases(const std::vector<Phrase>& phrases, const WordLevels& levels);

  // Every text added, in the order above; the views hold while this object
  // does and nothing more is added.
  std::vector<std::string_view> InOrder() const;
  // The same with each text's grade, which never falls along the order.
  std::vector<GradedText> InOrderWithGrades() const;

 private:
  struct Entry {
    std::string text;
    std::string folded;  // a phrase's text in lower case, for its alphabetical place
    int grade;
    bool phrase;
    long count;  // a phrase's tags
    std::size_t sequence;
  };

  std::vector<Entry> entries_;
};

}  // namespace lom

#endif
