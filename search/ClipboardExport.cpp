/*
 * Joins the selected matches' texts, each ended by a line feed, and hands them to the clipboard
 * only when something is selected.
 */
#include "search/ClipboardExport.h"

namespace lom {

std::string SelectedMatchesText(const MatchList& list) {
  std::string text;
  std::string item;
  for (int index : list.SelectedIndexes()) {
    if (!list.ItemText(index, item)) continue;
    text += item;
    text += '\n';
  }
  return text;
}

bool CopyMatches(const MatchList& list, Clipboard& clipboard, const OwnerWindow* owner) {
  if (list.SelectedCount() <= 0) return false;
  return clipboard.SetText(owner, SelectedMatchesText(list));
}

}  // namespace lom
