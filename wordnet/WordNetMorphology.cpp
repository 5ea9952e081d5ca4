// The detachment rules and the order of the candidate forms (see
// WordNetMorphology.h). The rules are the usual English inflections; the
// many wrong forms they also make ("was" wa) cost an index search each and
// are dropped there.
#include "wordnet/WordNetMorphology.h"

#include <algorithm>
#include <iterator>

namespace lom {
namespace {

struct Rule {
  std::string_view ending;
  std::string_view replacement;
};

constexpr Rule kNounRules[] = {{"s", ""},      {"ses", "s"},   {"xes", "x"},   {"zes", "z"},
                               {"ches", "ch"}, {"shes", "sh"}, {"men", "man"}, {"ies", "y"}};
constexpr Rule kVerbRules[] = {{"s", ""},   {"ies", "y"}, {"es", "e"},  {"es", ""},
                               {"ed", "e"}, {"ed", ""},   {"ing", "e"}, {"ing", ""}};
constexpr Rule kAdjectiveRules[] = {{"er", ""}, {"est", ""}, {"er", "e"}, {"est", "e"}};

struct RuleTable {
  const Rule* begin;
  const Rule* end;
};

RuleTable RulesOf(PartOfSpeech partOfSpeech) {
  switch (partOfSpeech) {
    case PartOfSpeech::Noun: return {std::begin(kNounRules), std::end(kNounRules)};
    case PartOfSpeech::Verb: return {std::begin(kVerbRules), std::end(kVerbRules)};
    case PartOfSpeech::Adjective: return {std::begin(kAdjectiveRules), std::end(kAdjectiveRules)};
    case PartOfSpeech::Adverb: break;
  }
  return {nullptr, nullptr};
}

void AddOnce(std::vector<std::string>& forms, std::string form) {
  if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(std::move(form));
}

// The exception list's forms of `word`, or else its detached forms.
bool BaseForms(std::string_view word, PartOfSpeech partOfSpeech, const ExceptionList& exceptions,
               std::vector<std::string>& bases) {
  bases.clear();
  if (!exceptions(word, bases)) return false;
  if (bases.empty()) bases = DetachedForms(word, partOfSpeech);
  return true;
}

}  // namespace

std::vector<std::string> DetachedForms(std::string_view word, PartOfSpeech partOfSpeech) {
  std::vector<std::string> forms;
  const RuleTable rules = RulesOf(partOfSpeech);
  for (const Rule* rule = rules.begin; rule != rules.end; ++rule) {
    // Something must be left of the word besides the replacement.
    if (word.size() <= rule->ending.size()) continue;
    if (word.substr(word.size() - rule->ending.size()) != rule->ending) continue;
    std::string form(word.substr(0, word.size() - rule->ending.size()));
    form += rule->replacement;
    forms.push_back(std::move(form));
  }
  return forms;
}

bool CandidateForms(std::string_view word, PartOfSpeech partOfSpeech, const ExceptionList& exceptions,
                    std::vector<std::string>& forms) {
  forms.clear();
  if (word.empty()) return true;
  forms.emplace_back(word);
  std::vector<std::string> bases;
  if (!BaseForms(word, partOfSpeech, exceptions, bases)) return false;
  for (std::string& base : bases) AddOnce(forms, std::move(base));

  const std::size_t underscore = word.find('_');
  if (underscore == 0 || underscore == std::string_view::npos) return true;
  const std::string_view rest = word.substr(underscore);
  if (!BaseForms(word.substr(0, underscore), partOfSpeech, exceptions, bases)) return false;
  for (const std::string& base : bases) AddOnce(forms, base + std::string(rest));
  return true;
}

}  // namespace lom
