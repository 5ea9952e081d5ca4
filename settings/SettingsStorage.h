// lom.ini on the disk: reading its bytes safely and replacing it atomically.
//
// Reading opens nothing but a regular file, and never blocks: a pipe, a
// device or a directory in the settings file's place reads as no settings at all.
// A file larger than kSettingsSizeLimit is read up to that size only (up to
// the end of the last whole line in it), so that a runaway file costs neither
// time nor memory.
//
// Writing replaces the file through a temporary file in the same folder,
// flushed to the disk and renamed over the old one, so a failed write leaves
// the old file whole. A file that is not to be written (read-only, too large
// to be read whole, not a regular file) is left alone, and the write says why.
#ifndef LOM_SETTINGS_SETTINGSSTORAGE_H
#define LOM_SETTINGS_SETTINGSSTORAGE_H

#include <cstddef>
#include <string>
#include <string_view>

namespace lom {

// The most of a settings file that is ever read.
inline constexpr std::size_t kSettingsSizeLimit = std::size_t{1} << 20;

enum class SettingsRead {
  Read,      // the bytes are the whole file
  Missing,   // there is no file: it reads as empty
  NotAFile,  // a directory, a pipe, a device...: never opened, reads as empty
  TooLarge,  // the bytes are the file's first kSettingsSizeLimit bytes, up to a line's end
  Failed,    // the file exists but cannot be read: it reads as empty
};

struct SettingsBytes {
  SettingsRead status = SettingsRead::Missing;
  std::string bytes;  // what is read; empty unless the status is Read or TooLarge
  int error = 0;      // the system's error number of a Failed read
};

SettingsBytes ReadSettingsBytes(const std::string& path);

// What a read leaves the user to know: empty when the settings read are all
// the file holds (or there is no file), otherwise one line that names the
// file and says what happened to its settings.
std::string SettingsReadWarning(const std::string& path, const SettingsBytes& read);

enum class SettingsWriteError {
  None,
  BadName,   // a section or key name that cannot be written
  NotAFile,  // the path is a directory, a pipe...
  TooLarge,  // the file is larger than kSettingsSizeLimit: rewriting it would lose its end
  ReadOnly,  // the file's own permission refuses writes
  System,    // the system refused a step: `systemError` says why
};

struct SettingsWriteResult {
  SettingsWriteError error = SettingsWriteError::None;
  int systemError = 0;
  bool Ok() const { return error == SettingsWriteError::None; }
};

// Why a write failed, as the end of a sentence: "the file is read-only",
// "No space left on device". Empty for a write that did not fail.
std::string DescribeWriteFailure(const SettingsWriteResult& result);

// Replaces the file with `bytes`, keeping its permission bits (and a symbolic
// link stays a link: its target is replaced). Temporary files that an earlier
// write left behind, because its process died before the rename, are removed
// first. A file whose permission bits give no one the right to write it is
// left alone, whoever runs the program.
SettingsWriteResult WriteSettingsBytes(const std::string& path, std::string_view bytes);

// Whether the file or folder at `path` may be written: the system allows it
// and its permission bits give someone the right to (which root's rights
// alone do not make so).
bool IsWritablePath(const std::string& path);

}  // namespace lom

#endif
