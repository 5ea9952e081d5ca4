// MatchCollection: the list of a search's matches, in the order the user
// asked for, as the window's list and lom-find's output both show it.
//
// Unsorted, matches stand in the order found: by length, then in the
// dictionary's order. Sorted, they stand in one alphabetical order of all
// lengths (MatchOrder.h), which for words of one store is the order of their
// ranks: placing a match compares two numbers, never two texts.
//
// Matches arrive in batches while the user looks at the list, so a batch is
// first only recorded (Add), and brought in when the list is next shown
// (Flush): the new rows first go to the end, then the sorted ones move to
// their places in one merge. A window's list model tells its views both
// steps; RowAfterFlush says where each row of before the merge now stands.
// Changing the order does not reorder the matches already listed: a sorted
// match placed among unsorted ones still goes to one definite place.
#ifndef LOM_SEARCH_MATCHCOLLECTION_H
#define LOM_SEARCH_MATCHCOLLECTION_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "search/WordStore.h"

namespace lom {

class MatchCollection {
 public:
  // What AppendPending did: rows [first, total) are new, at the end; those
  // from `base` on are sorted, and MergeSortedTail(base) moves them to their
  // places.
  struct FlushSteps {
    std::size_t first = 0;
    std::size_t base = 0;
    std::size_t total = 0;
  };

  // Empties the list; the matches to come are words of `store`.
  void Reset(std::shared_ptr<const WordStore> store);
  const std::shared_ptr<const WordStore>& Store() const { return store_; }

  // Records matches for the next Flush: to their alphabetical places when
  // `sorted`, else at the end in the order given. Out of memory, it throws
  // std::bad_alloc having recorded none of them.
  void Add(const WordId* ids, std::size_t count, bool sorted);
  bool HasPending() const { return !pendingSorted_.empty() || !pendingUnsorted_.empty(); }
  bool HasPendingSorted() const { return !pendingSorted_.empty(); }
  std::size_t PendingCount() const { return pendingSorted_.size() + pendingUnsorted_.size(); }

  // The first step of a Flush: every pending match goes to the end of the
  // list, the unsorted ones first, the sorted ones after them in their own
  // order.
  FlushSteps AppendPending();
  // The second step: the sorted block that ends the list, from row `base`
  // on, moves to its places among the rows before it. First the places are
  // found: false when every one of them sorts after those rows, so that
  // nothing is to move; then the rows move.
  bool PlaceSortedTail(std::size_t base);
  void MoveSortedTail();
  bool MergeSortedTail(std::size_t base) {
    if (!PlaceSortedTail(base)) return false;
    MoveSortedTail();
    return true;
  }
  // Both steps, for a caller with no views to tell.
  void Flush();

  // Where the row that stood at `row` before the last MergeSortedTail
  // stands now; rows of that merge's own block are placed by NewRowPlace.
  std::size_t RowAfterFlush(std::size_t row) const;
  // Where new row j of the last merged block (counted from its base) stands now.
  std::size_t NewRowPlace(std::size_t j) const { return places_[j] + j; }
  std::size_t MergedBase() const { return mergedBase_; }
  // The rows before the last merge that each new row went in before, ascending.
  const std::vector<std::size_t>& Places() const { return places_; }

  std::size_t Count() const { return rows_.size(); }
  WordId At(std::size_t row) const { return rows_[row].id; }
  std::string_view Text(std::size_t row, WordText& text) const { return store_->Text(rows_[row].id, text); }

 private:
  struct Entry {
    std::uint32_t rank;
    WordId id;
  };
  // The first row in [from, end) that sorts after `entry`.
  std::size_t PlaceAfter(std::size_t from, std::size_t end, const Entry& entry) const;

  std::shared_ptr<const WordStore> store_;
  std::vector<Entry> rows_;
  std::vector<Entry> pendingSorted_;
  std::vector<Entry> pendingUnsorted_;
  std::vector<Entry> spare_;
  std::vector<std::size_t> places_;
  std::size_t mergedBase_ = 0;
};

}  // namespace lom

#endif
