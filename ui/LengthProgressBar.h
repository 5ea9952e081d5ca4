// LengthProgressBar: how far the scan of the current length has got, as the
// desktop style draws a progress bar, in the palette's colours. The search
// sets it at every step and to full at the end of each length; nothing else
// resets it, so after a search it stays full and after a Stop it shows the
// point reached. Screen readers hear its value as a percentage.
#ifndef LOM_UI_LENGTHPROGRESSBAR_H
#define LOM_UI_LENGTHPROGRESSBAR_H

#include <QProgressBar>

namespace lom {

class LengthProgressBar : public QProgressBar {
  Q_OBJECT
 public:
  explicit LengthProgressBar(QWidget* parent = nullptr);

  // Words read of the words of the length. Cheap to call at every step of a
  // scan: the bar repaints only when its drawing changes.
  void SetProgress(int position, int total);
  int Position() const { return position_; }
  int Total() const { return total_; }

 private:
  int position_ = 0;
  int total_ = 1;
};

}  // namespace lom

#endif
