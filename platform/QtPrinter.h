// The printer the main view prints its matches with. It shows a MatchPrintout
// in a print preview first, whose Print button leads on to the print dialog
// (cancelling either prints nothing); then a job named by the printout's
// title, BeginPrinting once, and each page while there is one, in a font
// for paper inside margins of at least 15 mm. The printer's settings, chosen
// in the print dialog or Printer Setup, stay for the following prints until
// the program ends.
#ifndef LOM_PLATFORM_QTPRINTER_H
#define LOM_PLATFORM_QTPRINTER_H

#include <QPrinter>
#include <functional>

#include "search/MatchPrintout.h"
#include "services/DesktopServices.h"

class QDialog;
class QWidget;

namespace lom {

class Printer {
 public:
  // Runs a modal dialog and says whether the user accepted it. Tests replace
  // it, so they answer the dialogs without a user.
  using DialogRunner = std::function<bool(QDialog& dialog)>;

  // The message boxes report printing errors; not owned.
  explicit Printer(MessageBoxes& messages);

  // Prints the printout: through the print preview when `prompt`, else at
  // once. False when nothing was printed: cancelled, nothing to print, or an
  // error (reported).
  bool Print(QWidget* parent, MatchPrintout& printout, bool prompt = true);
  // The page setup dialog; the choice stays for later prints.
  bool Setup(QWidget* parent);

  QPrinter& Device() { return printer_; }

  // The narrowest margin printed with, and the one a new printer has.
  static constexpr double kLeastMarginMm = 15;
  static constexpr double kDefaultMarginMm = 20;
  void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

 private:
  // Prints every page the printer's range asks for on `printer` (ours, or
  // the preview's stand-in for it).
  bool PrintTo(QPrinter& printer, MatchPrintout& printout, QWidget* parent);
  // Widens margins the user narrowed below the least.
  void KeepMargins();

  MessageBoxes& messages_;
  QPrinter printer_;
  DialogRunner runDialog_;
};

}  // namespace lom

#endif
