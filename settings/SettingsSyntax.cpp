// The lexical rules of lom.ini (see SettingsSyntax.h).
#include "settings/SettingsSyntax.h"

#include <climits>

namespace lom {
namespace {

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

}  // namespace

// Returns false once the body is used up; an empty body gives no line at all. For "a\r\nb", the
// first call gives text "a" with ending "\r\n" and moves to offset 3, and the second gives text
// "b" with an empty ending.
bool SettingsLines::Next(SettingsLine& line) {
  if (at_ >= body_.size()) return false;
  line.start = at_;
  const std::size_t newline = body_.find('\n', at_);
  if (newline == std::string_view::npos) {
    line.text = body_.substr(at_);
    line.ending = {};
    at_ = body_.size();
    return true;
  }
  // The `newline > at_` test keeps an empty line from treating the previous line's last byte as
  // its CR. Without it, "\r\n\n" would put the second line's text end before its start.
  const bool crlf = newline > at_ && body_[newline - 1] == '\r';
  const std::size_t textEnd = crlf ? newline - 1 : newline;
  line.text = body_.substr(at_, textEnd - at_);
  line.ending = body_.substr(textEnd, newline + 1 - textEnd);
  at_ = newline + 1;
  return true;
}

std::string_view SettingsBody(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
  return bytes;
}

LineParts SplitLine(std::string_view text) {
  text = TrimBlanks(text);
  // Blank lines, comments, a `[` with no `]` and a line without `=` all come back as kOther.
  if (text.empty() || text.front() == ';' || text.front() == '#') return {};
  if (text.front() == '[') {
    const std::size_t close = text.find(']');
    if (close == std::string_view::npos) return {};
    return {LineParts::kSection, TrimBlanks(text.substr(1, close - 1)), {}};
  }
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return {};
  // Only the first `=` splits, so "k = a=b" gives the name "k" and the value "a=b".
  return {LineParts::kKey, TrimBlanks(text.substr(0, equals)), TrimBlanks(text.substr(equals + 1))};
}

// Only ASCII letters fold, so bytes of 0x80 and above must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::optional<std::string_view> CleanName(std::string_view name, bool isKey) {
  name = TrimBlanks(CutAtNul(name));
  if (name.empty() || name.find_first_of("[]=\r\n") != std::string_view::npos) return std::nullopt;
  // A key starting with `;` or `#` would read back as a comment line.
  if (isKey && (name.front() == ';' || name.front() == '#')) return std::nullopt;
  return name;
}

std::string_view ValueText(std::string_view quoted) {
  if (IsEnclosedInQuotes(quoted)) quoted = quoted.substr(1, quoted.size() - 2);
  return CutAtNul(quoted);
}

std::string StoredValue(std::string_view value) {
  std::string stored(CutAtNul(value));
  for (char& c : stored) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  const bool trimmed = !stored.empty() && (IsBlank(stored.front()) || IsBlank(stored.back()));
  // Quotes keep blanks that trimming would drop, and protect quotes that ValueText would strip.
  // For example, " a" becomes "\" a\"", and 'x' becomes "'x'" inside double quotes.
  if (trimmed || IsEnclosedInQuotes(stored)) return '"' + stored + '"';
  return stored;
}

bool IsBlankLine(std::string_view text) { return TrimBlanks(text).empty(); }

int ParseLeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  // A sign with no digits after it still gives 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a negative number, whose range reaches INT_MIN, and
  // stopped from growing once it is beyond the range either way.
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The bound is one below INT_MIN. Once the value passes it, growth stops, so any number of
    // digits fits in long long and still clamps. For example, "99999999999" gives INT_MAX.
    if (value > -(static_cast<long long>(INT_MAX) + 2)) value = value * 10 - (text[i] - '0');
  }
  if (!negative) value = -value;
  if (value < INT_MIN) return INT_MIN;
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

}  // namespace lom
