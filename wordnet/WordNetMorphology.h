// WordNetMorphology: the forms under which an inflected word may stand in a
// WordNet index. Irregular forms come from the part of speech's exception
// list ("ran run", "geese goose"); regular ones from detaching the usual
// endings ("cats" cat, "churches" church, "happiest" happy). A collocation
// ("ran_out", "pieces_of_cake") also tries the forms of its first word.
// The reader keeps the candidates its index holds.
#ifndef LOM_WORDNET_WORDNETMORPHOLOGY_H
#define LOM_WORDNET_WORDNETMORPHOLOGY_H

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wordnet/WordNetDatabase.h"

namespace lom {

// Adds to `bases` the base forms the exception list gives for `word`;
// false when the list cannot be read.
using ExceptionList = std::function<bool(std::string_view word, std::vector<std::string>& bases)>;

// The forms made by detaching a regular ending of `partOfSpeech`, in the
// order of the rules, perhaps with repeats; adverbs have none.
std::vector<std::string> DetachedForms(std::string_view word, PartOfSpeech partOfSpeech);

// The word (in index form) and then its possible base forms, without
// repeats: the exception list's when it has the word, else the detached
// forms; then the same for the first word of a collocation, with the rest
// kept. False when the exception list cannot be read.
bool CandidateForms(std::string_view word, PartOfSpeech partOfSpeech, const ExceptionList& exceptions,
                    std::vector<std::string>& forms);

}  // namespace lom

#endif
