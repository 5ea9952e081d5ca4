// Windows-1252, the 8-bit character set of dictionaries and patterns, and its
// conversion to and from UTF-8 at the boundaries with the outside world (word
// lists, the terminal, the desktop).
//
// The five byte values 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 control characters of the same number, so every byte string
// converts to UTF-8 and back unchanged.
#ifndef LOM_DICTIONARY_WINDOWS1252_H
#define LOM_DICTIONARY_WINDOWS1252_H

#include <string>
#include <string_view>

namespace lom {

// The Unicode character of a byte.
char32_t Windows1252ToUnicode(unsigned char byte);
// The byte of a Unicode character, or -1 when the character set has none.
int UnicodeToWindows1252(char32_t character);

std::string Windows1252ToUtf8(std::string_view text);
// False when the text is not valid UTF-8 or holds a character the character
// set lacks; `out` is then unspecified.
bool Utf8ToWindows1252(std::string_view text, std::string& out);
// As above, with '?' for each invalid sequence or missing character.
std::string Utf8ToWindows1252Lossy(std::string_view text);
// True when the text is valid UTF-8 (pure ASCII is).
bool IsValidUtf8(std::string_view text);

// Control characters: C0, DEL, and the five undefined bytes, which stand for
// C1 control characters. No dictionary word holds one.
bool IsControl1252(unsigned char byte);

// Letters of the character set: a-z, A-Z, the accented and other Latin
// letters, and the few letter-like signs (ƒ, ª, µ, º).
bool IsLetter1252(unsigned char byte);
// The lower-case form of a letter; other bytes unchanged.
unsigned char LowerCase1252(unsigned char byte);
// The lower-case letter an accented letter is built on (é, È and ë give e);
// a letter without one gives its own lower-case form; other bytes unchanged.
unsigned char BaseLetter1252(unsigned char byte);

}  // namespace lom

#endif
