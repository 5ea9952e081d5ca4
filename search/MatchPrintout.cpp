/*
 * Lays the selected list positions, taken when the printout is built, out in pages. BeginPrinting
 * measures the font and the widest selected text to fix the lines per page, the column step and
 * the number of columns. PageCount and PrintPage then work out each page's share of indexes_ from
 * those numbers alone. PrintPage draws the heading cut to the page width, the matches down the
 * columns, and the page number centred at the foot. Until BeginPrinting reads the text metrics,
 * linesPerPage_ stays 0 and no page exists.
 */
#include "search/MatchPrintout.h"

#include <algorithm>

namespace lom {
namespace {

// Lines of a page besides the matches: the heading and the gap under it
// (where the rule goes), the gap above the page number and the number.
constexpr int kHeadingLines = 2;
constexpr int kFootLines = 2;
// What separates two columns.
constexpr std::string_view kColumnGap = "mmm";
constexpr std::string_view kEllipsis = "...";

}  // namespace

std::string GroupedNumber(int number) {
  // The negation is done in long long, so the smallest int does not overflow.
  std::string digits = std::to_string(number < 0 ? -static_cast<long long>(number) : number);
  // Commas go in from the right: "1234567" takes one at 4, then at 1, giving "1,234,567".
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ",");
  return number < 0 ? "-" + digits : digits;
}

MatchPrintout::MatchPrintout(std::string title, const MatchList& list, PrintHeading heading)
    : title_(std::move(title)), list_(list), heading_(std::move(heading)), indexes_(list.SelectedIndexes()) {}

std::string MatchPrintout::HeadingText(const PrintHeading& heading, int count, PrintDevice& device, int width) {
  const std::string matches = GroupedNumber(count) + (count == 1 ? " match" : " matches");
  const std::string dictionary = heading.dictionary.empty() ? "" : "Dictionary: " + heading.dictionary + "    ";
  std::string pattern = heading.pattern;
  const auto compose = [&] {
    return (heading.pattern.empty() ? "" : "Pattern: " + pattern + "    ") + dictionary + matches;
  };
  std::string text = compose();
  // A long pattern gives way to the rest, a quarter at a time.
  while (device.TextWidth(text) > width && !pattern.empty()) {
    if (pattern.size() > kEllipsis.size() &&
        pattern.compare(pattern.size() - kEllipsis.size(), kEllipsis.size(), kEllipsis) == 0) {
      pattern.resize(pattern.size() - kEllipsis.size());
    }
    pattern.resize(pattern.size() * 3 / 4);
    pattern += kEllipsis;
    if (pattern == kEllipsis) pattern.clear();
    text = compose();
  }
  return text;
}

void MatchPrintout::BeginPrinting(PrintDevice& device) {
  linesPerPage_ = 0;
  int height = 0;
  int externalLeading = 0;
  if (!device.ReadTextMetrics(height, externalLeading)) return;
  lineHeight_ = height + externalLeading;
  if (lineHeight_ <= 0) return;
  pageHeight_ = device.VerticalResolution();
  pageWidth_ = device.HorizontalResolution();
  // If the heading and the foot leave no room, this is 0 and there are no pages.
  linesPerPage_ = std::max(0, pageHeight_ / lineHeight_ - kHeadingLines - kFootLines);

  int widest = 1;
  std::string text;
  for (int index : indexes_) {
    if (list_.ItemText(index, text)) widest = std::max(widest, device.TextWidth(text));
  }
  columnStep_ = widest + std::max(1, device.TextWidth(kColumnGap));
  // The first column needs the widest text, and each further one a column step: width 1000, widest
  // 200, step 260 gives 800 / 260 + 1 = 4.
  columns_ = std::max(1, (pageWidth_ - widest) / columnStep_ + 1);
}

int MatchPrintout::PageCount() const {
  if (linesPerPage_ <= 0) return 0;
  const long perPage = static_cast<long>(linesPerPage_) * columns_;
  // Rounds up: 130 matches at 50 lines by 2 columns make 2 pages.
  return static_cast<int>((Count() + perPage - 1) / perPage);
}

bool MatchPrintout::HasPage(int page) const { return page >= 1 && page <= PageCount(); }

void MatchPrintout::PrintPage(PrintDevice& device, int page) {
  if (!HasPage(page)) return;
  device.DrawText(0, 0, HeadingText(heading_, Count(), device, pageWidth_));
  device.DrawRule(lineHeight_ + lineHeight_ / 2);

  const int perPage = linesPerPage_ * columns_;
  const int first = (page - 1) * perPage;
  const int onPage = std::min(perPage, Count() - first);
  // A page that is not full shares its matches out evenly over the columns.
  const int rows = onPage == perPage ? linesPerPage_ : (onPage + columns_ - 1) / columns_;
  std::string text;
  for (int k = 0; k < onPage; ++k) {
    // An item that cannot be read leaves its place empty.
    if (!list_.ItemText(indexes_[first + k], text)) continue;
    device.DrawText((k / rows) * columnStep_, (kHeadingLines + k % rows) * lineHeight_, text);
  }

  const std::string number = "Page " + std::to_string(page) + " of " + std::to_string(PageCount());
  // Counted from a full page's lines, so the number stands at the same height on a short last
  // page.
  const int footLine = kHeadingLines + linesPerPage_ + kFootLines - 1;
  device.DrawText(std::max(0, (pageWidth_ - device.TextWidth(number)) / 2), footLine * lineHeight_, number);
}

}  // namespace lom
