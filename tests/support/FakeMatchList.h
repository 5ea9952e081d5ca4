// A list of matches for the export tests: items, a selection, and items that
// cannot be read.
#ifndef LOM_TESTS_SUPPORT_FAKEMATCHLIST_H
#define LOM_TESTS_SUPPORT_FAKEMATCHLIST_H

#include <set>
#include <string>
#include <vector>

#include "search/MatchList.h"

namespace lom::test {

class FakeMatchList : public MatchList {
 public:
  explicit FakeMatchList(std::vector<std::string> texts) : items(std::move(texts)) {}
  int SelectedCount() const override { return static_cast<int>(selected.size()); }
  std::vector<int> SelectedIndexes() const override { return {selected.begin(), selected.end()}; }
  bool ItemText(int index, std::string& text) const override {
    if (index < 0 || index >= static_cast<int>(items.size()) || unreadable.count(index)) return false;
    text = items[index];
    return true;
  }
  void SelectAll() {
    for (int i = 0; i < static_cast<int>(items.size()); ++i) selected.insert(i);
  }

  std::vector<std::string> items;
  std::set<int> selected;
  std::set<int> unreadable;
};

// "word000", "word001", ...: words that sort and print in their numbered order.
inline std::vector<std::string> NumberedWords(int count) {
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    std::string number = std::to_string(i);
    words.push_back("word" + std::string(3 - std::min<std::size_t>(3, number.size()), '0') + number);
  }
  return words;
}

}  // namespace lom::test

#endif
