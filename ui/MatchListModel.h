// The main window's list of matches as a Qt item model: the Windows-1252
// texts of a search's matches, converted for display only when a view asks.
//
// A search hands over hundreds of thousands of matches on the user-interface
// thread, so a match is first only recorded as pending (Add), and the window
// brings the pending ones into the list in rounds (Flush). A round of sorted
// matches is sorted on its own and merged into the list in one pass, and the
// views hear of it as new rows at the end followed by one rearrangement: the
// rows a view or its selection holds on to follow their words, so the user
// can select, copy or print while matches still arrive.
//
// The texts lie one after another in one buffer, and the list is a row of
// small numbers naming them: a round moves four bytes a listed match, not a
// string, and a sorted match is placed by comparing a number made of its
// first letters, reading the texts only where those are equal.
#ifndef LOM_UI_MATCHLISTMODEL_H
#define LOM_UI_MATCHLISTMODEL_H

#include <QAbstractListModel>
#include <QItemSelection>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lom {

class MatchListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit MatchListModel(QObject* parent = nullptr);

  // Records a match (Windows-1252 display text) for the next Flush: at its
  // place in alphabetical order when `sorted`, else at the end.
  void Add(std::string_view text, bool sorted);
  // Brings the pending matches into the list; nothing happens when none are
  // pending. Matches added unsorted go to the end in the order they came.
  // Sorted ones go to their places by CompareMatches, after the equal texts
  // already listed and in the order they came among themselves. Placing them
  // costs a rearrangement of the list, over which QItemSelectionModel saves
  // and restores each selected row: one to two microseconds a selected row.
  //
  // Given the selection model of the view that shows the list, a selection
  // of many rows is carried over the rearrangement here instead, range by
  // range: the same words stay selected, in as many ranges as the new rows
  // split them into. Qt's selection model tells a selection made with Ctrl
  // held apart from the one being extended; a selection carried this way is
  // all one being extended, as after Select All.
  void Flush(QItemSelectionModel* selection = nullptr);
  // Selections of this many rows and more are carried by Flush.
  static constexpr int kCarriedSelectionRows = 2000;
  // Empties the list and forgets the pending matches.
  void Clear();

  // Rows in the list; pending matches are not counted until they are flushed.
  int Count() const { return static_cast<int>(rows_.size()); }
  std::string Text(int row) const { return std::string(TextView(row)); }
  // Valid until the next Add or Clear.
  std::string_view TextView(int row) const { return TextOf(rows_[static_cast<std::size_t>(row)]); }
  bool HasPending() const { return !pendingSorted_.empty() || !pendingUnsorted_.empty(); }

  // Where the row that stood at `row` before the last Flush stands now; rows
  // listed after that Flush began have no earlier place.
  int RowAfterFlush(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The views ask for rows' indexes often: answered without the three
  // virtual calls of the general check.
  QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  // A match's number, in the order of arrival.
  using Id = std::uint32_t;

  std::string_view TextOf(Id id) const {
    return {bytes_.data() + starts_[id], static_cast<std::size_t>(starts_[id + 1] - starts_[id])};
  }
  // CompareMatches(a, b) < 0, reading the texts only when the keys are equal.
  bool Less(Id a, Id b) const;
  // The first row in [from, end) whose match sorts after `id`.
  std::size_t PlaceAfter(std::size_t from, std::size_t end, Id id) const;
  // Brings the pending matches in; Qt's views and selection models follow.
  void FlushRows();
  // The rows of `ranges` (first and last row, before the last Flush) where
  // that Flush put them.
  QItemSelection Carried(const std::vector<std::pair<int, int>>& ranges) const;
  // Sorts the pending sorted matches, stably.
  void SortPending();
  // Moves the sorted block that ends the list, from row `base` on, to its
  // places among the rows before it.
  void MergeSortedTail(std::size_t base);

  std::vector<char> bytes_;                // every match's text, one after another
  std::vector<std::uint32_t> starts_{0};  // where match i's text begins; one more entry ends the last
  // The base letters of a match's first eight characters, the first in the
  // highest byte: keys order matches as CompareMatches does, but for ties.
  std::vector<std::uint64_t> keys_;
  std::vector<Id> rows_;  // the list: which match each row shows
  std::vector<Id> pendingSorted_;
  std::vector<Id> pendingUnsorted_;
  // Working room of the rounds, kept between them so that a search does not
  // ask for fresh memory (and fault its pages in) at every round.
  std::vector<Id> spare_;
  std::vector<std::size_t> bounds_;
  std::vector<std::size_t> nextBounds_;
  // The last Flush: how many of the rows before `mergedBase_` end up before
  // each of the rows it placed among them.
  std::vector<std::size_t> places_;
  std::size_t mergedBase_ = 0;
};

}  // namespace lom

#endif
