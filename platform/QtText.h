// Conversions between the program's own text and Qt's. The engines and the
// application services keep text as Windows-1252 bytes; Qt wants Unicode, so
// every string that reaches a widget, the clipboard or a Qt API passes
// through here. File names and the outside world use UTF-8 bytes instead.
#ifndef LOM_PLATFORM_QTTEXT_H
#define LOM_PLATFORM_QTTEXT_H

#include <QString>
#include <string>
#include <string_view>

namespace lom {

// Every byte has a character, so this never loses anything.
QString FromWindows1252(std::string_view text);
// A character the set lacks becomes '?', one per character (not per UTF-16
// unit), so the result has as many bytes as the text has characters.
std::string ToWindows1252(const QString& text);

// An invalid UTF-8 sequence becomes U+FFFD.
QString FromUtf8Bytes(const std::string& text);
std::string ToUtf8Bytes(const QString& text);

}  // namespace lom

#endif
