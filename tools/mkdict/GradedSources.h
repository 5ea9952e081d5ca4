// GradedSources: what lom-mkdict's --scowl and --phrases ask for, read, put
// in order (GradedWords) and added to a dictionary.
#ifndef LOM_TOOLS_MKDICT_GRADEDSOURCES_H
#define LOM_TOOLS_MKDICT_GRADEDSOURCES_H

#include <string>
#include <vector>

#include "tools/mkdict/DictionaryBuilder.h"
#include "tools/mkdict/ScowlLists.h"

namespace lom {

inline constexpr char kDefaultPhraseFolder[] = "/usr/share/wordnet";
// The variety whose levels grade the phrases when no --scowl names one.
inline constexpr char kDefaultPhraseVariety[] = "american";

struct GradedSources {
  bool scowl = false;        // the words of `selection`
  ScowlSelection selection;  // its folder and varieties also grade the phrases
  bool phrases = false;
  std::string wordnetFolder = kDefaultPhraseFolder;
  // The words of scored lists (ScoredLists.h) with their grades, graded
  // among the others: commonest first, each grade in their own order.
  std::vector<ScowlWord> scored;
};

// Adds the sources' words to `builder`, commonest first, each once: a word
// added before (by a list, or as a commoner word) is skipped. False, with
// `error`, when a source cannot be read, before anything is added. The
// phrases are graded with the levels of every kind and level of the
// selection's varieties; without the scowl folder, by their tags alone.
bool AddGradedSources(const GradedSources& sources, DictionaryBuilder& builder, std::string& error);

}  // namespace lom

#endif
