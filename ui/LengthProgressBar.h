// LengthProgressBar: how far the scan of the current length has got, drawn as a
// black frame with a gray part for the words read and a white part for the
// rest, and no text. The search sets it at every step and to full at the end
// of each length; nothing else resets it, so after a search it stays full and
// after a Stop it shows the point reached.
#ifndef LOM_UI_LENGTHPROGRESSBAR_H
#define LOM_UI_LENGTHPROGRESSBAR_H

#include <QWidget>

namespace lom {

class LengthProgressBar : public QWidget {
  Q_OBJECT
 public:
  explicit LengthProgressBar(QWidget* parent);

  // Stores both and marks the bar for repainting; it is drawn when the
  // window's events are processed, so this costs nothing inside a scan.
  void SetProgress(int position, int total);
  int Position() const { return position_; }
  int Total() const { return total_; }
  // How many pixels of the interior are gray, the width being `width`.
  static int FilledWidth(int width, int position, int total);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int position_ = 0;
  int total_ = 1;
};

}  // namespace lom

#endif
