// MatchFilter: the tests on a whole match that a pattern cannot state, put
// to each word the pattern matched before the search reports it: the shape
// of its words (Enumeration), letters it must hold or must not hold
// anywhere, and the letter variables' equalities (LetterVariables). The
// search core applies it to the store's rows and to the words it reads from
// the file alike, so both list the same matches in the same order.
//
// Letters given to hold or not to hold are mapped by the dictionary's
// character table, as the pattern's are: where the table gives é the code
// of e, --without e keeps out both.
#ifndef LOM_SEARCH_MATCHFILTER_H
#define LOM_SEARCH_MATCHFILTER_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/LetterCode.h"
#include "search/Enumeration.h"
#include "search/LetterVariables.h"

namespace lom {

// What the user asked of the whole match, before a dictionary is known.
struct MatchFilterOptions {
  Enumeration enumeration;
  std::string withLetters;     // Windows-1252; each as many times as it is given
  std::string withoutLetters;  // Windows-1252
  // The pattern's digits 1 to 9 are letter variables (LetterVariables.h).
  bool letterVariables = false;
  // A test of the match's display text (Windows-1252) that the search knows
  // nothing of, such as the window's search by meaning; called from the
  // search's worker threads at once, so it must only read what it holds.
  std::function<bool(std::string_view text)> textTest;
};

class MatchFilter {
 public:
  // Keeps every match.
  MatchFilter() = default;
  // The alphabet must outlive the filter: the search core's comes with the
  // store it holds.
  MatchFilter(const MatchFilterOptions& options, std::vector<LetterVariable> variables, const Alphabet& alphabet);

  // Whether it can refuse anything at all.
  bool Active() const { return active_; }
  // Whether the letter masks settle it for every word: a look at a row's
  // mask is all it costs.
  bool SettledByMasks() const { return !lettersToRead_ && !NeedsText(); }
  // Whether KeepsText has anything to test.
  bool NeedsText() const { return !enumeration_.Empty() || textTest_; }
  // The one length an enumeration allows, or 0.
  int OnlyLength() const { return enumeration_.TotalLetters(); }

  // The tests on the code word of `length` letters.
  bool KeepsLetters(const LetterCode* word, int length) const;
  // The same, for a row of the word store with its letter mask, which
  // settles most words without a look at their letters.
  bool KeepsRow(const LetterCode* word, int length, std::uint32_t mask) const {
    if ((mask & refusedBits_) != 0 || (mask & neededBits_) != neededBits_) return false;
    return !lettersToRead_ || KeepsLetters(word, length);
  }
  // The test on the display text (Windows-1252).
  bool KeepsText(std::string_view text) const {
    return (enumeration_.Empty() || enumeration_.Fits(text, *alphabet_)) && (!textTest_ || textTest_(text));
  }

 private:
  bool active_ = false;
  bool impossible_ = false;  // a letter to hold that the alphabet lacks
  Enumeration enumeration_;
  std::function<bool(std::string_view)> textTest_;
  const Alphabet* alphabet_ = nullptr;  // not owned
  bool without_[256] = {};
  std::vector<std::pair<LetterCode, int>> with_;  // letter code, times
  std::vector<LetterVariable> variables_;
  // The mask bits of the letters to hold, and of those not to hold whose
  // bit is theirs alone (codes from 31 up share one); whether the letters
  // must be read after the mask, for counts, shared bits or variables.
  std::uint32_t neededBits_ = 0;
  std::uint32_t refusedBits_ = 0;
  bool lettersToRead_ = false;
};

}  // namespace lom

#endif
