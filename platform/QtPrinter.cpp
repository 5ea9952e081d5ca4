#include "platform/QtPrinter.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <algorithm>

#include "platform/QtText.h"

namespace lom {
namespace {

// A page of the printer as the printout sees it: the printable area inside
// the margins, in the font for paper.
class QtPrintDevice : public PrintDevice {
 public:
  QtPrintDevice(QPrinter& printer, const QFont& font) : printer_(printer), font_(font), metrics_(font, &printer) {}

  void SetPainter(QPainter* painter) { painter_ = painter; }

  bool ReadTextMetrics(int& height, int& externalLeading) override {
    height = metrics_.height();
    externalLeading = metrics_.leading() > 0 ? metrics_.leading() : 0;
    return height > 0;
  }
  int VerticalResolution() override { return PrintableArea().height(); }
  int HorizontalResolution() override { return PrintableArea().width(); }
  int TextWidth(std::string_view text) override { return metrics_.horizontalAdvance(FromWindows1252(text)); }
  void DrawText(int x, int y, std::string_view text) override {
    if (!painter_) return;
    painter_->drawText(x, y + metrics_.ascent(), FromWindows1252(text));
  }
  void DrawRule(int y) override {
    if (!painter_) return;
    painter_->drawLine(0, y, PrintableArea().width(), y);
  }

 private:
  QRect PrintableArea() const { return printer_.pageLayout().paintRectPixels(printer_.resolution()); }

  QPrinter& printer_;
  QFont font_;
  QFontMetrics metrics_;
  QPainter* painter_ = nullptr;
};

// The desktop's font at a size for reading on paper: screen fonts are often
// set smaller, or in pixels, which paper has no use for. Every letter is
// printed as itself: a ligature would join the f and f of a match into one
// sign, where a solver counts letters (and a PDF reader copies one). Qt
// leaves ligatures out of any text whose letter spacing is set.
QFont PaperFont() {
  QFont font = QApplication::font();
  font.setPointSizeF(10);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
  return font;
}

// Modal to the window it belongs to only: the help window stays usable.
bool RunModal(QDialog& dialog) {
  if (dialog.parentWidget()) dialog.setWindowModality(Qt::WindowModal);
  return dialog.exec() == QDialog::Accepted;
}

const OwnerWindow* OwnerOf(QWidget* parent) { return dynamic_cast<const OwnerWindow*>(parent); }

}  // namespace

Printer::Printer(MessageBoxes& messages) : messages_(messages), runDialog_(RunModal) {
  printer_.setPageMargins(QMarginsF(kDefaultMarginMm, kDefaultMarginMm, kDefaultMarginMm, kDefaultMarginMm),
                          QPageLayout::Millimeter);
}

void Printer::KeepMargins() {
  const QMarginsF margins = printer_.pageLayout().margins(QPageLayout::Millimeter);
  const QMarginsF kept(std::max(margins.left(), kLeastMarginMm), std::max(margins.top(), kLeastMarginMm),
                       std::max(margins.right(), kLeastMarginMm), std::max(margins.bottom(), kLeastMarginMm));
  if (kept != margins) printer_.setPageMargins(kept, QPageLayout::Millimeter);
}

bool Printer::Print(QWidget* parent, MatchPrintout& printout, bool prompt) {
  printer_.setDocName(QString::fromUtf8(printout.Title()));
  KeepMargins();
  {
    // Nothing fits on a page: no job at all rather than a blank page.
    QtPrintDevice device(printer_, PaperFont());
    printout.BeginPrinting(device);
    if (!printout.HasPage(1)) return false;
  }
  if (!prompt) return PrintTo(printer_, printout, parent);

  // The preview draws the pages as they will print; its Print button runs
  // the print dialog (or asks for a file when the output is a PDF) and
  // prints through the same drawing.
  QPrintPreviewDialog preview(&printer_, parent);
  bool drawn = false;
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&](QPrinter* printer) { drawn = PrintTo(*printer, printout, parent); });
  return runDialog_(preview) && drawn;
}

bool Printer::PrintTo(QPrinter& printer, MatchPrintout& printout, QWidget* parent) {
  QtPrintDevice device(printer, PaperFont());
  printout.BeginPrinting(device);
  if (!printout.HasPage(1)) return false;
  // The pages the print dialog asked for, or all of them.
  int first = 1;
  int last = printout.PageCount();
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    first = std::max(first, printer.fromPage());
    last = std::min(last, printer.toPage() > 0 ? printer.toPage() : last);
  }
  if (first > last) return false;

  QPainter painter;
  if (!painter.begin(&printer)) {
    messages_.Show(OwnerOf(parent), "The matches could not be printed: the printer is not available.", "Print",
                   MessageIcon::Exclamation);
    return false;
  }
  painter.setFont(PaperFont());
  device.SetPainter(&painter);
  for (int page = first; page <= last; ++page) {
    if (page > first && !printer.newPage()) break;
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
