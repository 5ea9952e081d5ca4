// Reads the graded sources and orders them (see GradedSources.h).
#include "tools/mkdict/GradedSources.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "tools/mkdict/GradedWords.h"
#include "wordnet/WordNetPhrases.h"

namespace lom {
namespace {

// Every word of the selection's varieties, whatever its kind and level.
bool ReadPhraseGrades(const ScowlSelection& selection, WordLevels& levels, std::string& error) {
  // The error code keeps a missing folder from throwing. Without the folder no level is added, so
  // every phrase word stays at kUnknownLevel and each phrase gets grade 100, ordered by tag count
  // and text.
  std::error_code missing;
  if (!std::filesystem::is_directory(selection.folder, missing)) return true;
  // The copy is widened to every kind and level, without possessives, so each phrase word takes
  // its commonest level anywhere in the varieties.
  ScowlSelection all = selection;
  all.level = kUnknownLevel;
  all.kinds.assign(std::begin(kScowlKinds), std::end(kScowlKinds));
  all.possessives = false;
  if (all.varieties.empty()) all.varieties.emplace_back(kDefaultPhraseVariety);
  std::vector<ScowlWord> words;
  if (!ReadScowlWords(all, words, error)) return false;
  levels.Add(words);
  return true;
}

}  // namespace

bool AddGradedSources(const GradedSources& sources, DictionaryBuilder& builder, std::string& error) {
  GradedWords graded;
  graded.AddWords(sources.scored);
  if (sources.scowl) {
    std::vector<ScowlWord> words;
    if (!ReadScowlWords(sources.selection, words, error)) return false;
    graded.AddWords(std::move(words));
  }
  if (sources.phrases) {
    std::vector<Phrase> phrases;
    if (!ReadWordNetPhrases(sources.wordnetFolder, phrases, error)) return false;
    WordLevels levels(phrases);
    if (!ReadPhraseGrades(sources.selection, levels, error)) return false;
    graded.AddPhrases(phrases, levels);
  }
  // This is called before anything is added, so a text given by several sources, or added earlier
  // by a word list, keeps only its first and commonest place.
  builder.SkipRepeats();
  for (const GradedText& text : graded.InOrderWithGrades()) builder.AddUtf8Word(text.text, text.grade);
  return true;
}

}  // namespace lom
