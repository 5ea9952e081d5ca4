#include "ui/LengthProgressBar.h"

#include <QPainter>
#include <algorithm>

namespace lom {

LengthProgressBar::LengthProgressBar(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LengthProgressBar::SetProgress(int position, int total) {
  if (position == position_ && total == total_) return;
  const bool sameDrawing = FilledWidth(width(), position, total) == FilledWidth(width(), position_, total_);
  position_ = position;
  total_ = total;
  // The search sets the bar at every match: a step that leaves every pixel
  // as it was asks for no repaint.
  if (!sameDrawing) update();
}

int LengthProgressBar::FilledWidth(int width, int position, int total) {
  if (total <= 0) return width;
  // A header whose counts are short of the words in a block must not make
  // the bar run past its frame.
  const long filled = static_cast<long>(width) * std::clamp(position, 0, total) / total;
  return static_cast<int>(filled);
}

void LengthProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const int right = width();
  const int bottom = height();
  const int filled = FilledWidth(right, position_, total_);
  // The frame on the control's edges, then the two parts inside it, meeting
  // without a gap.
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, right - 1, bottom - 1);
  const int gray = std::clamp(filled - 1, 0, right - 2);
  painter.fillRect(1, 1, gray, bottom - 2, Qt::gray);
  painter.fillRect(1 + gray, 1, right - 2 - gray, bottom - 2, Qt::white);
}

}  // namespace lom
