#include "ui/LengthProgressBar.h"

#include <algorithm>

namespace lom {

LengthProgressBar::LengthProgressBar(QWidget* parent) : QProgressBar(parent) {
  setFocusPolicy(Qt::NoFocus);
  setRange(0, 1);
  setValue(0);
  // The length searched stands beside the bar; a percentage inside it would
  // say nothing the fill does not.
  setTextVisible(false);
  setAccessibleName(QStringLiteral("Progress of the length searched"));
}

void LengthProgressBar::SetProgress(int position, int total) {
  if (position == position_ && total == total_) return;
  position_ = position;
  total_ = total;
  // A header whose counts are short of the words in a block must not make
  // the bar run past its end.
  const int range = std::max(total, 1);
  if (maximum() != range) setRange(0, range);
  setValue(std::clamp(position, 0, range));
}

}  // namespace lom
