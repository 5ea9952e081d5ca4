// The main window's list of matches as a Qt item model over a
// MatchCollection: the words of a search, their texts spelt only when a view
// asks for a row.
//
// Matches reach the model in batches from the search's threads, and are first
// only recorded (Add); the window brings them into the list in rounds
// (Flush). Unsorted ones go to the end; sorted ones go to the end, then move
// to their places in one merge, and the views hear of both steps: the rows a
// view or its selection holds on to follow their words, so the user can
// select, copy or print while matches still arrive.
#ifndef LOM_UI_MATCHLISTMODEL_H
#define LOM_UI_MATCHLISTMODEL_H

#include <QAbstractListModel>
#include <QItemSelection>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/MatchCollection.h"

namespace lom {

class MatchListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit MatchListModel(QObject* parent = nullptr);

  // Records matches (words of the store the list was last cleared for) for
  // the next Flush: at their places in alphabetical order when `sorted`,
  // else at the end.
  void Add(const WordId* ids, std::size_t count, bool sorted);
  // Brings the recorded matches into the list; nothing happens when none
  // wait. Placing sorted ones costs a rearrangement of the list, over which
  // QItemSelectionModel saves and restores each selected row: one to two
  // microseconds a selected row.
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
  // Empties the list and forgets the recorded matches; those to come are
  // words of `store`.
  void Clear(std::shared_ptr<const WordStore> store);

  // Answers of several words are texts, not words of the store: after
  // ClearForTexts the list holds texts (Windows-1252) recorded by AddTexts,
  // until the next Clear. They are few (a phrase search gives them a
  // thousand at a time), so a round simply sorts the whole list when
  // `sorted`, rows the views hold on to following their texts.
  void ClearForTexts();
  void AddTexts(const std::vector<std::string>& texts, bool sorted);
  bool HoldsTexts() const { return holdsTexts_; }

  // Rows in the list; recorded matches are not counted until they are flushed.
  int Count() const { return holdsTexts_ ? static_cast<int>(texts_.size()) : static_cast<int>(matches_.Count()); }
  std::string Text(int row) const { return std::string(TextView(row)); }
  // Valid until the next call.
  std::string_view TextView(int row) const;
  bool HasPending() const { return holdsTexts_ ? !pendingTexts_.empty() : matches_.HasPending(); }

  // What a row's tool tip says, from its text (Windows-1252), such as why a
  // match of the search by meaning relates to it; null, or an empty answer,
  // for no tip.
  void SetToolTips(std::function<QString(std::string_view text)> tipOf);

  // Where the row that stood at `row` before the last Flush stands now; rows
  // listed after that Flush began have no earlier place.
  int RowAfterFlush(int row) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The views ask for rows' indexes often: answered without the three
  // virtual calls of the general check.
  QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  // Brings the recorded matches in; Qt's views and selection models follow.
  void FlushRows();
  // The rows of `ranges` (first and last row, before the last Flush) where
  // that Flush put them.
  QItemSelection Carried(const std::vector<std::pair<int, int>>& ranges) const;

  // Brings the recorded texts in.
  void FlushTexts();

  MatchCollection matches_;
  mutable WordText text_;
  bool holdsTexts_ = false;
  bool textsSorted_ = false;
  std::vector<std::string> texts_;
  std::vector<std::string> pendingTexts_;
  std::function<QString(std::string_view)> tipOf_;
};

}  // namespace lom

#endif
