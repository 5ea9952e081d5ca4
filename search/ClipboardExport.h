// Copying the selected matches to the clipboard: each selected match in the
// order of the list on a line of its own, ended by a line feed, the last one
// too. Pasted into a terminal or an editor, a carriage return would show as
// ^M at the end of every line.
#ifndef LOM_SEARCH_CLIPBOARDEXPORT_H
#define LOM_SEARCH_CLIPBOARDEXPORT_H

#include <string>

#include "search/MatchList.h"
#include "services/DesktopServices.h"

namespace lom {

// The clipboard text of the selected matches; an item whose text cannot be
// read adds nothing.
std::string SelectedMatchesText(const MatchList& list);

// Puts the selected matches on the clipboard. With nothing selected the
// clipboard keeps what it had. False when nothing was copied.
bool CopyMatches(const MatchList& list, Clipboard& clipboard, const OwnerWindow* owner);

}  // namespace lom

#endif
