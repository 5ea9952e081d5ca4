// The lexical rules of lom.ini, shared by the reader (SettingsReader.h) and
// the writer (SettingsFile.h) so that both see the same lines, sections, keys
// and values in a file:
//
// - a UTF-8 byte order mark at the start is not part of the first line;
// - lines end at LF; a CR just before the LF belongs to the line ending, any
//   other CR to the line's text; the last line may have no ending;
// - blanks (spaces, tabs) around names and values are trimmed;
// - a line that starts with `;` or `#` is a comment; `[name]` starts a
//   section (text after the `]` is ignored); `key=value` sets a key of the
//   section above it; every other line is only ever copied;
// - names match without regard to ASCII letter case;
// - a value enclosed in a pair of matching quotes loses them, and a NUL ends
//   a name or a value.
#ifndef LOM_SETTINGS_SETTINGSSYNTAX_H
#define LOM_SETTINGS_SETTINGSSYNTAX_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lom {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// One line of the file: its text and its ending ("\n", "\r\n", or empty on a
// last line without one), as views into the file's bytes.
struct SettingsLine {
  std::size_t start = 0;  // of the text, in the bytes after any byte order mark
  std::string_view text;
  std::string_view ending;
};

// The lines of a file's bytes (taken after any byte order mark), one at a
// time: `while (lines.Next(line))`.
class SettingsLines {
 public:
  explicit SettingsLines(std::string_view body) : body_(body) {}
  bool Next(SettingsLine& line);

 private:
  std::string_view body_;
  std::size_t at_ = 0;
};

// The bytes without a leading byte order mark.
std::string_view SettingsBody(std::string_view bytes);

// What one line is.
struct LineParts {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string_view name;
  std::string_view value;  // of a key, trimmed but still quoted
};
LineParts SplitLine(std::string_view text);

bool SameName(std::string_view a, std::string_view b);
// A name as a caller asks for it, cut at a NUL and trimmed as the file's names
// are; nothing when it could not be written without changing the file's
// structure or reading back as something else (empty, or holding `[`, `]`,
// `=`, CR or LF; a key may not start with `;` or `#` either).
std::optional<std::string_view> CleanName(std::string_view name, bool isKey);
// A key's value as read: without enclosing quotes, cut at a NUL.
std::string_view ValueText(std::string_view quoted);
// The text to write after `key=` so that the value reads back unchanged;
// line breaks, which would end the line, become spaces.
std::string StoredValue(std::string_view value);
bool IsBlankLine(std::string_view text);

// The leading decimal integer of a text: blanks skipped, an optional sign,
// then digits up to the first non-digit, clamped to the int range; 0 when
// there are no digits. Integer settings and the numbers of a font line read
// this way.
int ParseLeadingInt(std::string_view text);

}  // namespace lom

#endif
