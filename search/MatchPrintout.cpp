#include "search/MatchPrintout.h"

namespace lom {

MatchPrintout::MatchPrintout(std::string title, const MatchList& list)
    : title_(std::move(title)), list_(list), indexes_(list.SelectedIndexes()) {}

void MatchPrintout::BeginPrinting(PrintDevice& device) {
  int height = 0;
  int externalLeading = 0;
  if (!device.ReadTextMetrics(height, externalLeading)) return;
  lineHeight_ = height + externalLeading;
  if (lineHeight_ > 0) linesPerPage_ = device.VerticalResolution() / lineHeight_;
}

bool MatchPrintout::HasPage(int page) const {
  return linesPerPage_ > 0 && page >= 1 && static_cast<long>(page - 1) * linesPerPage_ < Count();
}

void MatchPrintout::PrintPage(PrintDevice& device, int page) {
  if (!HasPage(page)) return;
  std::string text;
  int i = (page - 1) * linesPerPage_;
  for (int line = 0; line < linesPerPage_ && i < Count(); ++line, ++i) {
    // An item that cannot be read leaves its line empty.
    if (list_.ItemText(indexes_[i], text)) device.DrawText(0, lineHeight_ * line, text);
  }
}

}  // namespace lom
