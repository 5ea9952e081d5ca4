#include "ui/MatchListView.h"

#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

namespace lom {

MatchListView::MatchListView(QWidget* parent) : RowListView(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void MatchListView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (event->matches(QKeySequence::Copy)) {
    // Declined, the key does nothing: the view's own copy of the current
    // item would change the clipboard with nothing selected.
    if (!copyKey || !copyKey()) event->ignore();
    return;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (enterKey) enterKey();
    return;
  }
  RowListView::keyPressEvent(event);
}

// Qt's item views make the first item current without selecting it, and the
// first Down then moves past it: a list of one match could be selected only
// with Space. A click selects what it hits on its own.
void MatchListView::focusInEvent(QFocusEvent* event) {
  RowListView::focusInEvent(event);
  if (event->reason() == Qt::MouseFocusReason || !model() || model()->rowCount(rootIndex()) == 0) return;
  QItemSelectionModel* selection = selectionModel();
  if (!selection || selection->hasSelection()) return;
  QModelIndex current = currentIndex();
  if (!current.isValid()) current = model()->index(0, modelColumn(), rootIndex());
  selection->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect);
}

}  // namespace lom
