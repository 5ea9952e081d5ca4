// The profile file format: splitting lom.ini into lines, finding a key,
// changing one line, and replacing the file on the disk atomically.
#include "settings/ProfileFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace lom {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Callers hand over C strings in spirit: a NUL ends a name or a value.
std::string_view CutAtNul(std::string_view text) { return text.substr(0, text.find('\0')); }

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsEnclosedInQuotes(std::string_view text) {
  return text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front();
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// What one line of the file is. Lines that are neither a section header nor
// a key (comments, blank lines, lines without `=`, a `[` without `]`) are
// only ever copied.
struct LineParts {
  enum Kind { kOther, kSection, kKey } kind = kOther;
  std::string_view name;
  std::string_view value;  // of a key, trimmed but still quoted
};

LineParts SplitLine(std::string_view text) {
  text = TrimBlanks(text);
  if (text.empty() || text.front() == ';' || text.front() == '#') return {};
  if (text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return {};
    return {LineParts::kSection, TrimBlanks(text.substr(1, close - 1)), {}};
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {};
  return {LineParts::kKey, TrimBlanks(text.substr(0, equals)), TrimBlanks(text.substr(equals + 1))};
}

// A requested name, trimmed as the file's names are; nothing when it could
// not be written without changing the file's structure or reading back as
// something else.
std::optional<std::string_view> CleanName(std::string_view name, bool isKey) {
  name = TrimBlanks(CutAtNul(name));
  if (name.empty() || name.find_first_of("[]=\r\n") != std::string_view::npos) return std::nullopt;
  if (isKey && (name.front() == ';' || name.front() == '#')) return std::nullopt;
  return name;
}

// The text to write after `key=` so that the value reads back unchanged;
// line breaks, which would end the line, become spaces.
std::string StoredValue(std::string_view value) {
  std::string stored(CutAtNul(value));
  for (char& c : stored) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  const bool trimmed = !stored.empty() && (IsBlank(stored.front()) || IsBlank(stored.back()));
  if (trimmed || IsEnclosedInQuotes(stored)) return '"' + stored + '"';
  return stored;
}

bool IsBlankLine(std::string_view text) { return TrimBlanks(text).empty(); }

}  // namespace

int ParseLeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a negative number, whose range reaches INT_MIN, and
  // stopped from growing once it is beyond the range either way.
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value > -(static_cast<long long>(INT_MAX) + 2)) value = value * 10 - (text[i] - '0');
  }
  if (!negative) value = -value;
  if (value < INT_MIN) return INT_MIN;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

ProfileFile::ProfileFile(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    byteOrderMark_ = true;
    bytes.remove_prefix(kByteOrderMark.size());
  }
  while (!bytes.empty()) {
    const std::size_t newline = bytes.find('\n');
    if (newline == std::string_view::npos) {
      lines_.push_back({std::string(bytes), {}});
      break;
    }
    const bool crlf = newline > 0 && bytes[newline - 1] == '\r';
    const std::size_t length = crlf ? newline - 1 : newline;
    lines_.push_back({std::string(bytes.substr(0, length)), crlf ? "\r\n" : "\n"});
    bytes.remove_prefix(newline + 1);
  }
  // The file's own line ending is that of its first line.
  if (!lines_.empty() && !lines_.front().ending.empty()) lineEnding_ = lines_.front().ending;
}

std::optional<std::size_t> ProfileFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const LineParts parts = SplitLine(lines_[i].text);
    if (parts.kind == LineParts::kSection && SameName(parts.name, section)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> ProfileFile::FindValue(std::string_view section, std::string_view key) const {
  const std::optional<std::string_view> sectionName = CleanName(section, false);
  const std::optional<std::string_view> keyName = CleanName(key, true);
  if (!sectionName || !keyName) return std::nullopt;
  const std::optional<std::size_t> start = FindSection(*sectionName);
  if (!start) return std::nullopt;
  for (std::size_t i = *start + 1; i < lines_.size(); ++i) {
    const LineParts parts = SplitLine(lines_[i].text);
    if (parts.kind == LineParts::kSection) break;
    if (parts.kind != LineParts::kKey || !SameName(parts.name, *keyName)) continue;
    std::string_view value = parts.value;
    if (IsEnclosedInQuotes(value)) value = value.substr(1, value.size() - 2);
    return std::string(CutAtNul(value));
  }
  return std::nullopt;
}

bool ProfileFile::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::optional<std::string_view> sectionName = CleanName(section, false);
  const std::optional<std::string_view> keyName = CleanName(key, true);
  if (!sectionName || !keyName) return false;
  const std::string stored = StoredValue(value);

  const std::optional<std::size_t> start = FindSection(*sectionName);
  if (!start) {
    if (!lines_.empty() && !IsBlankLine(lines_.back().text)) InsertLine(lines_.size(), {});
    InsertLine(lines_.size(), '[' + std::string(*sectionName) + ']');
    InsertLine(lines_.size(), std::string(*keyName) + '=' + stored);
    return true;
  }
  std::size_t lastKey = *start;
  for (std::size_t i = *start + 1; i < lines_.size(); ++i) {
    const LineParts parts = SplitLine(lines_[i].text);
    if (parts.kind == LineParts::kSection) break;
    if (parts.kind != LineParts::kKey) continue;
    if (SameName(parts.name, *keyName)) {
      // The key keeps the spelling it has in the file; only its line changes.
      lines_[i].text = std::string(parts.name) + '=' + stored;
      return true;
    }
    lastKey = i;
  }
  InsertLine(lastKey + 1, std::string(*keyName) + '=' + stored);
  return true;
}

void ProfileFile::InsertLine(std::size_t at, std::string text) {
  // A last line without a line ending gets one before anything follows it.
  // If it ends in a bare CR, a LF alone would join that CR into a CR LF and
  // take it out of the line's value: it gets a CR LF of its own instead.
  if (at > 0 && lines_[at - 1].ending.empty()) {
    Line& last = lines_[at - 1];
    last.ending = !last.text.empty() && last.text.back() == '\r' ? "\r\n" : lineEnding_;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), lineEnding_});
}

std::string ProfileFile::Bytes() const {
  std::string bytes;
  if (byteOrderMark_) bytes += kByteOrderMark;
  for (const Line& line : lines_) {
    bytes += line.text;
    bytes += line.ending;
  }
  return bytes;
}

ProfileRead ReadProfileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ProfileRead::Missing : ProfileRead::Failed;
  struct stat status;
  // Anything but a regular file (a directory, a pipe) is no profile to read.
  bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  char buffer[8192];
  while (ok) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      ok = errno == EINTR;
      continue;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) bytes.clear();
  return ok ? ProfileRead::Read : ProfileRead::Failed;
}

namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a temporary file beside `target` that no other writer uses; its
// permission bits are those a new file gets from the umask.
int CreateTemporary(const std::string& target, std::string& name) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = target + '.' + std::to_string(::getpid()) + '.' + std::to_string(counter++) + ".tmp";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Makes the rename itself survive a crash. Not every file system can sync a
// directory, and the new file is in place by now either way, so a failure
// here is not the write's failure.
void SyncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool WriteProfileBytes(const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  // A profile that is a symbolic link stays one: its target is replaced.
  std::string target = path;
  struct stat link;
  if (::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return false;
    target = resolved;
    std::free(resolved);
  }
  struct stat old;
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) return false;
  if (exists && !S_ISREG(old.st_mode)) return false;

  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) return false;
  bool ok = !exists || ::fchmod(fd, old.st_mode & 07777) == 0;
  ok = ok && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temporary.c_str());
    return false;
  }
  SyncDirectory(DirectoryOf(target));
  return true;
}

}  // namespace lom
