// WordNetPhrases: the phrases of a WordNet database folder (Debian's
// wordnet-base puts one in /usr/share/wordnet), for lom-mkdict's --phrases.
//
// A phrase is a lemma of more than one word: the data files write it with
// underscores for its spaces (piece_of_cake), in its proper case (New_York).
// Each comes with how often its senses were tagged in WordNet's sense-tagged
// texts (cntlist.rev): the one sign of how common a phrase is that the
// database holds. Most phrases were never tagged, and count 0.
#ifndef LOM_WORDNET_WORDNETPHRASES_H
#define LOM_WORDNET_WORDNETPHRASES_H

#include <string>
#include <vector>

namespace lom {

struct Phrase {
  std::string text;  // with spaces for the underscores
  long count = 0;    // the tags of every sense of its lemma, in any case
};

// The folder's phrases, each once as the data files write it (so "Black
// Death" and "black death" are two), in the order first found: nouns, verbs,
// adjectives, adverbs. Appends to `phrases`. The tag counts are optional;
// a data file is not. False, with `error`, when a data file cannot be read
// or a synset line in it is damaged.
bool ReadWordNetPhrases(const std::string& folder, std::vector<Phrase>& phrases, std::string& error);

}  // namespace lom

#endif
