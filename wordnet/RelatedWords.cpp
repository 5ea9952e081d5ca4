// The search by meaning (see RelatedWords.h): the meaning's senses are the
// synsets its forms' index lines name; from them the search follows the
// pointers of each kind as far as that kind goes, and then reads the
// glosses of every data file once for the definitions that name it.
//
// What it reads is bounded: the more specific terms of a very general
// meaning ("entity") reach most of the nouns, so at most kMostSynsets
// synsets are read through pointers, nearest first, and a gloss scan reads
// each data file once whatever it finds.
#include "wordnet/RelatedWords.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "wordnet/WordNetFiles.h"
#include "wordnet/WordNetMorphology.h"
#include "wordnet/WordNetRecords.h"

namespace lom {
namespace {

constexpr std::size_t kMostSynsets = 20000;
// More general terms are taken this many steps up, no further: beyond two,
// "bird of prey" would relate to every animal.
constexpr int kGeneralSteps = 2;
// A reason longer than this is cut at a word's end.
constexpr std::size_t kLongestWhy = 100;

bool IsAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

using SynsetId = std::pair<PartOfSpeech, std::uint64_t>;

// How a relation one step from the meaning reads, and its steps; null for
// the kinds the search does not follow that way (the more general and more
// specific terms are followed further, antonyms and topics never).
struct OneStep {
  const char* symbol;
  int steps;
  const char* why;  // before the meaning
};
constexpr OneStep kOneStep[] = {
    {"&", 1, "similar to "},      {"^", 1, "see also "},        {"$", 1, "related to "},
    {"+", 1, "related to "},      {"\\", 1, "related to "},     {"=", 1, "related to "},
    {"<", 1, "related to "},      {"%p", 2, "part of "},        {"%m", 2, "a member of "},
    {"%s", 2, "a substance of "}, {"#p", 2, "has as a part: "}, {"#m", 2, "has as a member: "},
    {"#s", 2, "made partly of "}, {"*", 2, "related to "},      {">", 2, "related to "},
};

const OneStep* OneStepOf(const std::string& symbol) {
  for (const OneStep& step : kOneStep) {
    if (symbol == step.symbol) return &step;
  }
  return nullptr;
}

bool IsMoreSpecific(const std::string& symbol) { return symbol == "~" || symbol == "~i"; }
bool IsMoreGeneral(const std::string& symbol) { return symbol == "@" || symbol == "@i"; }

// Cuts a reason at a word's end.
std::string Shortened(std::string text) {
  if (text.size() <= kLongestWhy) return text;
  std::size_t cut = text.rfind(' ', kLongestWhy);
  if (cut == std::string::npos) cut = kLongestWhy;
  text.resize(cut);
  return text + "…";
}

class MeaningSearch {
 public:
  MeaningSearch(const WordNetDatabase& database, RelatedWords& related)
      : files_(database.Folder()), related_(related) {}

  void Run(std::string_view meaning) {
    LookupResult failure;
    if (!files_.Open(failure)) return Fail(failure);
    const std::string key = IndexForm(meaning);
    if (key.empty()) return;
    for (const PartOfSpeech partOfSpeech : kPartsOfSpeech) {
      const auto take = [&](const std::string& form, const IndexRecord& record) {
        // The reasons name the meaning by its first form the index holds: "bird of prey" for "birds of prey".
        if (name_.empty()) name_ = Spaced(form);
        ownForms_.insert(form);
        related_.AddOwnForm(RelationKey(form));
        for (const std::uint64_t offset : record.synsetOffsets) senses_.push_back({partOfSpeech, offset});
        if (!record.synsetOffsets.empty()) firstSenses_.insert({partOfSpeech, record.synsetOffsets.front()});
        return true;
      };
      if (!files_.FindForms(partOfSpeech, key, take, failure)) return Fail(failure);
    }
    if (senses_.empty()) return;
    related_.status = LookupStatus::Found;
    if (!FollowPointers(failure) || !ScanGlosses(failure)) Fail(failure);
  }

 private:
  void Fail(const LookupResult& failure) {
    related_.status = failure.status;
    related_.problem = failure.problem;
  }

  bool Read(const SynsetId& id, SynsetRecord& synset, LookupResult& failure) {
    ++read_;
    return files_.ReadSynset(id.first, id.second, synset, failure);
  }

  void AddWords(const SynsetRecord& synset, PartOfSpeech partOfSpeech, int steps, const std::string& why) {
    for (const std::string& word : synset.words) related_.Add(word, steps, why, partOfSpeech);
  }

  // The meaning's senses and the steps from them. The first sense of each
  // form found is its commonest; what is reached from a later one is a step
  // further away ("dog" is first the animal, then a cad).
  bool FollowPointers(LookupResult& failure) {
    std::set<SynsetId> seen(senses_.begin(), senses_.end());
    // The more specific terms, nearest first, each with the reason of the
    // one it was reached from.
    struct Specific {
      SynsetId id;
      std::string why;
      int steps;
    };
    std::vector<Specific> specific;
    SynsetRecord synset;
    SynsetRecord other;
    for (const SynsetId& sense : senses_) {
      const int later = firstSenses_.count(sense) > 0 ? 0 : 1;
      if (!Read(sense, synset, failure)) return false;
      AddWords(synset, sense.first, later, "another word for " + name_);
      for (const SynsetPointer& pointer : synset.pointers) {
        const SynsetId target{pointer.partOfSpeech, pointer.offset};
        if (IsMoreSpecific(pointer.symbol)) {
          if (seen.insert(target).second) specific.push_back({target, KindOf(pointer.symbol, name_), 1 + later});
          continue;
        }
        if (IsMoreGeneral(pointer.symbol)) {
          if (!FollowMoreGeneral(target, 1, later, seen, failure)) return false;
          continue;
        }
        const OneStep* step = OneStepOf(pointer.symbol);
        // A relation between two words holds for the meaning only from one of its forms.
        if (!step || (pointer.sourceWord != 0 && !IsOwnWord(synset, pointer.sourceWord))) continue;
        if (read_ >= kMostSynsets) continue;
        if (!Read(target, other, failure)) return false;
        const std::string why = step->why + name_;
        if (pointer.targetWord == 0) {
          AddWords(other, target.first, step->steps + later, why);
        } else if (pointer.targetWord <= other.words.size()) {
          related_.Add(other.words[pointer.targetWord - 1], step->steps + later, why, target.first);
        }
      }
    }
    while (!specific.empty()) {
      std::vector<Specific> next;
      for (const Specific& term : specific) {
        if (read_ >= kMostSynsets) return true;
        if (!Read(term.id, synset, failure)) return false;
        AddWords(synset, term.id.first, term.steps, term.why);
        const std::string through = synset.words.empty() ? std::string() : Spaced(synset.words.front());
        for (const SynsetPointer& pointer : synset.pointers) {
          const SynsetId target{pointer.partOfSpeech, pointer.offset};
          if (IsMoreSpecific(pointer.symbol) && seen.insert(target).second) {
            next.push_back({target, Shortened(KindOf(pointer.symbol, through) + ", " + term.why), term.steps + 1});
          }
        }
      }
      specific.swap(next);
    }
    return true;
  }

  // A more general term is a less likely answer than a kind of the meaning
  // as far away: one step more.
  bool FollowMoreGeneral(const SynsetId& id, int level, int later, std::set<SynsetId>& seen, LookupResult& failure) {
    if (level > kGeneralSteps || read_ >= kMostSynsets || !seen.insert(id).second) return true;
    SynsetRecord synset;
    if (!Read(id, synset, failure)) return false;
    AddWords(synset, id.first, level + 1 + later, "a more general term for " + name_);
    for (const SynsetPointer& pointer : synset.pointers) {
      if (IsMoreGeneral(pointer.symbol) &&
          !FollowMoreGeneral({pointer.partOfSpeech, pointer.offset}, level + 1, later, seen, failure)) {
        return false;
      }
    }
    return true;
  }

  static std::string KindOf(const std::string& symbol, const std::string& of) {
    return (symbol == "~i" ? "an instance of " : "a kind of ") + of;
  }

  bool IsOwnWord(const SynsetRecord& synset, unsigned place) const {
    if (place > synset.words.size()) return false;
    std::string form = synset.words[place - 1];
    for (char& c : form) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return ownForms_.count(form) > 0;
  }

  // The definitions that name the meaning, as a whole word or words, alone
  // or with the first word in the plural ("birds of prey").
  bool ScanGlosses(LookupResult& failure) {
    std::vector<std::string> texts{name_};
    const std::size_t firstEnd = std::min(name_.find(' '), name_.size());
    texts.push_back(name_.substr(0, firstEnd) + "s" + name_.substr(firstEnd));
    const std::set<SynsetId> senses(senses_.begin(), senses_.end());
    for (const PartOfSpeech partOfSpeech : kPartsOfSpeech) {
      SynsetRecord synset;
      bool damaged = false;
      const auto take = [&](std::string_view line, std::uint64_t offset) {
        // The licence at the top of each file starts with blanks, synsets with their offset.
        const std::size_t bar = line.find(" | ");
        if (line.empty() || line[0] == ' ' || bar == std::string_view::npos) return true;
        if (!NamesMeaning(line.substr(bar + 3), texts) || senses.count({partOfSpeech, offset}) > 0) return true;
        if (!ParseSynsetLine(line, offset, partOfSpeech, synset)) {
          damaged = true;
          return false;
        }
        Sense sense;
        SplitGloss(synset.gloss, sense);
        AddWords(synset, partOfSpeech, kDefinitionSteps, Shortened(sense.definition));
        return true;
      };
      if (files_.Data(partOfSpeech).ForEachLine(take) != SortedLineFile::Status::Found || damaged) {
        return WordNetFiles::Fail(failure, LookupStatus::DatabaseDamaged,
                                  std::string("data.") + FileSuffix(partOfSpeech) + " cannot be read through");
      }
    }
    return true;
  }

  static bool NamesMeaning(std::string_view gloss, const std::vector<std::string>& texts) {
    // Examples are not definitions: only the gloss up to its first quotation.
    gloss = gloss.substr(0, gloss.find('"'));
    for (const std::string& text : texts) {
      for (std::size_t at = gloss.find(text); at != std::string_view::npos; at = gloss.find(text, at + 1)) {
        const std::size_t end = at + text.size();
        if ((at == 0 || !IsAsciiLetterOrDigit(gloss[at - 1])) &&
            (end == gloss.size() || !IsAsciiLetterOrDigit(gloss[end]))) {
          return true;
        }
      }
    }
    return false;
  }

  WordNetFiles files_;
  RelatedWords& related_;
  std::string name_;  // the meaning as the reasons write it
  std::set<std::string> ownForms_;
  std::vector<SynsetId> senses_;
  std::set<SynsetId> firstSenses_;
  std::size_t read_ = 0;
};

}  // namespace

std::string RelationKey(std::string_view word) {
  std::string key(word);
  for (char& c : key) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '_') c = ' ';
  }
  return key;
}

void RelatedWords::Add(std::string_view lemma, int steps, std::string why, PartOfSpeech partOfSpeech) {
  std::string key = RelationKey(lemma);
  if (ownForms_.count(key) > 0) return;
  const unsigned part = 1u << static_cast<int>(partOfSpeech);
  const bool isName = std::any_of(lemma.begin(), lemma.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  const auto [at, added] = words_.try_emplace(std::move(key), RelatedWord{steps, why, part, {}});
  RelatedWord& word = at->second;
  if (added) {
    if (isName) word.name = Spaced(lemma);
    return;
  }
  if (!isName) word.name.clear();
  if (steps < word.steps) {
    word.steps = steps;
    word.why = std::move(why);
  }
  word.parts |= part;
}

const RelatedWord* RelatedWords::FindKey(const std::string& key) const {
  if (ownForms_.count(key) > 0) return nullptr;
  const auto at = words_.find(key);
  return at == words_.end() ? nullptr : &at->second;
}

const RelatedWord* RelatedWords::Find(std::string_view word) const {
  const std::string key = RelationKey(word);
  if (const RelatedWord* found = FindKey(key)) {
    if (found->name.empty() || found->name == word) return found;
    return nullptr;
  }
  // Regular inflections end in one of these letters: anything else is not
  // worth the forms' making.
  if (key.size() < 3 || std::strchr("sdgnrt", key.back()) == nullptr) return nullptr;
  std::string form = key;
  for (char& c : form) {
    if (c == ' ') c = '_';
  }
  for (const PartOfSpeech partOfSpeech : {PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective}) {
    for (const std::string& base : DetachedForms(form, partOfSpeech)) {
      const RelatedWord* found = FindKey(RelationKey(base));
      if (found && found->name.empty() && (found->parts & (1u << static_cast<int>(partOfSpeech))) != 0) return found;
    }
  }
  return nullptr;
}

RelatedWords FindRelatedWords(const WordNetDatabase& database, std::string_view meaning) {
  RelatedWords related;
  if (CountCharacters(meaning) > kMaxLookupCharacters) {
    related.status = LookupStatus::TooLong;
    return related;
  }
  MeaningSearch(database, related).Run(meaning);
  return related;
}

}  // namespace lom
