// Where lom-find's search puts its matches: counted, printed as they come
// in dictionary order, or kept in a MatchCollection and printed in
// alphabetical order at the end. Damage goes to the error stream as it is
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
  enum class Mode { Count, Unsorted, Sorted };

  // `reportDamage` tells the user of a damaged length; `stop` stops the search.
  FindSink(const std::shared_ptr<const WordStore>& store, Mode mode, FindOutput& out,
           std::function<void(const std::string&)> reportDamage, std::function<void()> stop);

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
  // Whether the match at `index` of a batch (Unsorted, counting those
  // before it) or of the sorted list is beyond the limit.
  bool Limited(std::size_t index) const {
    return limit_ > 0 && (mode_ == Mode::Sorted ? 0 : count_) + static_cast<long>(index) >= limit_;
  }
  void Flush();

  const WordStore& store_;
  Mode mode_;
  FindOutput& out_;
  std::function<void(const std::string&)> reportDamage_;
  std::function<void()> stop_;
  MatchCollection sorted_;
  // Sorted matches read from the dictionary's file, which the store lacks:
  // their texts, one after another.
  struct ReadMatch {
    std::uint32_t begin;
    std::uint32_t size;
  };
  std::vector<ReadMatch> read_;
  std::string readTexts_;
  WordText text_;
  long count_ = 0;
  long limit_ = 0;
  // Lines gather here and go out a large piece at a time; printing takes no
  // memory, so that a batch is printed whole or not at all.
  static constexpr std::size_t kLinesBytes = 1 << 16;
  char lines_[kLinesBytes + 3 * kWordTextSize + 1];
  std::size_t used_ = 0;
};

}  // namespace lom

#endif
