// Dialog units: a quarter of the dialog font's average character width
// across, an eighth of its height down. Templates are laid out in them so a
// dialog keeps its proportions with any font.
#ifndef LOM_UI_TEMPLATES_DIALOGUNITS_H
#define LOM_UI_TEMPLATES_DIALOGUNITS_H

#include <QFont>
#include <QRect>

namespace lom {

class DialogUnits {
 public:
  explicit DialogUnits(const QFont& font);
  int X(int units) const { return units * averageWidth_ / 4; }
  int Y(int units) const { return units * height_ / 8; }
  QRect Rect(int x, int y, int width, int height) const { return QRect(X(x), Y(y), X(width), Y(height)); }

 private:
  int averageWidth_;
  int height_;
};

}  // namespace lom

#endif
