#include "ui/templates/FontMapping.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace lom {
namespace {

// The font's height in pixels, whether it was given in pixels or points.
int PixelHeight(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return static_cast<int>(std::lround(font.pointSizeF() * dpi / 72.0));
}

}  // namespace

QFont FontFromSetting(const FontSetting& setting) {
  QFont font;
  // A font that sets nothing of its own: a widget given it keeps following
  // the desktop's font.
  if (FollowsSystemFont(setting)) return font;
  const FontSetting::LogFont& logFont = setting.logFont;
  const std::string_view face = FaceName(logFont);
  if (!face.empty()) font.setFamily(QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size())));
  if (logFont.height < 0) {
    font.setPixelSize(-logFont.height);
  } else if (logFont.height > 0) {
    // A cell height holds the internal leading too: about a fifth of it.
    font.setPixelSize(std::max(1, logFont.height * 4 / 5));
  }
  if (logFont.weight > 0) font.setWeight(static_cast<QFont::Weight>(std::clamp(logFont.weight, 100, 900)));
  font.setItalic(logFont.italic != 0);
  font.setUnderline(logFont.underline != 0);
  font.setStrikeOut(logFont.strikeOut != 0);
  return font;
}

FontSetting SettingFromFont(const QFont& font, FontSetting base) {
  FontSetting::LogFont& logFont = base.logFont;
  SetFaceName(logFont, font.family().toStdString());
  logFont.height = -PixelHeight(font);
  logFont.weight = font.weight();
  logFont.italic = font.italic() ? 1 : 0;
  logFont.underline = font.underline() ? 1 : 0;
  logFont.strikeOut = font.strikeOut() ? 1 : 0;
  return base;
}

}  // namespace lom
