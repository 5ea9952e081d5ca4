// lom.ini on the disk: reading its bytes safely and replacing it atomically.
//
// Reading opens nothing but a regular file, and never blocks: a pipe, a
// device or a directory in the settings file's place reads as no settings at all.
// A file larger than kSettingsSizeLimit is read up to that size only (up to
// the end of the last whole line in it), so that a runaway file costs neither
// time nor memory.
//
// Writing replaces the file atomically (files/AtomicFile.h), so a failed
// write leaves the old file whole. A file that is not to be written
// (read-only, too large to be read whole, not a regular file) is left alone,
// and the write says why.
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
  Busy,      // another program held the file's update lock all the while (files/FileUpdateLock.h)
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

// Replaces the file with `bytes`, flushed to the disk, as WriteFileAtomically
// does: links, permission bits and owners stay, and a read-only file is left
// alone. Only a regular file, or none, is written; anything else is NotAFile.
// The caller holds the file's update lock when it read the bytes it changes.
SettingsWriteResult WriteSettingsBytes(const std::string& path, std::string_view bytes);

}  // namespace lom

#endif
