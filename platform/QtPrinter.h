// The printer the main view prints its matches with. It does for a
// MatchPrintout what the desktop's print service does for any document: the
// print dialog first (cancelling prints nothing), a job named by the
// printout's title, BeginPrinting once, then each page while there is one.
// The printer's settings, chosen in the print dialog or Printer Setup, stay
// for the following prints until the program ends.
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

  // Prints the printout, after the print dialog when `prompt`. False when
  // nothing was printed: cancelled, nothing to print, or an error (reported).
  bool Print(QWidget* parent, MatchPrintout& printout, bool prompt = true);
  // The page setup dialog; the choice stays for later prints.
  bool Setup(QWidget* parent);

  QPrinter& Device() { return printer_; }
  void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }

 private:
  MessageBoxes& messages_;
  QPrinter printer_;
  DialogRunner runDialog_;
};

}  // namespace lom

#endif
