/*
 * Converts between Windows-1252 bytes and Unicode or UTF-8, and classifies single bytes. Bytes
 * 0x80 to 0x9F go through a 32-entry table and every other byte is its own code point; the reverse
 * direction searches the same table. Convert decodes UTF-8 one sequence at a time and maps each
 * character to a byte, and a callback decides whether a failure stops the conversion or appends a
 * replacement. The letter test, the case folding and the base-letter mapping all work on raw
 * bytes.
 */
#include "dictionary/Windows1252.h"

#include <array>

namespace lom {
namespace {

// 0x80 to 0x9F; the rest of the bytes are their own code points.
constexpr std::array<char32_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes only the one- to three-byte forms, which cover code points below 0x10000; every value
// Windows1252ToUnicode returns lies in that range.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 sequence at `i`; false for an invalid one, after which `i`
// has moved past its first byte.
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& c) {
  // `i` moves past the lead byte here, so after any later false return the caller resumes at the
  // next byte.
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  int more;
  char32_t least;
  if (lead < 0x80) {
    c = lead;
    return true;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    c = lead & 0x1F, more = 1, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    c = lead & 0x0F, more = 2, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    c = lead & 0x07, more = 3, least = 0x10000;
  } else {
    return false;
  }
  // Continuation bytes are walked with `j`, so `i` moves past them only when the whole sequence is
  // valid.
  std::size_t j = i;
  for (int k = 0; k < more; ++k, ++j) {
    if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) return false;
    c = c << 6 | (static_cast<unsigned char>(text[j]) & 0x3F);
  }
  // Rejects overlong forms (E0 80 80 decodes to 0, below 0x800), values above 0x10FFFF and
  // surrogates.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return false;
  i = j;
  return true;
}

template <typename OnMissing>
bool Convert(std::string_view text, std::string& out, OnMissing onMissing) {
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    // An invalid sequence and a character with no byte both become -1 and are handled alike.
    const int byte = DecodeUtf8(text, i, c) ? UnicodeToWindows1252(c) : -1;
    if (byte >= 0) {
      out += static_cast<char>(byte);
    } else if (!onMissing(out)) {
      return false;
    }
  }
  return true;
}

}  // namespace

char32_t Windows1252ToUnicode(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

int UnicodeToWindows1252(char32_t character) {
  // Code points 0x80 to 0x9F are not their own bytes; they map only if the table lists them.
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) return static_cast<int>(character);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == character) return static_cast<int>(0x80 + i);
  }
  return -1;
}

std::string Windows1252ToUtf8(std::string_view text) {
  std::string out;
  // Extra room of one eighth, since bytes from 0x80 up take two or three bytes in UTF-8.
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) AppendUtf8(out, Windows1252ToUnicode(static_cast<unsigned char>(c)));
  return out;
}

bool Utf8ToWindows1252(std::string_view text, std::string& out) {
  return Convert(text, out, [](std::string&) { return false; });
}

std::string Utf8ToWindows1252Lossy(std::string_view text) {
  std::string out;
  // Each failed step adds one '?', and a broken sequence moves on only past its lead byte, so
  // every stray continuation byte after it gets its own '?'.
  Convert(text, out, [](std::string& o) {
    o += '?';
    return true;
  });
  return out;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    if (!DecodeUtf8(text, i, c)) return false;
  }
  return true;
}

bool IsControl1252(unsigned char b) {
  return b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
}

bool IsLetter1252(unsigned char b) {
  if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z')) return true;
  switch (b) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA: return true;
    default: return b >= 0xC0 && b != 0xD7 && b != 0xF7;
  }
}

unsigned char LowerCase1252(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 0x20);
  // 0xD7 is excluded here, as IsLetter1252 does not count it a letter.
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 0x20);
  switch (b) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return b;
  }
}

unsigned char BaseLetter1252(unsigned char b) {
  // Case is folded first, so upper- and lower-case accented forms give the same base; any byte
  // outside the ranges below comes back lower-cased, so 'Q' gives 'q'.
  const unsigned char lower = LowerCase1252(b);
  if (lower >= 0xE0 && lower <= 0xE5) return 'a';
  if (lower == 0xE7) return 'c';
  if (lower >= 0xE8 && lower <= 0xEB) return 'e';
  if (lower >= 0xEC && lower <= 0xEF) return 'i';
  if (lower == 0xF1) return 'n';
  if (lower >= 0xF2 && lower <= 0xF6) return 'o';
  if (lower >= 0xF9 && lower <= 0xFC) return 'u';
  if (lower == 0xFD || lower == 0xFF) return 'y';
  if (lower == 0x9A) return 's';
  if (lower == 0x9E) return 'z';
  return lower;
}

}  // namespace lom
