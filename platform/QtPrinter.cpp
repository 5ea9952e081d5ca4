#include "platform/QtPrinter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>

#include "platform/QtText.h"

namespace lom {
namespace {

// A page of the printer as the printout sees it: printable area, the font a
// painter starts with, text drawn from its top left corner.
class QtPrintDevice : public PrintDevice {
 public:
  explicit QtPrintDevice(QPrinter& printer) : printer_(printer), font_(QApplication::font()) {}

  void SetPainter(QPainter* painter) { painter_ = painter; }

  bool ReadTextMetrics(int& height, int& externalLeading) override {
    const QFontMetrics metrics(font_, &printer_);
    height = metrics.height();
    externalLeading = metrics.leading() > 0 ? metrics.leading() : 0;
    return height > 0;
  }
  int VerticalResolution() override { return printer_.pageLayout().paintRectPixels(printer_.resolution()).height(); }
  void DrawText(int x, int y, std::string_view text) override {
    if (!painter_) return;
    painter_->drawText(x, y + painter_->fontMetrics().ascent(), FromWindows1252(text));
  }

 private:
  QPrinter& printer_;
  QFont font_;
  QPainter* painter_ = nullptr;
};

// Modal to the window it belongs to only: the help window stays usable.
bool RunModal(QDialog& dialog) {
  if (dialog.parentWidget()) dialog.setWindowModality(Qt::WindowModal);
  return dialog.exec() == QDialog::Accepted;
}

const OwnerWindow* OwnerOf(QWidget* parent) { return dynamic_cast<const OwnerWindow*>(parent); }

}  // namespace

Printer::Printer(MessageBoxes& messages) : messages_(messages), runDialog_(RunModal) {}

bool Printer::Print(QWidget* parent, MatchPrintout& printout, bool prompt) {
  if (prompt) {
    QPrintDialog dialog(&printer_, parent);
    // The printout announces no page count, so there is no range to choose.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    if (!runDialog_(dialog)) return false;
  }
  printer_.setDocName(QString::fromUtf8(printout.Title()));

  QtPrintDevice device(printer_);
  printout.BeginPrinting(device);
  // Nothing fits on a page: no job at all rather than a blank page.
  if (!printout.HasPage(1)) return false;

  QPainter painter;
  if (!painter.begin(&printer_)) {
    messages_.Show(OwnerOf(parent), "The matches could not be printed: the printer is not available.", "Print",
                   MessageIcon::Exclamation);
    return false;
  }
  painter.setFont(QApplication::font());
  device.SetPainter(&painter);
  for (int page = 1; printout.HasPage(page); ++page) {
    if (page > 1 && !printer_.newPage()) break;
    printout.PrintPage(device, page);
  }
  return painter.end();
}

// The print dialog, which chooses the printer and its options, also for a PDF
// file when the desktop has no printer (the page setup dialog serves only
// system printers); it sets up the printer and prints nothing.
bool Printer::Setup(QWidget* parent) {
  QPrintDialog dialog(&printer_, parent);
  dialog.setWindowTitle(QObject::tr("Printer Setup"));
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
    if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) ok->setText(QObject::tr("OK"));
  }
  return runDialog_(dialog);
}

}  // namespace lom
