// The match list model (see MatchListModel.h): pending matches, the rounds
// that bring them into the list, and what the views are told of each round.
#include "ui/MatchListModel.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/QtText.h"
#include "search/MatchOrder.h"

namespace lom {
namespace {

// The first row in [from, end) whose text sorts after `text`. The places of a
// sorted round only move forward, so the search gallops from the last place:
// a round much smaller than the list then costs a few comparisons a match
// instead of one per listed row, and a round as large as the list costs no
// more than a plain merge. On a list that is not in order this still gives
// one definite place.
std::size_t PlaceAfter(const std::vector<std::string>& rows, std::size_t from, std::size_t end, std::string_view text) {
  const MatchLess less;
  std::size_t low = from;  // every row in [from, low) sorts with or before `text`
  std::size_t probe = from;
  std::size_t step = 1;
  while (probe < end && !less(text, rows[probe])) {
    low = probe + 1;
    probe = low + step;
    step *= 2;
  }
  const auto begin = rows.begin();
  const auto bound = begin + static_cast<std::ptrdiff_t>(std::min(probe, end));
  return static_cast<std::size_t>(std::upper_bound(begin + static_cast<std::ptrdiff_t>(low), bound, text, less) -
                                  begin);
}

template <typename Iterator>
auto Moving(Iterator iterator) {
  return std::make_move_iterator(iterator);
}

}  // namespace

MatchListModel::MatchListModel(QObject* parent) : QAbstractListModel(parent) {}

void MatchListModel::Add(std::string_view text, bool sorted) {
  (sorted ? pendingSorted_ : pendingUnsorted_).emplace_back(text);
}

void MatchListModel::Flush() {
  if (!HasPending()) return;
  SortPending();

  // Every new row first arrives at the end, and only then do the sorted ones
  // move to their places. Telling the views of new rows first matters to
  // QItemSelectionModel: when one range covers the whole list, it skips
  // saving the selection row by row over a rearrangement and just keeps the
  // range, whose two ends would then follow their words and take in every new
  // row between them. Once the new rows are there, the old range no longer
  // covers the whole list, so the selection is saved row by row and comes back
  // exactly. Rows added at the end never split or widen a range either.
  const std::size_t first = texts_.size();
  const std::size_t base = first + pendingUnsorted_.size();
  const std::size_t total = base + pendingSorted_.size();
  beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(total) - 1);
  texts_.insert(texts_.end(), Moving(pendingUnsorted_.begin()), Moving(pendingUnsorted_.end()));
  texts_.insert(texts_.end(), Moving(pendingSorted_.begin()), Moving(pendingSorted_.end()));
  pendingUnsorted_.clear();
  pendingSorted_.clear();
  endInsertRows();

  if (total > base) MergeSortedTail(base);
}

// Matches reach the list in the dictionary's order, which within a length is
// nearly alphabetical already: a round is taken as the ascending runs it has
// and these are merged pairwise: a few passes where a full sort would make
// one per doubling of the round, and on a round in no order at all the work
// of a plain merge sort. Merging neighbours, the earlier run first, keeps
// equal texts in the order they came.
void MatchListModel::SortPending() {
  std::vector<std::string>& words = pendingSorted_;
  const MatchLess less;
  bounds_.assign(1, 0);
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (less(words[i], words[i - 1])) bounds_.push_back(i);
  }
  bounds_.push_back(words.size());
  if (bounds_.size() <= 2) return;

  spare_.resize(words.size());
  while (bounds_.size() > 2) {
    nextBounds_.clear();
    for (std::size_t run = 0; run + 1 < bounds_.size(); run += 2) {
      const auto begin = words.begin() + static_cast<std::ptrdiff_t>(bounds_[run]);
      const auto middle = words.begin() + static_cast<std::ptrdiff_t>(bounds_[run + 1]);
      const auto end =
          run + 2 < bounds_.size() ? words.begin() + static_cast<std::ptrdiff_t>(bounds_[run + 2]) : middle;
      std::merge(Moving(begin), Moving(middle), Moving(middle), Moving(end),
                 spare_.begin() + static_cast<std::ptrdiff_t>(bounds_[run]), less);
      nextBounds_.push_back(bounds_[run]);
    }
    nextBounds_.push_back(words.size());
    words.swap(spare_);
    bounds_.swap(nextBounds_);
  }
}

void MatchListModel::MergeSortedTail(std::size_t base) {
  const std::size_t total = texts_.size();
  const std::size_t count = total - base;

  // places[j]: how many of the rows before `base` end up before new row j.
  std::vector<std::size_t>& places = bounds_;
  places.resize(count);
  std::size_t place = 0;
  for (std::size_t j = 0; j < count; ++j) {
    place = PlaceAfter(texts_, place, base, texts_[base + j]);
    places[j] = place;
  }
  // All of them sort after the list: they are at their places already.
  if (places.front() == base) return;

  // VerticalSortHint: rows change places as whole rows, so the selection
  // model keeps one saved index per selected row rather than one per cell.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

  // Merge from the back, each row moved once; the rows before the first
  // place stay where they are.
  std::vector<std::string>& incoming = spare_;
  incoming.assign(Moving(texts_.begin() + static_cast<std::ptrdiff_t>(base)), Moving(texts_.end()));
  std::size_t write = total;
  std::size_t read = base;
  for (std::size_t j = count; j-- > 0;) {
    while (read > places[j]) texts_[--write] = std::move(texts_[--read]);
    texts_[--write] = std::move(incoming[j]);
  }

  // Every index held on to moves with its word: an old row moves down by the
  // new rows placed before it (a new row placed at an equal text goes after
  // it), and new row j lands after its place and the j new rows before it.
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& index : from) {
    const auto row = static_cast<std::size_t>(index.row());
    const std::size_t moved =
        row < base
            ? row + static_cast<std::size_t>(std::upper_bound(places.begin(), places.end(), row) - places.begin())
            : places[row - base] + (row - base);
    to.append(createIndex(static_cast<int>(moved), index.column()));
  }
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void MatchListModel::Clear() {
  beginResetModel();
  texts_.clear();
  pendingSorted_.clear();
  pendingUnsorted_.clear();
  endResetModel();
}

int MatchListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QModelIndex MatchListModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || column != 0 || row < 0 || row >= Count()) return {};
  return createIndex(row, 0);
}

QVariant MatchListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.model() != this || index.row() >= Count()) return {};
  return FromWindows1252(texts_[static_cast<std::size_t>(index.row())]);
}

}  // namespace lom
