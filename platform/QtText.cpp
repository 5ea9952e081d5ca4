// Windows-1252 <-> QString, a character at a time through the tables of
// dictionary/Windows1252, so the program and Qt always agree on what each
// byte means (including the five bytes the set leaves undefined).
#include "platform/QtText.h"

#include <QList>

#include "dictionary/Windows1252.h"

namespace lom {

QString FromWindows1252(std::string_view text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (char byte : text) {
    // Every character of the set lies in the Basic Multilingual Plane, so one
    // UTF-16 unit each is enough.
    result.append(QChar(static_cast<char16_t>(Windows1252ToUnicode(static_cast<unsigned char>(byte)))));
  }
  return result;
}

std::string ToWindows1252(const QString& text) {
  std::string result;
  result.reserve(static_cast<std::size_t>(text.size()));
  // toUcs4 joins surrogate pairs, so a character outside the BMP gives one
  // '?' rather than two; a lone surrogate arrives as U+FFFD and gives '?' too.
  for (char32_t character : text.toUcs4()) {
    const int byte = UnicodeToWindows1252(character);
    result.push_back(byte < 0 ? '?' : static_cast<char>(byte));
  }
  return result;
}

QString FromUtf8Bytes(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8Bytes(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace lom
