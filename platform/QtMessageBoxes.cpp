// Builds the box for each message and runs it to completion. The text is
// shown as plain text: the program's messages break their lines with "\n"
// and must never be read as markup, whatever characters they hold.
#include "platform/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

#include "platform/QtText.h"

namespace lom {

void QtMessageBoxes::Show(const OwnerWindow* owner, const std::string& text, const std::string& caption,
                          MessageIcon icon) {
  const auto* ownerWidget = dynamic_cast<const QWidget*>(owner);
  // Qt takes the parent as non-const; the box only hangs off it while shown.
  QWidget* parent = ownerWidget != nullptr ? const_cast<QWidget*>(ownerWidget)->window() : nullptr;
  // A box that comes while a dialog is open (Save As Defaults that failed)
  // belongs over that dialog, where the user is, not behind it.
  if (QWidget* dialog = QApplication::activeModalWidget(); dialog != nullptr && parent != nullptr) parent = dialog;

  QMessageBox box(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::Information,
                  FromWindows1252(caption), FromWindows1252(text), QMessageBox::Ok, parent);
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
  box.exec();
}

}  // namespace lom
