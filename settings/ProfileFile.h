// lom.ini, the profile file that holds every setting: an INI file of
// bracketed section names, each followed by `key=value` lines. It is read the
// way the Windows private-profile functions read such a file, and rewritten so
// that they read it back, because the same file has always been written by
// hand and by other programs as well as by this one.
//
// Reading: names match without regard to ASCII letter case; blanks (spaces,
// tabs) around names and values are trimmed; a value enclosed in a pair of
// matching quotes loses them; the first of duplicate keys, and the first of
// duplicate sections, are the ones that count. Writing changes one line, or
// adds one or two, and keeps every other byte: comments, unknown lines, the
// line ending and a UTF-8 byte order mark. Values are bytes and are never
// converted. The file is replaced atomically, so a failed write leaves the old
// one whole.
#ifndef LOM_SETTINGS_PROFILEFILE_H
#define LOM_SETTINGS_PROFILEFILE_H

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lom {

// The leading decimal integer of a text: blanks skipped, an optional sign,
// then digits up to the first non-digit, clamped to the int range; 0 when
// there are no digits. Integer settings and the numbers of a font line read
// this way.
int ParseLeadingInt(std::string_view text);

// A profile file in memory, line by line.
class ProfileFile {
 public:
  // An empty file, which is also what a missing file reads as.
  ProfileFile() = default;
  // The file with these bytes.
  explicit ProfileFile(std::string_view bytes);

  // The value of the key in the first section of that name, trimmed and
  // unquoted; nothing when the key is absent or a name is not valid.
  std::optional<std::string> FindValue(std::string_view section, std::string_view key) const;

  // Sets the key: replaces the value of the first matching key in place, adds
  // the key after the section's last key, or adds the section at the end.
  // False, with nothing changed, when a name is refused (empty, or holding
  // `[`, `]`, `=`, CR or LF; a key may not start with `;` or `#` either).
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);

  // The whole file as it is to be written.
  std::string Bytes() const;

 private:
  struct Line {
    std::string text;
    std::string ending;  // "\n", "\r\n", or empty on a last line without one
  };

  std::optional<std::size_t> FindSection(std::string_view section) const;
  void InsertLine(std::size_t at, std::string text);

  std::vector<Line> lines_;
  bool byteOrderMark_ = false;
  std::string lineEnding_ = "\n";
};

enum class ProfileRead {
  Read,     // the bytes are the file's
  Missing,  // there is no file: it reads as empty
  Failed,   // the file exists but cannot be read
};

// Reads the whole file as bytes; `bytes` is empty unless the result is Read.
ProfileRead ReadProfileBytes(const std::string& path, std::string& bytes);

// Replaces the file with `bytes`: writes a temporary file in the same
// directory, flushes it to the disk and renames it over the old file, whose
// permission bits it keeps. False when any step fails, which leaves the old
// file as it was.
bool WriteProfileBytes(const std::string& path, std::string_view bytes);

}  // namespace lom

#endif
