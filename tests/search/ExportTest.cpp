// Copying the selected matches to the clipboard, and laying them out on pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/ClipboardExport.h"
#include "search/MatchPrintout.h"
#include "tests/support/FakeMatchList.h"

namespace lom::test {
namespace {

// Stores the last text set and counts the calls. It starts with other content, so a test can tell
// the clipboard was left alone.
class FakeClipboard : public Clipboard {
 public:
  bool SetText(const OwnerWindow*, std::string_view text) override {
    content = text;
    ++sets;
    return true;
  }
  std::string content = "what was there";
  int sets = 0;
};

TEST(CopyMatchesTest, PutsEachSelectedMatchInListOrderOnALineOfItsOwn) {
  FakeMatchList list({"abc", "caf\xE9", "de", "fgh"});
  FakeClipboard clipboard;
  // The indexes are given out of order, but the text follows list order, and each line, the last
  // included, ends in a newline.
  list.selected = {3, 0, 2};
  EXPECT_TRUE(CopyMatches(list, clipboard, nullptr));
  EXPECT_EQ(clipboard.content, "abc\nde\nfgh\n");

  list.selected = {1};
  EXPECT_TRUE(CopyMatches(list, clipboard, nullptr));
  EXPECT_EQ(clipboard.content, "caf\xE9\n");

  list.selected = {0, 1};
  // An unreadable item adds no line at all, not even an empty one.
  list.unreadable = {1};
  EXPECT_EQ(SelectedMatchesText(list), "abc\n") << "an item that cannot be read adds nothing";
}

TEST(CopyMatchesTest, NothingSelectedChangesNothing) {
  FakeMatchList list({"abc"});
  FakeClipboard clipboard;
  EXPECT_FALSE(CopyMatches(list, clipboard, nullptr));
  EXPECT_EQ(clipboard.sets, 0);
  EXPECT_EQ(clipboard.content, "what was there");
}

// A device whose every character is 6 units wide, with lines 10 high.
class FakePrintDevice : public PrintDevice {
 public:
  bool ReadTextMetrics(int& h, int& leading) override {
    h = height;
    leading = externalLeading;
    return readable;
  }
  int VerticalResolution() override { return pageHeight; }
  int HorizontalResolution() override { return pageWidth; }
  // "word000" is seven characters, so it is 42 wide.
  int TextWidth(std::string_view text) override { return 6 * static_cast<int>(text.size()); }
  void DrawText(int x, int y, std::string_view text) override { lines.push_back({x, y, std::string(text)}); }
  void DrawRule(int y) override { rules.push_back(y); }

  struct Line {
    int x, y;
    std::string text;
  };
  // What was drawn where, matches only (NumberedWords), in drawing order.
  std::vector<Line> Matches() const {
    std::vector<Line> matches;
    for (const Line& line : lines) {
      // rfind at position 0 is a starts-with test. The heading and the "Page" line do not start
      // with "word", so only match items are kept.
      if (line.text.rfind("word", 0) == 0) matches.push_back(line);
    }
    return matches;
  }

  int height = 9;
  int externalLeading = 1;
  int pageHeight = 605;  // 60 lines of 10: a heading of 2, 56 matches, a foot of 2
  int pageWidth = 60;    // one column of "word000" (42 wide, with a gap of 18)
  bool readable = true;
  std::vector<Line> lines;
  std::vector<int> rules;
};

// Matches printed on each page.
std::vector<int> PrintAll(MatchPrintout& printout, FakePrintDevice& device) {
  // BeginPrinting comes first, then pages from 1 while HasPage holds. Lines are cleared before
  // each page, so each count covers one page only.
  printout.BeginPrinting(device);
  std::vector<int> pages;
  for (int page = 1; printout.HasPage(page); ++page) {
    device.lines.clear();
    printout.PrintPage(device, page);
    pages.push_back(static_cast<int>(device.Matches().size()));
  }
  return pages;
}

TEST(MatchPrintoutTest, FillsPagesOfWholeColumnsAndNeverPrintsAnEmptyOne) {
  struct Case {
    int selected;
    int pageWidth;
    int columns;
    std::vector<int> pages;
  };
  // 56 lines a page: 130 matches make 56+56+18, and 0 make no page. Width 100 still fits one
  // column, since two need 42+18+42=102. Width 161 fits two columns, giving 112 a page, so 168
  // make 112+56.
  for (const Case& c : {Case{130, 60, 1, {56, 56, 18}}, Case{112, 60, 1, {56, 56}}, Case{1, 60, 1, {1}},
                        Case{0, 60, 1, {}}, Case{300, 100, 1, {56, 56, 56, 56, 56, 20}},
                        // Three columns: 42 + 18 + 42 + 18 + 42.
                        Case{300, 162, 3, {168, 132}}, Case{168, 161, 2, {112, 56}}}) {
    FakeMatchList list(NumberedWords(c.selected));
    list.SelectAll();
    MatchPrintout printout(kPrintJobTitle, list);
    FakePrintDevice device;
    device.pageWidth = c.pageWidth;
    EXPECT_EQ(PrintAll(printout, device), c.pages) << c.selected << " at " << c.pageWidth;
    EXPECT_EQ(printout.LinesPerPage(), 56);
    if (c.selected > 0) {
      EXPECT_EQ(printout.Columns(), c.columns);
    }
    EXPECT_EQ(printout.PageCount(), static_cast<int>(c.pages.size()));
  }
}

// Down the first column, then the next; a page that is not full spreads its
// matches evenly over the columns.
TEST(MatchPrintoutTest, RunsDownEachColumnInListOrder) {
  FakeMatchList list(NumberedWords(56 * 3 + 7));
  list.SelectAll();
  MatchPrintout printout(kPrintJobTitle, list);
  FakePrintDevice device;
  device.pageWidth = 162;
  printout.BeginPrinting(device);

  printout.PrintPage(device, 1);
  std::vector<FakePrintDevice::Line> page = device.Matches();
  ASSERT_EQ(page.size(), 168u);
  for (int k = 0; k < 168; ++k) {
    EXPECT_EQ(page[k].text, list.items[k]);
    // Columns are 60 apart (42 wide plus a gap of 18). Rows start after the two heading lines: the
    // first match of column 2 is at (60, 20).
    EXPECT_EQ(page[k].x, (k / 56) * 60);
    EXPECT_EQ(page[k].y, (2 + k % 56) * 10);
  }

  device.lines.clear();
  printout.PrintPage(device, 2);
  page = device.Matches();
  ASSERT_EQ(page.size(), 7u);
  // Seven leftovers over three columns run three, three and one, each column starting at y 20
  // under the heading.
  const std::vector<std::pair<int, int>> places = {{0, 20}, {0, 30}, {0, 40}, {60, 20}, {60, 30}, {60, 40}, {120, 20}};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(std::make_pair(page[k].x, page[k].y), places[k]) << k;
}

TEST(MatchPrintoutTest, HeadsEachPageAndNumbersIt) {
  FakeMatchList list(NumberedWords(2063));
  list.SelectAll();
  // Dropping index 5 leaves 2,062 selected, the count the heading shows with its thousands comma.
  list.selected.erase(5);
  MatchPrintout printout(kPrintJobTitle, list, {"word???", "everything"});
  FakePrintDevice device;
  device.pageWidth = 600;
  printout.BeginPrinting(device);
  // 9 columns of 56 make 504 a page, so 2,062 matches take four full pages and a fifth with 46.
  ASSERT_EQ(printout.PageCount(), 5);  // 9 columns of 56
  for (int page = 1; page <= 5; ++page) {
    device.lines.clear();
    device.rules.clear();
    printout.PrintPage(device, page);
    ASSERT_GE(device.lines.size(), 2u);
    EXPECT_EQ(device.lines.front().text, "Pattern: word???    Dictionary: everything    2,062 matches");
    EXPECT_EQ(device.lines.front().y, 0);
    EXPECT_EQ(device.rules, std::vector<int>{15});
    const std::string number = "Page " + std::to_string(page) + " of 5";
    EXPECT_EQ(device.lines.back().text, number);
    // The page number is centred: "Page 1 of 5" is 11 characters, 66 wide, so x is (600-66)/2 =
    // 267. Its y of 590 is the last of the 60 lines.
    EXPECT_EQ(device.lines.back().x, (600 - 6 * static_cast<int>(number.size())) / 2);
    EXPECT_EQ(device.lines.back().y, 590);
  }
  EXPECT_EQ(printout.Title(), "LOM Output");
}

TEST(MatchPrintoutTest, AHeadingTooWideShortensThePattern) {
  FakePrintDevice device;
  // With no pattern and no dictionary, only the count is left, and a count of one reads "match".
  EXPECT_EQ(MatchPrintout::HeadingText({}, 1, device, 600), "1 match");
  EXPECT_EQ(MatchPrintout::HeadingText({"", "common"}, 3, device, 600), "Dictionary: common    3 matches");
  const std::string longPattern(500, 'a');
  const std::string heading = MatchPrintout::HeadingText({longPattern, "common"}, 3, device, 600);
  EXPECT_LE(device.TextWidth(heading), 600);
  EXPECT_EQ(heading.rfind("Pattern: aaa", 0), 0u) << heading;
  // A pattern too wide is cut and ends in "...". The dictionary and the count stay whole, and the
  // heading fits in 600 units, which is 100 characters here.
  EXPECT_NE(heading.find("...    Dictionary: common    3 matches"), std::string::npos) << heading;
  EXPECT_EQ(GroupedNumber(515817), "515,817");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(1000), "1,000");
}

TEST(MatchPrintoutTest, TheSelectionIsTakenWhenBuilt) {
  FakeMatchList list({"alpha", "beta", "gamma"});
  list.selected = {0, 2};
  MatchPrintout printout(kPrintJobTitle, list);
  list.selected = {1};  // the printout keeps the selection it was built with
  FakePrintDevice device;
  printout.BeginPrinting(device);
  printout.PrintPage(device, 1);
  ASSERT_EQ(device.lines.size(), 4u);  // heading, two matches, page number
  EXPECT_EQ(device.lines[1].text, "alpha");
  EXPECT_EQ(device.lines[2].text, "gamma");
  EXPECT_EQ(device.lines[3].text, "Page 1 of 1");
}

TEST(MatchPrintoutTest, WithoutTextMetricsNoPageIsPrinted) {
  FakeMatchList list(NumberedWords(5));
  list.SelectAll();
  MatchPrintout printout(kPrintJobTitle, list);
  FakePrintDevice device;
  device.readable = false;
  EXPECT_TRUE(PrintAll(printout, device).empty());
  // With no metrics there is no page, even before printing starts again.
  EXPECT_FALSE(printout.HasPage(1));
  // Nor on a page too short for a heading, a match and a page number.
  device.readable = true;
  // 45 units hold only four lines of 10. A heading of 2, one match and a foot of 2 need five.
  device.pageHeight = 45;
  EXPECT_TRUE(PrintAll(printout, device).empty());
}

TEST(MatchPrintoutTest, AnUnreadableItemLeavesItsPlaceEmpty) {
  FakeMatchList list(NumberedWords(3));
  list.SelectAll();
  // Item 1 draws nothing but keeps its row, so "word002" lands at (2+2)*10 = 40 rather than 30.
  list.unreadable = {1};
  MatchPrintout printout(kPrintJobTitle, list);
  FakePrintDevice device;
  printout.BeginPrinting(device);
  printout.PrintPage(device, 1);
  const std::vector<FakePrintDevice::Line> matches = device.Matches();
  ASSERT_EQ(matches.size(), 2u);
  EXPECT_EQ(matches[1].text, "word002");
  EXPECT_EQ(matches[1].y, 40);
}

}  // namespace
}  // namespace lom::test
