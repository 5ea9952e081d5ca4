// TerminalText: names and paths as lom-find prints them. A file name may hold
// any byte but '/' and NUL, and a terminal obeys the control characters it
// is sent: an ESC sequence in the name of a dictionary in the user's folder,
// printed as it is, could retitle the window, move the cursor or rewrite
// what the screen shows. So every control character (C0, DEL and the C1
// range), every byte that is not part of valid UTF-8, and the backslash that
// would make the escapes ambiguous, print as escapes; the rest of the UTF-8
// text prints as it is.
#ifndef LOM_TOOLS_FIND_TERMINALTEXT_H
#define LOM_TOOLS_FIND_TERMINALTEXT_H

#include <string>
#include <string_view>

namespace lom {

// `text` with \t, \n, \r, \\ and \xNN (one for each byte) in place of what
// a terminal would obey or cannot show.
std::string EscapeForTerminal(std::string_view text);

}  // namespace lom

#endif
