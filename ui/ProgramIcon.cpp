/*
 * Draws the program's icon with QPainter at any pixel size, scaling every length from that size so
 * the picture keeps its proportions. ProgramIcon builds one QIcon from seven drawn sizes, once.
 */
#include "ui/ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace lom {

QImage DrawProgramIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage's pixels are uninitialized, so the corners outside the rounded tile must be
  // cleared.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;

  // A dark blue rounded tile.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x1f, 0x3a, 0x5f));
  painter.drawRoundedRect(QRectF(0.03 * s, 0.03 * s, 0.94 * s, 0.94 * s), 0.16 * s, 0.16 * s);

  // Three white squares of a crossword grid, with their letters.
  const qreal cell = 0.27 * s;
  const qreal top = 0.22 * s;
  QFont font;
  font.setBold(true);
  // The font is floored at 6 pixels: at 24 pixels, cell × 0.72 = 4.67 gives 4, so 6 is used.
  font.setPixelSize(qMax(6, int(cell * 0.72)));
  painter.setFont(font);
  const char* letters[] = {"L", "O", "M"};
  for (int i = 0; i < 3; ++i) {
    // The squares step by 0.29 × s, so the third ends at 0.945 × s, inside the tile.
    const QRectF square(0.095 * s + i * (cell + 0.02 * s), top, cell, cell);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(square);
    // Below 24 pixels the letters would be unreadable, so only the squares are drawn.
    if (size >= 24) {
      painter.setPen(QColor(0x1f, 0x3a, 0x5f));
      painter.drawText(square, Qt::AlignCenter, letters[i]);
    }
  }

  // A magnifying glass over the squares, handle down to the right.
  const QPointF centre(0.58 * s, 0.62 * s);
  const qreal radius = 0.17 * s;
  // The pen widths have floors so that the rim and handle still show at 16 pixels, where 0.055 ×
  // 16 = 0.88 becomes 1.5.
  QPen rim(QColor(0xf2, 0xb1, 0x34), qMax(1.5, 0.055 * s));
  rim.setCapStyle(Qt::RoundCap);
  painter.setPen(rim);
  painter.setBrush(QColor(255, 255, 255, 70));
  painter.drawEllipse(centre, radius, radius);
  rim.setWidthF(qMax(2.0, 0.09 * s));
  painter.setPen(rim);
  // The handle starts 0.72 × radius along each axis from the centre, about 1.02 radii away, just
  // outside the rim.
  painter.drawLine(centre + QPointF(radius * 0.72, radius * 0.72), QPointF(0.86 * s, 0.88 * s));
  return image;
}

QIcon ProgramIcon() {
  // A static local is built once, on the first call.
  static const QIcon icon = [] {
    QIcon result;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) result.addPixmap(QPixmap::fromImage(DrawProgramIcon(size)));
    return result;
  }();
  return icon;
}

}  // namespace lom
