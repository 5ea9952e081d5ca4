// Puts text on QGuiApplication::clipboard() and checks that it took.
#include "platform/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/QtText.h"

namespace lom {

bool QtClipboard::SetText(const OwnerWindow* /*owner*/, std::string_view windows1252Text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard == nullptr) return false;
  const QString text = FromWindows1252(windows1252Text);
  clipboard->setText(text, QClipboard::Clipboard);
  // setText reports nothing, so read the text back: while we own the
  // clipboard Qt answers from our own copy without asking the display.
  return clipboard->text(QClipboard::Clipboard) == text;
}

}  // namespace lom
