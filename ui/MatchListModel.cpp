// The match list model (see MatchListModel.h): pending matches, the rounds
// that bring them into the list, and what the views are told of each round.
#include "ui/MatchListModel.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

#include "dictionary/Windows1252.h"
#include "platform/QtText.h"
#include "search/MatchOrder.h"

namespace lom {
namespace {

constexpr std::size_t kKeyLetters = sizeof(std::uint64_t);

// No character but the NUL byte has the base letter 0, so a text that ends
// inside the key sorts before every longer one, as CompareMatches has it.
// Every match is keyed as it arrives: the base letters come from a table
// rather than a call a character.
struct BaseLetters {
  unsigned char of[256];
  BaseLetters() {
    for (int byte = 0; byte < 256; ++byte) of[byte] = BaseLetter1252(static_cast<unsigned char>(byte));
  }
};

std::uint64_t KeyOf(std::string_view text) {
  static const BaseLetters base;
  std::uint64_t key = 0;
  const std::size_t letters = std::min(text.size(), kKeyLetters);
  for (std::size_t i = 0; i < letters; ++i) key = key << 8 | base.of[static_cast<unsigned char>(text[i])];
  return letters == 0 ? 0 : key << 8 * (kKeyLetters - letters);
}

}  // namespace

MatchListModel::MatchListModel(QObject* parent) : QAbstractListModel(parent) {}

void MatchListModel::Add(std::string_view text, bool sorted) {
  const Id id = static_cast<Id>(keys_.size());
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  starts_.push_back(static_cast<std::uint32_t>(bytes_.size()));
  keys_.push_back(KeyOf(text));
  (sorted ? pendingSorted_ : pendingUnsorted_).push_back(id);
}

bool MatchListModel::Less(Id a, Id b) const {
  if (keys_[a] != keys_[b]) return keys_[a] < keys_[b];
  return CompareMatches(TextOf(a), TextOf(b)) < 0;
}

// The places of a sorted round only move forward, so the search gallops from
// the last place: a round much smaller than the list then costs a few
// comparisons a match instead of one per listed row, and a round as large as
// the list costs no more than a plain merge. On a list that is not in order
// this still gives one definite place.
std::size_t MatchListModel::PlaceAfter(std::size_t from, std::size_t end, Id id) const {
  std::size_t low = from;  // every row in [from, low) sorts with or before `id`
  std::size_t probe = from;
  std::size_t step = 1;
  while (probe < end && !Less(id, rows_[probe])) {
    low = probe + 1;
    probe = low + step;
    step *= 2;
  }
  const auto begin = rows_.begin();
  const auto bound = begin + static_cast<std::ptrdiff_t>(std::min(probe, end));
  return static_cast<std::size_t>(
      std::upper_bound(begin + static_cast<std::ptrdiff_t>(low), bound, id, [this](Id a, Id b) { return Less(a, b); }) -
      begin);
}

void MatchListModel::Flush(QItemSelectionModel* selection) {
  if (!selection || selection->model() != this || pendingSorted_.empty() || !selection->hasSelection()) {
    FlushRows();
    return;
  }
  const QItemSelection before = selection->selection();
  std::vector<std::pair<int, int>> ranges;
  ranges.reserve(static_cast<std::size_t>(before.size()));
  long rows = 0;
  for (const QItemSelectionRange& range : before) {
    if (!range.isValid() || range.parent().isValid()) continue;
    ranges.emplace_back(range.top(), range.bottom());
    rows += range.height();
  }
  if (rows < kCarriedSelectionRows) {
    FlushRows();
    return;
  }
  // The same words stay selected: nobody listening has anything to redo, and
  // the views repaint for the new rows in any case.
  const QSignalBlocker quiet(selection);
  selection->clearSelection();
  FlushRows();
  selection->select(Carried(ranges), QItemSelectionModel::Select);
}

// A range keeps its rows together but where new rows were placed among
// them; each stretch between those moves down by the new rows before it.
QItemSelection MatchListModel::Carried(const std::vector<std::pair<int, int>>& ranges) const {
  QItemSelection carried;
  auto add = [&](int first, int last) { carried.select(index(RowAfterFlush(first)), index(RowAfterFlush(last))); };
  for (const auto& [top, bottom] : ranges) {
    int first = top;
    auto place = std::upper_bound(places_.begin(), places_.end(), static_cast<std::size_t>(top));
    for (; place != places_.end() && *place <= static_cast<std::size_t>(bottom); ++place) {
      const int split = static_cast<int>(*place);  // new rows go in before this old row
      if (split > first) {
        add(first, split - 1);
        first = split;
      }
    }
    add(first, bottom);
  }
  return carried;
}

void MatchListModel::FlushRows() {
  places_.clear();
  mergedBase_ = 0;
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
  const std::size_t first = rows_.size();
  const std::size_t base = first + pendingUnsorted_.size();
  const std::size_t total = base + pendingSorted_.size();
  beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(total) - 1);
  rows_.insert(rows_.end(), pendingUnsorted_.begin(), pendingUnsorted_.end());
  rows_.insert(rows_.end(), pendingSorted_.begin(), pendingSorted_.end());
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
  std::vector<Id>& ids = pendingSorted_;
  const auto less = [this](Id a, Id b) { return Less(a, b); };
  bounds_.assign(1, 0);
  for (std::size_t i = 1; i < ids.size(); ++i) {
    if (less(ids[i], ids[i - 1])) bounds_.push_back(i);
  }
  bounds_.push_back(ids.size());
  if (bounds_.size() <= 2) return;

  spare_.resize(ids.size());
  while (bounds_.size() > 2) {
    nextBounds_.clear();
    for (std::size_t run = 0; run + 1 < bounds_.size(); run += 2) {
      const auto begin = ids.begin() + static_cast<std::ptrdiff_t>(bounds_[run]);
      const auto middle = ids.begin() + static_cast<std::ptrdiff_t>(bounds_[run + 1]);
      const auto end = run + 2 < bounds_.size() ? ids.begin() + static_cast<std::ptrdiff_t>(bounds_[run + 2]) : middle;
      std::merge(begin, middle, middle, end, spare_.begin() + static_cast<std::ptrdiff_t>(bounds_[run]), less);
      nextBounds_.push_back(bounds_[run]);
    }
    nextBounds_.push_back(ids.size());
    ids.swap(spare_);
    bounds_.swap(nextBounds_);
  }
}

void MatchListModel::MergeSortedTail(std::size_t base) {
  const std::size_t total = rows_.size();
  const std::size_t count = total - base;

  // places_[j]: how many of the rows before `base` end up before new row j.
  places_.resize(count);
  std::size_t place = 0;
  for (std::size_t j = 0; j < count; ++j) {
    place = PlaceAfter(place, base, rows_[base + j]);
    places_[j] = place;
  }
  mergedBase_ = base;
  // All of them sort after the list: they are at their places already.
  if (places_.front() == base) return;

  // VerticalSortHint: rows change places as whole rows, so the selection
  // model keeps one saved index per selected row rather than one per cell.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

  // Merge from the back, each row moved once; the rows before the first
  // place stay where they are.
  spare_.assign(rows_.begin() + static_cast<std::ptrdiff_t>(base), rows_.end());
  std::size_t write = total;
  std::size_t read = base;
  for (std::size_t j = count; j-- > 0;) {
    while (read > places_[j]) rows_[--write] = rows_[--read];
    rows_[--write] = spare_[j];
  }

  // Every index held on to moves with its word: an old row moves down by the
  // new rows placed before it (a new row placed at an equal text goes after
  // it), and new row j lands after its place and the j new rows before it.
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& index : from) {
    const auto row = static_cast<std::size_t>(index.row());
    const std::size_t moved = row < base ? static_cast<std::size_t>(RowAfterFlush(index.row()))
                                         : places_[row - base] + (row - base);
    to.append(createIndex(static_cast<int>(moved), index.column()));
  }
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int MatchListModel::RowAfterFlush(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= mergedBase_) return row;
  const auto before = std::upper_bound(places_.begin(), places_.end(), static_cast<std::size_t>(row));
  return row + static_cast<int>(before - places_.begin());
}

void MatchListModel::Clear() {
  beginResetModel();
  bytes_.clear();
  starts_.assign(1, 0);
  keys_.clear();
  rows_.clear();
  pendingSorted_.clear();
  pendingUnsorted_.clear();
  places_.clear();
  mergedBase_ = 0;
  endResetModel();
}

int MatchListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QModelIndex MatchListModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || column != 0 || row < 0 || row >= Count()) return {};
  return createIndex(row, 0);
}

QVariant MatchListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.model() != this || index.row() >= Count()) return {};
  return FromWindows1252(TextView(index.row()));
}

}  // namespace lom
