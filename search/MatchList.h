// What exporting and looking up need of the list of matches: its selection
// and the texts of its items. The main view's list provides it.
#ifndef LOM_SEARCH_MATCHLIST_H
#define LOM_SEARCH_MATCHLIST_H

#include <string>
#include <vector>

namespace lom {

class MatchList {
 public:
  virtual ~MatchList() = default;
  virtual int SelectedCount() const = 0;
  // The positions of the selected items, ascending.
  virtual std::vector<int> SelectedIndexes() const = 0;
  // The Windows-1252 display text of an item; false when there is no such item.
  virtual bool ItemText(int index, std::string& text) const = 0;
};

}  // namespace lom

#endif
