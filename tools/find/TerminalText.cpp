// Escapes control characters for the terminal (see TerminalText.h).
#include "tools/find/TerminalText.h"

#include <cstddef>

namespace lom {
namespace {

// The length of the valid UTF-8 sequence at the start of `text` that is no
// control character, or 0.
std::size_t PrintableSequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead >= 0x20 && lead < 0x7F) return 1;
  std::size_t length = 0;
  char32_t point = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    point = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    point = point << 6 | (byte(i) & 0x3F);
  }
  // Overlong forms, surrogates and points past Unicode are no UTF-8, and
  // U+0080 to U+009F are the C1 controls (U+009B is a terminal's CSI).
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF) return 0;
  if (point <= 0x9F) return 0;
  return length;
}

}  // namespace

std::string EscapeForTerminal(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  while (!text.empty()) {
    const std::size_t printable = PrintableSequence(text);
    if (printable > 0 && text[0] != '\\') {
      escaped.append(text.substr(0, printable));
      text.remove_prefix(printable);
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(text[0]);
    text.remove_prefix(1);
    switch (c) {
      case '\\': escaped += "\\\\"; break;
      case '\t': escaped += "\\t"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      default:
        escaped += "\\x";
        escaped += kHex[c >> 4];
        escaped += kHex[c & 0xF];
    }
  }
  return escaped;
}

}  // namespace lom
