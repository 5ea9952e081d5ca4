/*
 * Strips the typed text from key presses made with Alt, Ctrl or Meta, so Qt's line edit runs such
 * chords as commands only.
 */
#include "ui/ChordSafeLineEdit.h"

#include <QKeyEvent>

namespace lom {

void ChordSafeLineEdit::keyPressEvent(QKeyEvent* event) {
  // AltGr, which types characters on many layouts, is not among these.
  constexpr Qt::KeyboardModifiers kChord = Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
  if (!(event->modifiers() & kChord) || event->text().isEmpty()) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  // A copy of the press with an empty text; its acceptance is copied back, so an unused chord
  // still propagates.
  QKeyEvent command(event->type(), event->key(), event->modifiers(), event->nativeScanCode(), event->nativeVirtualKey(),
                    event->nativeModifiers(), QString(), event->isAutoRepeat(), static_cast<quint16>(event->count()),
                    event->device());
  QLineEdit::keyPressEvent(&command);
  event->setAccepted(command.isAccepted());
}

}  // namespace lom
