// StatusLine: the text in the main window's status bar: how many matches the
// list holds, or why no search can start. A line too long for the window is
// cut short with an ellipsis, and then the whole of it is the tool tip; it
// never makes the window wider.
#ifndef LOM_UI_STATUSLINE_H
#define LOM_UI_STATUSLINE_H

#include <QLabel>

namespace lom {

// A count as the window shows it, grouped as the user's locale groups
// digits ("515,817"), or in English when the locale groups none (C, POSIX):
// every number of the windows looks alike.
QString CountText(long long count);

class StatusLine : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLine(QWidget* parent = nullptr);

  void SetText(const QString& text);
  // The text as drawn at the present width.
  QString ShownText() const;

  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateToolTip();
};

}  // namespace lom

#endif
