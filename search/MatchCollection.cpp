// The list of matches (see MatchCollection.h): recording, the two steps of a
// flush, and where rows moved.
#include "search/MatchCollection.h"

#include <algorithm>
#include <new>

namespace lom {
namespace {

// Sorts by rank. Ranks are all different, so no order among equals is to
// keep; a large batch goes by its rank's digits, three passes of 11 bits,
// rather than by comparisons, when there is memory for a second copy.
template <typename Entry>
void SortByRank(std::vector<Entry>& entries, std::vector<Entry>& spare) {
  constexpr std::size_t kSmall = 1024;
  const auto byRank = [](const Entry& a, const Entry& b) { return a.rank < b.rank; };
  constexpr int kBits = 11;
  constexpr std::uint32_t kDigits = 1u << kBits;
  std::vector<std::size_t> starts;
  try {
    if (entries.size() >= kSmall) {
      spare.resize(entries.size());
      starts.resize(kDigits);
    }
  } catch (const std::bad_alloc&) {
    std::vector<Entry>().swap(spare);
  }
  if (entries.size() < kSmall || spare.size() < entries.size() || starts.empty()) {
    std::sort(entries.begin(), entries.end(), byRank);
    return;
  }
  for (int shift = 0; shift < 32; shift += kBits) {
    std::fill(starts.begin(), starts.end(), 0);
    for (const Entry& e : entries) ++starts[(e.rank >> shift) & (kDigits - 1)];
    std::size_t at = 0;
    for (std::size_t& start : starts) {
      const std::size_t count = start;
      start = at;
      at += count;
    }
    for (const Entry& e : entries) spare[starts[(e.rank >> shift) & (kDigits - 1)]++] = e;
    entries.swap(spare);
  }
}

}  // namespace

void MatchCollection::Reset(std::shared_ptr<const WordStore> store) {
  store_ = std::move(store);
  rows_.clear();
  pendingSorted_.clear();
  pendingUnsorted_.clear();
  places_.clear();
  mergedBase_ = 0;
}

void MatchCollection::Add(const WordId* ids, std::size_t count, bool sorted) {
  std::vector<Entry>& pending = sorted ? pendingSorted_ : pendingUnsorted_;
  // Room for the whole batch first: out of memory, none of it is taken.
  if (pending.capacity() - pending.size() < count)
    pending.reserve(std::max(pending.size() + count, 2 * pending.capacity()));
  // Batches come in store order: the length changes seldom.
  int length = 0;
  WordId first = 0;
  WordId end = 0;
  const std::uint32_t* ranks = nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    const WordId id = ids[i];
    if (id < first || id >= end) {
      length = store_->LengthOf(id);
      first = store_->FirstId(length);
      end = first + store_->Rows(length);
      ranks = store_->Block(length).Ranks();
    }
    pending.push_back({ranks[id - first], id});
  }
}

MatchCollection::FlushSteps MatchCollection::AppendPending() {
  places_.clear();
  mergedBase_ = 0;
  FlushSteps steps;
  steps.first = rows_.size();
  SortByRank(pendingSorted_, spare_);
  if (rows_.empty() && pendingUnsorted_.empty()) {
    // The whole list at once, as lom-find gives it: moved, not copied.
    rows_.swap(pendingSorted_);
  } else {
    rows_.insert(rows_.end(), pendingUnsorted_.begin(), pendingUnsorted_.end());
    rows_.insert(rows_.end(), pendingSorted_.begin(), pendingSorted_.end());
  }
  steps.base = steps.first + pendingUnsorted_.size();
  steps.total = rows_.size();
  pendingUnsorted_.clear();
  pendingSorted_.clear();
  return steps;
}

// The places of a sorted block only move forward, so the search gallops from
// the last place: a block much smaller than the list costs a few comparisons
// a match instead of one per listed row, and a block as large as the list no
// more than a plain merge. On a list that is not in order this still gives
// one definite place.
std::size_t MatchCollection::PlaceAfter(std::size_t from, std::size_t end, const Entry& entry) const {
  std::size_t low = from;  // every row in [from, low) sorts before `entry`
  std::size_t probe = from;
  std::size_t step = 1;
  while (probe < end && rows_[probe].rank < entry.rank) {
    low = probe + 1;
    probe = low + step;
    step *= 2;
  }
  const auto begin = rows_.begin();
  const auto bound = begin + static_cast<std::ptrdiff_t>(std::min(probe, end));
  return static_cast<std::size_t>(std::upper_bound(begin + static_cast<std::ptrdiff_t>(low), bound, entry,
                                                   [](const Entry& a, const Entry& b) { return a.rank < b.rank; }) -
                                  begin);
}

bool MatchCollection::PlaceSortedTail(std::size_t base) {
  const std::size_t total = rows_.size();
  places_.clear();
  mergedBase_ = 0;
  // With no rows before them, the sorted rows are in their places.
  if (base == 0 || base >= total) return false;
  const std::size_t count = total - base;
  places_.resize(count);
  std::size_t place = 0;
  for (std::size_t j = 0; j < count; ++j) {
    place = PlaceAfter(place, base, rows_[base + j]);
    places_[j] = place;
  }
  mergedBase_ = base;
  return places_.front() != base;
}

void MatchCollection::MoveSortedTail() {
  const std::size_t base = mergedBase_;
  const std::size_t total = rows_.size();
  const std::size_t count = total - base;
  // Merge from the back, each row moved once; the rows before the first
  // place stay where they are.
  spare_.assign(rows_.begin() + static_cast<std::ptrdiff_t>(base), rows_.end());
  std::size_t write = total;
  std::size_t read = base;
  for (std::size_t j = count; j-- > 0;) {
    while (read > places_[j]) rows_[--write] = rows_[--read];
    rows_[--write] = spare_[j];
  }
}

void MatchCollection::Flush() {
  if (!HasPending()) return;
  const FlushSteps steps = AppendPending();
  MergeSortedTail(steps.base);
}

std::size_t MatchCollection::RowAfterFlush(std::size_t row) const {
  if (row >= mergedBase_) return row;
  const auto before = std::upper_bound(places_.begin(), places_.end(), row);
  return row + static_cast<std::size_t>(before - places_.begin());
}

}  // namespace lom
