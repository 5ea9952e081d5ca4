// Driving a modal window from a test: the window's own event loop runs until
// it closes, so the test acts on it from a timer.
#ifndef LOM_TESTS_UI_WHILEMODAL_H
#define LOM_TESTS_UI_WHILEMODAL_H

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace lom::test {

// Runs `run`, which must open a modal window; once it is open, `act` works on
// it if it is a Window. Whatever modal window is still open afterwards is
// closed, so a failed check ends the run instead of hanging the test. Returns
// whether a Window was seen.
template <typename Window = QWidget, typename Act, typename Run>
bool WhileModal(Act act, Run run) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    poll.stop();
    if (auto* window = qobject_cast<Window*>(modal)) {
      seen = true;
      act(*window);
    }
    if (QApplication::activeModalWidget() == modal) modal->close();
  });
  poll.start();
  run();
  return seen;
}

}  // namespace lom::test

#endif
