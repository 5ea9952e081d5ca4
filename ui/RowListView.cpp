// The row list view (see RowListView.h): rows at fixed steps, so every
// question about where a row stands is one multiplication or division.
#include "ui/RowListView.h"

#include <QAccessible>
#include <QCursor>
#include <QItemSelectionModel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <algorithm>
#include <climits>

namespace lom {

RowListView::RowListView(QWidget* parent) : QListView(parent) {
  // Uniform sizes let the base view take every row as one size. The horizontal bar stays off
  // because updateGeometries pins its range to zero and horizontalOffset returns 0.
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Offsets are pixels; the scroll bar's single step is still one row.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The scroll bar changes at every round of a growing list; filled, it is
  // redrawn alone, not with the frame, the group and the window behind it.
  verticalScrollBar()->setAutoFillBackground(true);
}

int RowListView::RowHeight() const {
  // The height is cached; event() clears it to 0 on a font or style change, so the next call
  // measures again.
  if (rowHeight_ > 0) return rowHeight_;
  // Every row holds one line of text: measured on a sample with an ascender
  // and a descender, as the item delegate measures a row.
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.features |= QStyleOptionViewItem::HasDisplay;
  option.text = QStringLiteral("Wg");
  // At least 1, so the divisions by the row height in RowsInView, indexAt, setSelection and
  // paintEvent never divide by zero.
  rowHeight_ = std::max(1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
  return rowHeight_;
}

void RowListView::SetColumnWidth(int width) {
  // A negative width counts as 0, which means one full-width column. An unchanged width returns
  // early; otherwise the line count changes, so the scroll range is worked out again.
  width = std::max(0, width);
  if (width == columnWidth_) return;
  columnWidth_ = width;
  updateGeometries();
  viewport()->update();
}

int RowListView::Columns() const {
  if (columnWidth_ <= 0) return 1;
  // For example, a 500 px viewport with 120 px columns gives 4 columns; a viewport narrower than
  // one column still gives 1.
  return std::max(1, viewport()->width() / columnWidth_);
}

int RowListView::LineCount() const {
  const int columns = Columns();
  // Rounds up, in long long so the count plus the columns cannot overflow: 10 rows in 4 columns
  // make 3 lines, the last holding 2.
  return static_cast<int>((static_cast<long long>(RowCount()) + columns - 1) / columns);
}

QRect RowListView::ItemRect(int row) const {
  const int columns = Columns();
  if (columns == 1) return {0, LineTop(row), viewport()->width(), RowHeight()};
  // Columns share out the width; the last takes what the division leaves.
  const int column = row % columns;
  const int width = viewport()->width() / columns;
  return {column * width, LineTop(row / columns), width, RowHeight()};
}

int RowListView::RowCount() const {
  const QAbstractItemModel* items = model();
  // With no model, or a model with no columns under the root, the list has no rows.
  return items && items->columnCount(rootIndex()) > 0 ? items->rowCount(rootIndex()) : 0;
}

QModelIndex RowListView::RowIndex(int row) const {
  const QAbstractItemModel* items = model();
  return items ? items->index(row, modelColumn(), rootIndex()) : QModelIndex();
}

int RowListView::LineTop(int line) const {
  // The product is taken in long long and clamped to half the int range, so callers can still add
  // a row height or a viewport height without overflowing.
  const long long top = static_cast<long long>(line) * RowHeight() - verticalOffset();
  return static_cast<int>(std::clamp<long long>(top, INT_MIN / 2, INT_MAX / 2));
}

void RowListView::RowsInView(int& first, int& last) const {
  const int height = RowHeight();
  const int columns = Columns();
  const long long firstLine = verticalOffset() / height;
  const long long lastLine = (verticalOffset() + std::max(1, viewport()->height()) - 1) / height;
  first = static_cast<int>(std::min<long long>(firstLine * columns, INT_MAX));
  last = static_cast<int>(std::min<long long>(RowCount() - 1LL, (lastLine + 1) * columns - 1));
}

QRect RowListView::visualRect(const QModelIndex& index) const {
  // Indexes under another parent, in another column or past the end get an invalid rect; scrollTo
  // tests for that.
  if (!index.isValid() || index.parent() != rootIndex() || index.column() != modelColumn() ||
      index.row() >= RowCount()) {
    return {};
  }
  return ItemRect(index.row());
}

QModelIndex RowListView::indexAt(const QPoint& point) const {
  if (point.x() < 0 || point.x() >= viewport()->width()) return {};
  const long long y = static_cast<long long>(point.y()) + verticalOffset();
  if (y < 0) return {};
  const int columns = Columns();
  // When the width does not divide evenly, the strip left at the right gives column == columns.
  // For example, 502 px with 4 columns of 125 px puts x = 500 in column 4, which the next line
  // rejects.
  const int column = columns == 1 ? 0 : point.x() / (viewport()->width() / columns);
  if (column >= columns) return {};
  // Points past the short last line give a row beyond the count, so they get no index.
  const long long row = y / RowHeight() * columns + column;
  return row < RowCount() ? RowIndex(static_cast<int>(row)) : QModelIndex();
}

void RowListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!visualRect(index).isValid()) return;
  // The range is brought up to date first; otherwise a row just inserted could lie beyond the
  // bar's old maximum, and setValue would stop short of it.
  updateGeometries();
  const int height = RowHeight();
  const int view = viewport()->height();
  const long long top = static_cast<long long>(index.row() / Columns()) * height;
  long long value = verticalScrollBar()->value();
  switch (hint) {
    case EnsureVisible:
      if (top < value || height > view) {
        value = top;
      } else if (top + height > value + view) {
        value = top + height - view;
      }
      break;
    case PositionAtTop: value = top; break;
    case PositionAtBottom: value = top + height - view; break;
    case PositionAtCenter: value = top - (view - height) / 2; break;
  }
  // Negative values, such as PositionAtBottom near the top, become 0; the scroll bar also keeps
  // the value within its own range.
  verticalScrollBar()->setValue(static_cast<int>(std::clamp<long long>(value, 0, INT_MAX)));
}

// What QListView does here walks every row; the base item view only places
// the scroll bars and repaints.
void RowListView::doItemsLayout() { QAbstractItemView::doItemsLayout(); }

void RowListView::reset() {
  QListView::reset();
  // After a reset the row count may be anything, so the range is worked out again.
  updateGeometries();
}

// Rows out of range get -1; every other row gets the one shared height.
int RowListView::sizeHintForRow(int row) const { return row >= 0 && row < RowCount() ? RowHeight() : -1; }

bool RowListView::event(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) rowHeight_ = 0;
  return QListView::event(event);
}

// Only dy ever moves anything, since the horizontal range is 0; the viewport's pixels are moved
// rather than the whole view repainted.
void RowListView::scrollContentsBy(int dx, int dy) { viewport()->scroll(isRightToLeft() ? -dx : dx, dy); }

void RowListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  // The call goes straight to QAbstractItemView, so none of QListView's item layout runs for a
  // change of data.
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void RowListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsInserted(parent, start, end);
  // Rows inserted under another parent are not in this list and change nothing here.
  if (parent != rootIndex()) return;
  updateGeometries();
  viewport()->update();
}

void RowListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
  // The delayed layout reaches doItemsLayout above, which places the scroll bars again once the
  // rows are gone.
  scheduleDelayedItemsLayout();
}

void RowListView::resizeEvent(QResizeEvent* event) { QAbstractItemView::resizeEvent(event); }

int RowListView::horizontalOffset() const { return 0; }

int RowListView::verticalOffset() const { return verticalScrollBar()->value(); }

void RowListView::updateGeometries() {
  const long long content = static_cast<long long>(LineCount()) * RowHeight();
  const int view = viewport()->height();
  QScrollBar* bar = verticalScrollBar();
  bar->setSingleStep(RowHeight());
  bar->setPageStep(std::max(1, view));
  bar->setRange(0, static_cast<int>(std::clamp<long long>(content - view, 0, INT_MAX)));
  horizontalScrollBar()->setRange(0, 0);
  QAbstractItemView::updateGeometries();
}

QModelIndex RowListView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
  const int count = RowCount();
  if (count == 0) return {};
  const QModelIndex current = currentIndex();
  if (!current.isValid()) return RowIndex(0);
  const int columns = Columns();
  // A page is one line fewer than the view holds, times the columns. For example, 400 px with rows
  // 20 px high and 3 columns gives 19 lines, or 57 rows.
  const int page = std::max(1, viewport()->height() / RowHeight() - 1) * columns;
  int row = current.row();
  switch (cursorAction) {
    case MoveUp: row -= columns; break;
    case MovePrevious: --row; break;
    case MoveDown:
      // From the short last line's neighbourhood Down goes to the last item.
      row = std::min(row + columns, count - 1);
      break;
    case MoveNext: ++row; break;
    case MovePageUp: row -= page; break;
    case MovePageDown: row += page; break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = count - 1; break;
    case MoveLeft:
      // With one column, Left and Right leave the current row where it is.
      if (columns > 1) --row;
      break;
    case MoveRight:
      if (columns > 1) ++row;
      break;
  }
  // Up from the first line stays where it is rather than jumping to the top.
  if (row < 0 && cursorAction == MoveUp) row = current.row();
  // The clamp keeps Page Up near the top on row 0 and Next at the end on the last row.
  return RowIndex(std::clamp(row, 0, count - 1));
}

// The rows the rectangle (in viewport coordinates) touches; a click selects
// the row under it.
void RowListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  QItemSelectionModel* selection = selectionModel();
  if (!selection) return;
  const QRect area = rect.normalized();
  const int height = RowHeight();
  const int columns = Columns();
  const long long top = static_cast<long long>(area.top()) + verticalOffset();
  const long long bottom = static_cast<long long>(area.bottom()) + verticalOffset();
  // Lines are counted in content coordinates. A rectangle wholly above the content gets lastLine
  // -1, so it selects nothing.
  const long long firstLine = std::max(0LL, top / height);
  const long long lastLine = std::min<long long>(LineCount() - 1, bottom < 0 ? -1 : bottom / height);
  QItemSelection rows;
  if (columns == 1) {
    if (firstLine <= lastLine && bottom >= 0) {
      rows.select(RowIndex(static_cast<int>(firstLine)), RowIndex(static_cast<int>(lastLine)));
    }
  } else if (firstLine <= lastLine && bottom >= 0) {
    // Items are picked by the columns the rectangle spans, line by line.
    const int width = std::max(1, viewport()->width() / columns);
    // A rectangle reaching into the leftover strip at the right counts as touching the last
    // column.
    const int left = std::clamp(area.left() / width, 0, columns - 1);
    const int right = std::clamp(area.right() / width, 0, columns - 1);
    for (long long line = firstLine; line <= lastLine; ++line) {
      const long long first = line * columns + left;
      // On the short last line the range is cut at the last row.
      const long long last = std::min<long long>(line * columns + right, RowCount() - 1);
      if (first <= last) rows.select(RowIndex(static_cast<int>(first)), RowIndex(static_cast<int>(last)));
    }
  }
  selection->select(rows, command);
}

// Only the part of each range that is in view: a selection of every row of
// a long list costs no more than one of a few.
QRegion RowListView::visualRegionForSelection(const QItemSelection& selection) const {
  int first = 0;
  int last = 0;
  RowsInView(first, last);
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid() || range.parent() != rootIndex()) continue;
    const int top = std::max(range.top(), first);
    const int bottom = std::min(range.bottom(), last);
    if (top > bottom) continue;
    const int columns = Columns();
    // Whole lines: a range may start and end anywhere in a line.
    region +=
        QRect(0, LineTop(top / columns), viewport()->width(), (bottom / columns - top / columns + 1) * RowHeight());
  }
  return region;
}

QModelIndexList RowListView::selectedIndexes() const {
  const QItemSelectionModel* selection = selectionModel();
  return selection ? selection->selectedIndexes() : QModelIndexList();
}

bool RowListView::isIndexHidden(const QModelIndex&) const { return false; }

// One pass over the selection's ranges for all the rows in view, where
// asking about each row would pass over them once a row.
std::vector<char> RowListView::SelectedAmong(int first, int last) const {
  // One entry for each row from first to last. An empty span, no selection model or no selection
  // returns all zeros at once.
  std::vector<char> selected(static_cast<std::size_t>(std::max(0, last - first + 1)), 0);
  const QItemSelectionModel* selection = selectionModel();
  if (selected.empty() || !selection || !selection->hasSelection()) return selected;
  for (const QItemSelectionRange& range : selection->selection()) {
    // Ranges under another parent, or ranges that leave out the view's column, mark nothing.
    if (!range.isValid() || range.parent() != rootIndex() || range.left() > modelColumn() ||
        range.right() < modelColumn()) {
      continue;
    }
    for (int row = std::max(range.top(), first); row <= std::min(range.bottom(), last); ++row) {
      selected[static_cast<std::size_t>(row - first)] = 1;
    }
  }
  return selected;
}

void RowListView::paintEvent(QPaintEvent* event) {
  QAbstractItemModel* items = model();
  if (!items) return;
  int first = 0;
  int last = 0;
  RowsInView(first, last);
  const int height = RowHeight();
  const int columns = Columns();
  const QRect area = event->rect();
  // The rows are narrowed further to the lines the event's rectangle covers, so a small repaint
  // paints only the rows it touches.
  first = std::max(first, static_cast<int>((static_cast<long long>(area.top()) + verticalOffset()) / height * columns));
  last = std::min(
      last, static_cast<int>(((static_cast<long long>(area.bottom()) + verticalOffset()) / height + 1) * columns - 1));
  if (first > last) return;

  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // The one option is reused for every row, so its base state is kept here and restored for each
  // row.
  const QStyle::State state = option.state;
  const bool enabled = (state & QStyle::State_Enabled) != 0;
  const QModelIndex current = currentIndex();
  const bool focus = (hasFocus() || viewport()->hasFocus()) && current.isValid();
  // The row under the mouse is looked up once, from the cursor, rather than once a row.
  const QModelIndex hover =
      viewport()->underMouse() ? indexAt(viewport()->mapFromGlobal(QCursor::pos())) : QModelIndex();
  const std::vector<char> selected = SelectedAmong(first, last);

  QPainter painter(viewport());
  for (int row = first; row <= last; ++row) {
    const QModelIndex index = RowIndex(row);
    option.rect = ItemRect(row);
    option.state = state;
    if (selected[static_cast<std::size_t>(row - first)]) option.state |= QStyle::State_Selected;
    if (enabled) {
      // In an enabled view, an item the model marks disabled is drawn with the disabled state and
      // colour group.
      const bool itemEnabled = (items->flags(index) & Qt::ItemIsEnabled) != 0;
      if (!itemEnabled) option.state &= ~QStyle::State_Enabled;
      option.palette.setCurrentColorGroup(itemEnabled ? QPalette::Normal : QPalette::Disabled);
    }
    if (focus && current == index) option.state |= QStyle::State_HasFocus;
    if (index == hover) {
      option.state |= QStyle::State_MouseOver;
    } else {
      option.state &= ~QStyle::State_MouseOver;
    }
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
}

void RowListView::NotifyAccessibility(int row, int kind) const {
#if QT_CONFIG(accessibility)
  if (!QAccessible::isActive() || row < 0) return;
  // QAccessibleEvent takes a non-const object; the event's child is the row number.
  QAccessibleEvent event(const_cast<RowListView*>(this), static_cast<QAccessible::Event>(kind));
  event.setChild(row);
  QAccessible::updateAccessibility(&event);
#else
  Q_UNUSED(row);
  Q_UNUSED(kind);
#endif
}

// QListView tells the accessibility tools of the first row selected and
// deselected, listing every selected row to find it.
void RowListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  // Only the first row of the first range is reported, so the cost does not grow with the size of
  // the selection.
  if (!selected.isEmpty()) NotifyAccessibility(selected.front().top(), QAccessible::SelectionAdd);
  if (!deselected.isEmpty()) NotifyAccessibility(deselected.front().top(), QAccessible::SelectionRemove);
  QAbstractItemView::selectionChanged(selected, deselected);
}

void RowListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  if (current.isValid()) NotifyAccessibility(current.row(), QAccessible::Focus);
  QAbstractItemView::currentChanged(current, previous);
}

QSize RowListView::viewportSizeHint() const {
  const long long content = static_cast<long long>(LineCount()) * RowHeight();
  // The height is capped at half the int range, like the line tops.
  return {viewport()->width(), static_cast<int>(std::min<long long>(content, INT_MAX / 2))};
}

}  // namespace lom
