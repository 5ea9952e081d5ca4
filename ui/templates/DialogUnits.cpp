#include "ui/templates/DialogUnits.h"

#include <QFontMetrics>

namespace lom {

DialogUnits::DialogUnits(const QFont& font) {
  const QFontMetrics metrics(font);
  // The average of the 52 letters, as dialog units have always been measured.
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  averageWidth_ = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
  height_ = metrics.height();
}

}  // namespace lom
