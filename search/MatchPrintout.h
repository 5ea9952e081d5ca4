// MatchPrintout: the selected matches on paper, one per line from the top left
// of the printable area down, as many lines as fit on a page, in the device's
// own font; no headers, footers or page numbers of its own.
//
// It takes a snapshot of the selection when it is built, so a selection
// changed while the print dialog is open does not change what is printed.
// The platform printer object drives it: BeginPrinting once, then PrintPage
// for each page from the first while HasPage.
#ifndef LOM_SEARCH_MATCHPRINTOUT_H
#define LOM_SEARCH_MATCHPRINTOUT_H

#include <string>
#include <string_view>
#include <vector>

#include "search/MatchList.h"

namespace lom {

// The document title every print job of matches carries.
inline constexpr const char kPrintJobTitle[] = "LOM Output";

// What a printout draws on, in device units, in the device's current font.
class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  // The current font's character height and external leading; false when
  // they cannot be read.
  virtual bool ReadTextMetrics(int& height, int& externalLeading) = 0;
  // The printable height of a page.
  virtual int VerticalResolution() = 0;
  // Draws Windows-1252 text with its top left corner at (x, y).
  virtual void DrawText(int x, int y, std::string_view text) = 0;
};

class MatchPrintout {
 public:
  // The list is not owned and must outlive the printout.
  MatchPrintout(std::string title, const MatchList& list);

  const std::string& Title() const { return title_; }
  // Measures the device: how many lines of its font fit on a page.
  void BeginPrinting(PrintDevice& device);
  // Pages count from 1; a page is never empty.
  bool HasPage(int page) const;
  void PrintPage(PrintDevice& device, int page);

  int Count() const { return static_cast<int>(indexes_.size()); }
  int LinesPerPage() const { return linesPerPage_; }
  int LineHeight() const { return lineHeight_; }

 private:
  std::string title_;
  const MatchList& list_;
  std::vector<int> indexes_;  // the list positions of the selected matches, ascending
  int linesPerPage_ = 0;      // 0 until the device is measured
  int lineHeight_ = 0;
};

}  // namespace lom

#endif
