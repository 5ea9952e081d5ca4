// RelatedWords: the words a WordNet database relates to a meaning, for the
// search by meaning. A crossword clue is a definition ("bird of prey"); the
// answer is a word the database puts near it: a synonym, a kind of it at any
// depth (hawk, and through hawk the kites and falcons), a more general term
// a step or two up, a similar adjective, a "see also", a derived form, a
// part or a member of it or a whole it is part of, and, further away, a word
// whose definition names it.
//
// Each related word has a closeness in steps (fewer is closer) and a short
// reason a list can show ("a kind of bird of prey"). Words are kept by their
// key: lower case (ASCII letters only), blanks for WordNet's underscores.
// The database is read once for a meaning, and the result answers any number
// of words without reading it again.
#ifndef LOM_WORDNET_RELATEDWORDS_H
#define LOM_WORDNET_RELATEDWORDS_H

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "wordnet/WordNetDatabase.h"

namespace lom {

struct RelatedWord {
  int steps = 0;    // 0 for another word of the meaning's own sense
  std::string why;  // "a kind of bird of prey"
  // The parts of speech it is related as (1 << PartOfSpeech), which its
  // inflections must be of: "owled" is no form of the noun owl.
  unsigned parts = 0;
  // A name ("Don", the river) is related as written, with its capitals and
  // in no inflection: "dons" is no river. Empty when a word without
  // capitals was related too.
  std::string name;
};

// The steps of a word found only because its definition names the meaning:
// after every relation the database states.
inline constexpr int kDefinitionSteps = 6;

class RelatedWords {
 public:
  // Found when the meaning has an entry (even one that relates nothing);
  // NoEntry, TooLong, DatabaseMissing or DatabaseDamaged as a lookup says.
  LookupStatus status = LookupStatus::NoEntry;
  std::string problem;  // for a missing or damaged database

  // The relation of a word as a dictionary writes it, or of its base form
  // when it is a regular inflection of the part of speech the base form is
  // related as ("eagles" is related as "eagle" is);
  // null for a word the meaning does not reach, and for the meaning itself.
  const RelatedWord* Find(std::string_view word) const;

  // A lemma as the database writes it (underscores for blanks); keeps the
  // closer of the two relations when a word is reached twice.
  void Add(std::string_view lemma, int steps, std::string why, PartOfSpeech partOfSpeech);
  // A form of the meaning itself, which is never an answer to it.
  void AddOwnForm(std::string key) { ownForms_.insert(std::move(key)); }

  std::size_t Size() const { return words_.size(); }

 private:
  const RelatedWord* FindKey(const std::string& key) const;

  std::unordered_map<std::string, RelatedWord> words_;
  std::unordered_set<std::string> ownForms_;
};

// The words `database` relates to `meaning` (UTF-8; blanks for the
// underscores of a collocation, any case, inflections found through their
// base forms as a lookup does).
RelatedWords FindRelatedWords(const WordNetDatabase& database, std::string_view meaning);

// A word or a WordNet lemma as RelatedWords keys it.
std::string RelationKey(std::string_view word);

}  // namespace lom

#endif
