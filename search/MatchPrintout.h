// MatchPrintout: the selected matches on paper. Each page has a heading (the
// pattern, the dictionary and the number of matches) and its number at the
// foot ("Page 2 of 5"); between them the matches run down as many columns as
// the longest match leaves room for, in the order of the list, column after
// column. The last page spreads its matches evenly over the columns.
//
// It takes a snapshot of the selection when it is built, so a selection
// changed while the print dialog is open does not change what is printed.
// The printer drives it: BeginPrinting once, then PrintPage for each page
// from the first while HasPage. The margins are the printer's: the device's
// printable area already lies inside them.
#ifndef LOM_SEARCH_MATCHPRINTOUT_H
#define LOM_SEARCH_MATCHPRINTOUT_H

#include <string>
#include <string_view>
#include <vector>

#include "search/MatchList.h"

namespace lom {

// The document title every print job of matches carries.
inline constexpr const char kPrintJobTitle[] = "LOM Output";

// What a printout draws on, in device units from the top left of the
// printable area, in one font.
class PrintDevice {
 public:
  virtual ~PrintDevice() = default;
  // The font's character height and external leading; false when they
  // cannot be read.
  virtual bool ReadTextMetrics(int& height, int& externalLeading) = 0;
  // The printable area's height and width.
  virtual int VerticalResolution() = 0;
  virtual int HorizontalResolution() = 0;
  // How wide Windows-1252 text is drawn.
  virtual int TextWidth(std::string_view text) = 0;
  // Draws Windows-1252 text with its top left corner at (x, y).
  virtual void DrawText(int x, int y, std::string_view text) = 0;
  // A thin line across the printable area at height y.
  virtual void DrawRule(int y) = 0;
};

// What the heading says besides the number of matches: the pattern searched
// for and the dictionary searched, Windows-1252; either may be empty.
struct PrintHeading {
  std::string pattern;
  std::string dictionary;
};

class MatchPrintout {
 public:
  // The list is not owned and must outlive the printout.
  MatchPrintout(std::string title, const MatchList& list, PrintHeading heading = {});

  const std::string& Title() const { return title_; }
  // Measures the device and the matches: how many rows and columns fit on a
  // page between the heading and the page number.
  void BeginPrinting(PrintDevice& device);
  // Pages count from 1; a page is never empty.
  bool HasPage(int page) const;
  void PrintPage(PrintDevice& device, int page);

  int Count() const { return static_cast<int>(indexes_.size()); }
  // Rows of matches in a full column; 0 until the device is measured, and
  // when not even one row fits.
  int LinesPerPage() const { return linesPerPage_; }
  int Columns() const { return columns_; }
  int LineHeight() const { return lineHeight_; }
  int PageCount() const;

  // The heading for `count` matches, shortened (the pattern first) to
  // `width` as the device measures it: "Pattern: c?t    Dictionary: common
  // 3 matches".
  static std::string HeadingText(const PrintHeading& heading, int count, PrintDevice& device, int width);

 private:
  std::string title_;
  const MatchList& list_;
  PrintHeading heading_;
  std::vector<int> indexes_;  // the list positions of the selected matches, ascending
  int linesPerPage_ = 0;      // 0 until the device is measured
  int lineHeight_ = 0;
  int columns_ = 1;
  int columnStep_ = 0;  // from one column's left edge to the next
  int pageHeight_ = 0;
  int pageWidth_ = 0;
};

// 2063 as "2,063".
std::string GroupedNumber(int number);

}  // namespace lom

#endif
