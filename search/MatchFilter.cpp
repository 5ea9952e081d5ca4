// The tests on a whole match (MatchFilter.h). They run only on the words the
// pattern matched, a word of at most 32 letters each: plain loops over its
// letters cost little beside the matcher's work.
#include "search/MatchFilter.h"

#include <algorithm>

#include "search/WordStore.h"

namespace lom {

// The letters are looked up in the alphabet's code table, so characters that share a code count as
// one letter; the flags set at the end decide what KeepsRow must do beyond the mask.
MatchFilter::MatchFilter(const MatchFilterOptions& options, std::vector<LetterVariable> variables,
                         const Alphabet& alphabet)
    : enumeration_(options.enumeration),
      textTest_(options.textTest),
      alphabet_(&alphabet),
      variables_(std::move(variables)) {
  // A character that is not a letter refuses nothing. Codes below 31 have a mask bit of their own;
  // a higher code shares its bit, so only reading the letters can tell.
  for (const char c : options.withoutLetters) {
    const LetterCode code = alphabet.letterCodes[static_cast<unsigned char>(c)];
    if (code == kNotALetter) continue;
    without_[code] = true;
    if (code < 31)
      refusedBits_ |= LetterBit(code);
    else
      lettersToRead_ = true;
  }
  // Repeats are counted, so "ee" gives one entry (e, 2); a character that is not a letter makes
  // every word fail.
  for (const char c : options.withLetters) {
    const LetterCode code = alphabet.letterCodes[static_cast<unsigned char>(c)];
    if (code == kNotALetter) {
      impossible_ = true;
      continue;
    }
    const auto known = std::find_if(with_.begin(), with_.end(), [code](const auto& w) { return w.first == code; });
    if (known != with_.end())
      ++known->second;
    else
      with_.emplace_back(code, 1);
  }
  // A mask shows only whether a letter is there, so a count above one or a shared bit means the
  // letters must be read.
  for (const auto& [code, times] : with_) {
    neededBits_ |= LetterBit(code);
    if (times > 1 || code >= 31) lettersToRead_ = true;
  }
  // impossible_ forces the read so that KeepsRow reaches KeepsLetters, which refuses the word.
  lettersToRead_ = lettersToRead_ || impossible_ || !variables_.empty();
  active_ = impossible_ || !with_.empty() || !options.withoutLetters.empty() || !variables_.empty() ||
            !enumeration_.Empty() || textTest_;
}

bool MatchFilter::KeepsLetters(const LetterCode* word, int length) const {
  if (impossible_) return false;
  for (int i = 0; i < length; ++i) {
    if (without_[word[i]]) return false;
  }
  for (const auto& [code, times] : with_) {
    if (std::count(word, word + length, code) < times) return false;
  }
  if (variables_.empty()) return true;
  // Indexed by digit 1 to 9; index 0 is never set.
  LetterCode value[10];
  std::fill(std::begin(value), std::end(value), kNotALetter);
  for (const LetterVariable& v : variables_) {
    // Counting from the end, place 1 gives index length - 1: in a word of 5, place 2 gives index
    // 3. A place outside the word refuses it.
    const int at = v.fromStart ? v.place : length - v.place;
    if (at < 0 || at >= length) return false;
    const LetterCode letter = word[at];
    // "1221" on "deed": 1 takes d, 2 takes e, then each finds its own letter again. On "deer", the
    // last 1 finds r where it holds d, and the word is refused.
    if (value[v.digit] == letter) continue;
    if (value[v.digit] != kNotALetter) return false;
    // Different digits are different letters.
    if (std::find(std::begin(value), std::end(value), letter) != std::end(value)) return false;
    value[v.digit] = letter;
  }
  return true;
}

}  // namespace lom
