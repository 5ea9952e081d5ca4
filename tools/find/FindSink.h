// Where lom-find's search puts its matches: counted, printed as they come
// in dictionary order, or kept in a MatchCollection and printed in
// alphabetical order at the end, or kept and printed commonest first, each
// grade's in alphabetical order. With grades asked for, each line is the
// match, a tab and its grade ("-" for a word without one). Damage goes to the error stream as it is
// met. Once the output cannot be written the search is stopped. Out of
// memory, it takes none of a batch (SearchSink).
#ifndef LOM_TOOLS_FIND_FINDSINK_H
#define LOM_TOOLS_FIND_FINDSINK_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "search/MatchCollection.h"
#include "search/SearchCore.h"
#include "tools/find/FindOutput.h"

namespace lom {

class FindSink : public SearchSink {
 public:
  enum class Mode { Count, Unsorted, Sorted, Commonness };

  // `reportDamage` tells the user of a damaged length; `stop` stops the search.
  FindSink(const std::shared_ptr<const WordStore>& store, Mode mode, FindOutput& out,
           std::function<void(const std::string&)> reportDamage, std::function<void()> stop);
  // Prints each match's grade beside it.
  void ShowGrades() { showGrades_ = true; }

  void AddMatches(const WordId* ids, std::size_t count) override;
  void AddReadMatches(const WordId* ids, const std::string_view* texts, std::size_t count) override;
  void ReportDamage(int length, const std::string& text) override;

  // Prints the sorted matches and writes out what is left.
  void Finish();
  long Count() const { return limit_ > 0 && count_ > limit_ ? limit_ : count_; }

  // --limit: at most this many matches printed or counted, the first in the
  // order printed; the search stops once they are found in the order of the
  // store. 0: every match.
  void SetLimit(long limit) { limit_ = limit; }

 private:
  void Print(std::string_view text);
  // The line of a match of the store: its text, and its grade when shown.
  void PrintMatch(WordId id);
  void PrintGraded(std::string_view text, int grade);
  // Whether the match at `index` of a batch (Unsorted, counting those
  // before it) or of the sorted list is beyond the limit.
  bool Limited(std::size_t index) const {
    return limit_ > 0 && (mode_ == Mode::Unsorted ? count_ : 0) + static_cast<long>(index) >= limit_;
  }
  void Flush();
  // Prints the matches kept for the order of commonness (store ones).
  void PrintByCommonness();

  const WordStore& store_;
  Mode mode_;
  FindOutput& out_;
  std::function<void(const std::string&)> reportDamage_;
  std::function<void()> stop_;
  MatchCollection sorted_;
  // Sorted matches read from the dictionary's file, which the store lacks:
  // their texts, one after another.
  // Eight bytes each, as many as before grades were kept: a search of `*`
  // under a low limit on memory holds 286,000 of them.
  struct ReadMatch {
    std::uint32_t begin;
    std::uint16_t size;   // a display text is at most 249 bytes
    std::uint16_t grade;  // as the grade table stores it
  };
  static_assert(sizeof(ReadMatch) == 8, "a read match takes eight bytes");
  std::vector<ReadMatch> read_;
  std::string readTexts_;
  // Matches of the store kept for the order of commonness, each with one
  // number that orders them: its grade's place among the dictionary's
  // grades above its rank, which orders each grade alphabetically. They are
  // sorted by that number's digits, not compared, in as few passes as its
  // bits need: fewer than the alphabetical order takes. A dictionary too
  // large for both in 32 bits keeps only the rank, and compares grades.
  struct CommonMatch {
    std::uint32_t key;
    WordId id;
  };
  std::vector<CommonMatch> common_;
  std::vector<int> grades_;  // every grade of the dictionary, 0 first, ascending
  int rankBits_ = 0;         // the bits of the largest rank
  int keyBits_ = 0;          // of the whole key; above 32, the key is the rank alone
  // Matches come in store order: where the last one's length and grade run
  // were, so that the next one's grade is found by walking on.
  struct GradeCursor {
    WordId first = 0;  // the length's first id, and the end of its ids
    WordId end = 0;
    const std::uint32_t* ranks = nullptr;
    const GradeRun* next = nullptr;  // the next run of the length, up to `last`
    const GradeRun* last = nullptr;
    std::uint32_t grade = 0;  // above the rank: the place of the grade of the rows before `next`
  } cursor_;
  std::uint32_t GradeIndex(int grade) const;
  bool showGrades_ = false;
  WordText text_;
  long count_ = 0;
  long limit_ = 0;
  // Lines gather here and go out a large piece at a time; printing takes no
  // memory, so that a batch is printed whole or not at all.
  static constexpr std::size_t kLinesBytes = 1 << 16;
  // A tab and a grade of up to five digits.
  static constexpr std::size_t kGradeBytes = 6;
  char lines_[kLinesBytes + 3 * kWordTextSize + kGradeBytes + 1];
  std::size_t used_ = 0;
};

}  // namespace lom

#endif
