// Grades phrases and orders the graded words (see GradedWords.h).
#include "tools/mkdict/GradedWords.h"

#include <algorithm>
#include <tuple>

namespace lom {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Only ASCII capitals are folded. The bytes of UTF-8 characters pass unchanged, so "É" and "é"
// stay different keys.
std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// A phrase's word without the signs at its ends: "'n'" is n, "st." st.
std::string_view Bare(std::string_view word) {
  // Only ASCII non-letters are stripped. A byte of 0x80 or more belongs to a UTF-8 character and
  // is kept, so "café." gives café.
  while (!word.empty() && !IsAsciiLetter(word.front()) && static_cast<unsigned char>(word.front()) < 0x80) {
    word.remove_prefix(1);
  }
  while (!word.empty() && !IsAsciiLetter(word.back()) && static_cast<unsigned char>(word.back()) < 0x80) {
    word.remove_suffix(1);
  }
  return word;
}

// Calls `take` with each word of the phrase.
template <typename Take>
void ForEachWord(std::string_view phrase, Take take) {
  std::size_t start = 0;
  // The <= lets the text after the last separator through. Two separators in a row give an empty
  // word, which is skipped, and "well-being" gives well and being.
  while (start <= phrase.size()) {
    std::size_t end = phrase.find_first_of(" -", start);
    if (end == std::string_view::npos) end = phrase.size();
    const std::string_view word = Bare(phrase.substr(start, end - start));
    if (!word.empty()) take(word);
    start = end + 1;
  }
}

}  // namespace

WordLevels::WordLevels(const std::vector<Phrase>& phrases) {
  for (const Phrase& phrase : phrases) {
    // Every word starts rarer than any listed level, and a repeated word keeps its single entry.
    ForEachWord(phrase.text, [&](std::string_view word) { levels_.emplace(LowerCase(word), kUnknownLevel); });
  }
}

void WordLevels::Add(const std::vector<ScowlWord>& words) {
  for (const ScowlWord& word : words) {
    const auto found = levels_.find(LowerCase(word.text));
    // Words outside the phrases are ignored, and the smallest level over all the lists wins.
    if (found != levels_.end()) found->second = std::min(found->second, word.level);
  }
}

int WordLevels::RarestWordLevel(std::string_view phrase) const {
  // Starting at 0 is what gives a phrase with no word 0, which AddPhrases then lifts to its floor.
  int rarest = 0;
  ForEachWord(phrase, [&](std::string_view word) {
    const auto found = levels_.find(LowerCase(word));
    rarest = std::max(rarest, found == levels_.end() ? kUnknownLevel : found->second);
  });
  return rarest;
}

void GradedWords::AddWords(std::vector<ScowlWord> words) {
  entries_.reserve(entries_.size() + words.size());
  for (ScowlWord& word : words) {
    // The sequence is the entry's index, which is the order in which words were added. Words need
    // no folded text.
    entries_.push_back({std::move(word.text), {}, word.level, false, 0, entries_.size()});
  }
}

void GradedWords::AddPhrases(const std::vector<Phrase>& phrases, const WordLevels& levels) {
  for (const Phrase& phrase : phrases) {
    const int floor = phrase.count > 0 ? kTaggedPhraseLevel : kPhraseLevel;
    // For example, a tagged phrase whose words have levels 10 and 50 gets 50, and an untagged one
    // whose words have 10 and 20 gets 70.
    const int grade = std::max(floor, levels.RarestWordLevel(phrase.text));
    entries_.push_back({phrase.text, LowerCase(phrase.text), grade, true, phrase.count, entries_.size()});
  }
}

std::vector<std::string_view> GradedWords::InOrder() const {
  std::vector<std::string_view> texts;
  const std::vector<GradedText> graded = InOrderWithGrades();
  texts.reserve(graded.size());
  for (const GradedText& text : graded) texts.push_back(text.text);
  return texts;
}

std::vector<GradedText> GradedWords::InOrderWithGrades() const {
  std::vector<const Entry*> order;
  order.reserve(entries_.size());
  for (const Entry& entry : entries_) order.push_back(&entry);
  std::sort(order.begin(), order.end(), [](const Entry* a, const Entry* b) {
    if (a->grade != b->grade) return a->grade < b->grade;
    if (a->phrase != b->phrase) return !a->phrase;
    // Both entries are words here, and their sequences always differ, so std::sort's lack of
    // stability cannot change their order.
    if (!a->phrase) return a->sequence < b->sequence;
    // The larger count first.
    return std::tie(b->count, a->folded, a->text) < std::tie(a->count, b->folded, b->text);
  });

  std::vector<GradedText> texts;
  texts.reserve(order.size());
  // The views point into entries_, so they hold only while this object lives and nothing more is
  // added.
  for (const Entry* entry : order) texts.push_back({entry->text, entry->grade});
  return texts;
}

}  // namespace lom
