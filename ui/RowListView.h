// RowListView: a list view whose rows are all one line of text high, one
// under another, as wide as the view; or, given a column width, in as many
// columns as the view's width holds, filled line by line from the left as
// a flowing icon view fills them, so a large window shows a large list at
// once. Up and Down then move by a line, Left and Right by an item. Knowing that, it places, paints,
// hit-tests and scrolls in time that depends only on the rows in view, never
// on the length of the list; a list of several hundred thousand rows that
// grows and rearranges many times a second stays as quick as a short one.
//
// It is a QListView, so the desktop's accessibility tools and everything
// written for list views treat it as one, but it replaces every part of
// QListView that lays items out: QListView walks every row at each layout,
// asking the model for each one's index. A word longer than the view is
// elided, as in a list of uniform items; there is no horizontal scrolling.
#ifndef LOM_UI_ROWLISTVIEW_H
#define LOM_UI_ROWLISTVIEW_H

#include <QListView>
#include <vector>

namespace lom {

class RowListView : public QListView {
  Q_OBJECT

 public:
  explicit RowListView(QWidget* parent = nullptr);

  // The height of every row, in the view's font and style.
  int RowHeight() const;
  // The width of a column; 0 (the start) keeps one column as wide as the view.
  void SetColumnWidth(int width);
  // How many items stand side by side at the view's present width.
  int Columns() const;

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void doItemsLayout() override;
  void reset() override;
  int sizeHintForRow(int row) const override;

 protected:
  bool event(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  QModelIndexList selectedIndexes() const override;
  void updateGeometries() override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  QSize viewportSizeHint() const override;

 private:
  int RowCount() const;
  // Lines of items: as many as the rows in one column.
  int LineCount() const;
  // Where item `row` stands, in viewport coordinates.
  QRect ItemRect(int row) const;
  QModelIndex RowIndex(int row) const;
  // The rows [first, last] that the viewport shows, or first > last for none.
  void RowsInView(int& first, int& last) const;
  // The top of a line in viewport coordinates; far off lines stop at the int range.
  int LineTop(int line) const;
  // Which of the rows [first, last] are selected, one entry a row.
  std::vector<char> SelectedAmong(int first, int last) const;
  void NotifyAccessibility(int row, int kind) const;

  mutable int rowHeight_ = 0;  // 0: to be measured
  int columnWidth_ = 0;
};

}  // namespace lom

#endif
