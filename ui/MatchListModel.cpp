// The match list model (see MatchListModel.h): the rounds that bring matches
// into the list, and what the views are told of each round.
#include "ui/MatchListModel.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/QtText.h"
#include "search/MatchOrder.h"

namespace lom {

MatchListModel::MatchListModel(QObject* parent) : QAbstractListModel(parent) {}

void MatchListModel::Add(const WordId* ids, std::size_t count, bool sorted) { matches_.Add(ids, count, sorted); }

std::string_view MatchListModel::TextView(int row) const {
  if (holdsTexts_) return texts_[static_cast<std::size_t>(row)];
  return matches_.Text(static_cast<std::size_t>(row), text_);
}

void MatchListModel::ClearForTexts() {
  beginResetModel();
  matches_.Reset(matches_.Store());
  holdsTexts_ = true;
  texts_.clear();
  pendingTexts_.clear();
  endResetModel();
}

void MatchListModel::AddTexts(const std::vector<std::string>& texts, bool sorted) {
  pendingTexts_.insert(pendingTexts_.end(), texts.begin(), texts.end());
  textsSorted_ = sorted;
}

void MatchListModel::FlushTexts() {
  if (pendingTexts_.empty()) return;
  const int first = static_cast<int>(texts_.size());
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(pendingTexts_.size()) - 1);
  std::move(pendingTexts_.begin(), pendingTexts_.end(), std::back_inserter(texts_));
  pendingTexts_.clear();
  endInsertRows();
  if (!textsSorted_ || std::is_sorted(texts_.begin(), texts_.end(), MatchLess())) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<std::size_t> order(texts_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return CompareMatches(texts_[a], texts_[b]) < 0; });
  std::vector<std::string> sorted(texts_.size());
  std::vector<int> placeOf(texts_.size());
  for (std::size_t place = 0; place < order.size(); ++place) {
    sorted[place] = std::move(texts_[order[place]]);
    placeOf[order[place]] = static_cast<int>(place);
  }
  texts_ = std::move(sorted);
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& index : from) to.append(createIndex(placeOf[static_cast<std::size_t>(index.row())], 0));
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void MatchListModel::Flush(QItemSelectionModel* selection) {
  if (holdsTexts_) {
    FlushTexts();
    return;
  }
  if (!selection || selection->model() != this || !matches_.HasPendingSorted() || !selection->hasSelection()) {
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
  const std::vector<std::size_t>& places = matches_.Places();
  for (const auto& [top, bottom] : ranges) {
    int first = top;
    auto place = std::upper_bound(places.begin(), places.end(), static_cast<std::size_t>(top));
    for (; place != places.end() && *place <= static_cast<std::size_t>(bottom); ++place) {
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
  if (!matches_.HasPending()) return;
  // Every new row first arrives at the end, and only then do the sorted ones
  // move to their places. Telling the views of new rows first matters to
  // QItemSelectionModel: when one range covers the whole list, it skips
  // saving the selection row by row over a rearrangement and just keeps the
  // range, whose two ends would then follow their words and take in every new
  // row between them. Once the new rows are there, the old range no longer
  // covers the whole list, so the selection is saved row by row and comes back
  // exactly. Rows added at the end never split or widen a range either.
  const std::size_t first = matches_.Count();
  beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(first + matches_.PendingCount()) - 1);
  const MatchCollection::FlushSteps steps = matches_.AppendPending();
  endInsertRows();
  if (steps.total <= steps.base) return;

  // VerticalSortHint: rows change places as whole rows, so the selection
  // model keeps one saved index per selected row rather than one per cell.
  // The places are worked out before the views hear of anything: when every
  // sorted row sorts after the list, nothing moves.
  if (!matches_.PlaceSortedTail(steps.base)) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  matches_.MoveSortedTail();
  // Every index held on to moves with its word: an old row moves down by the
  // new rows placed before it (a new row placed at an equal text goes after
  // it), and new row j lands after its place and the j new rows before it.
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& index : from) {
    const auto row = static_cast<std::size_t>(index.row());
    const std::size_t moved = row < steps.base ? matches_.RowAfterFlush(row) : matches_.NewRowPlace(row - steps.base);
    to.append(createIndex(static_cast<int>(moved), index.column()));
  }
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int MatchListModel::RowAfterFlush(int row) const {
  if (holdsTexts_) return row;
  return row < 0 ? row : static_cast<int>(matches_.RowAfterFlush(static_cast<std::size_t>(row)));
}

void MatchListModel::Clear(std::shared_ptr<const WordStore> store) {
  beginResetModel();
  matches_.Reset(std::move(store));
  holdsTexts_ = false;
  texts_.clear();
  pendingTexts_.clear();
  endResetModel();
}

int MatchListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Count(); }

QModelIndex MatchListModel::index(int row, int column, const QModelIndex& parent) const {
  if (parent.isValid() || column != 0 || row < 0 || row >= Count()) return {};
  return createIndex(row, 0);
}

void MatchListModel::SetToolTips(std::function<QString(std::string_view text)> tipOf) { tipOf_ = std::move(tipOf); }

QVariant MatchListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.model() != this || index.row() >= Count()) return {};
  if (role == Qt::DisplayRole) return FromWindows1252(TextView(index.row()));
  if (role == Qt::ToolTipRole && tipOf_) return tipOf_(TextView(index.row()));
  return {};
}

}  // namespace lom
