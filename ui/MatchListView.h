// MatchListView: the main window's list of matches on a RowListView, with
// the keys a desktop user expects of it. Entering the list with the
// keyboard makes an item current and selected at once, so a list of one
// match can be looked up or copied straight away; Enter looks the selection
// up, and Ctrl+C copies it. A key the owner declines goes on to the list's
// ordinary handling, except Enter: in the list it never starts a search.
#ifndef LOM_UI_MATCHLISTVIEW_H
#define LOM_UI_MATCHLISTVIEW_H

#include <functional>

#include "ui/RowListView.h"

namespace lom {

class MatchListView : public RowListView {
  Q_OBJECT

 public:
  explicit MatchListView(QWidget* parent = nullptr);

  // What the keys do; each answers whether it took the key.
  std::function<bool()> copyKey;
  std::function<bool()> enterKey;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
};

}  // namespace lom

#endif
