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
#ifndef LOM_UI_MATCHLISTMODEL_H
#define LOM_UI_MATCHLISTMODEL_H

#include <QAbstractListModel>

#include <string>
#include <string_view>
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
  void Flush();
  // Empties the list and forgets the pending matches.
  void Clear();

  // Rows in the list; pending matches are not counted until they are flushed.
  int Count() const { return static_cast<int>(texts_.size()); }
  const std::string& Text(int row) const { return texts_[static_cast<std::size_t>(row)]; }
  bool HasPending() const { return !pendingSorted_.empty() || !pendingUnsorted_.empty(); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The list view asks for every row's index at each layout of hundreds of
  // thousands of rows: answered without the three virtual calls of the
  // general check.
  QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  // Sorts the pending sorted matches, stably.
  void SortPending();
  // Moves the sorted block that ends the list, from row `base` on, to its
  // places among the rows before it.
  void MergeSortedTail(std::size_t base);

  std::vector<std::string> texts_;
  std::vector<std::string> pendingSorted_;
  std::vector<std::string> pendingUnsorted_;
  // Working room of the rounds, kept between them so that a search does not
  // ask for fresh memory (and fault its pages in) at every round.
  std::vector<std::string> spare_;
  std::vector<std::size_t> bounds_;
  std::vector<std::size_t> nextBounds_;
};

}  // namespace lom

#endif
