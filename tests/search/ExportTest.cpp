// Copying the selected matches to the clipboard, and laying them out on pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "search/ClipboardExport.h"
#include "search/MatchPrintout.h"
#include "tests/support/FakeMatchList.h"

namespace lom::test {
namespace {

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
  list.selected = {3, 0, 2};
  EXPECT_TRUE(CopyMatches(list, clipboard, nullptr));
  EXPECT_EQ(clipboard.content, "abc\nde\nfgh\n");

  list.selected = {1};
  EXPECT_TRUE(CopyMatches(list, clipboard, nullptr));
  EXPECT_EQ(clipboard.content, "caf\xE9\n");

  list.selected = {0, 1};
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

class FakePrintDevice : public PrintDevice {
 public:
  bool ReadTextMetrics(int& h, int& leading) override {
    h = height;
    leading = externalLeading;
    return readable;
  }
  int VerticalResolution() override { return pageHeight; }
  void DrawText(int x, int y, std::string_view text) override { lines.push_back({x, y, std::string(text)}); }

  struct Line {
    int x, y;
    std::string text;
  };
  int height = 9;
  int externalLeading = 1;
  int pageHeight = 605;  // 60 lines of 10
  bool readable = true;
  std::vector<Line> lines;
};

// Lines printed on each page.
std::vector<int> PrintAll(MatchPrintout& printout, FakePrintDevice& device) {
  printout.BeginPrinting(device);
  std::vector<int> pages;
  for (int page = 1; printout.HasPage(page); ++page) {
    device.lines.clear();
    printout.PrintPage(device, page);
    pages.push_back(static_cast<int>(device.lines.size()));
  }
  return pages;
}

TEST(MatchPrintoutTest, FillsPagesOfWholeLinesAndNeverPrintsAnEmptyOne) {
  struct Case {
    int selected;
    std::vector<int> pages;
  };
  for (const Case& c : {Case{130, {60, 60, 10}}, Case{120, {60, 60}}, Case{1, {1}}, Case{0, {}}}) {
    FakeMatchList list(NumberedWords(c.selected));
    list.SelectAll();
    MatchPrintout printout(kPrintJobTitle, list);
    FakePrintDevice device;
    EXPECT_EQ(PrintAll(printout, device), c.pages) << c.selected;
    EXPECT_EQ(printout.LinesPerPage(), 60);
    EXPECT_EQ(printout.LineHeight(), 10);
  }
}

TEST(MatchPrintoutTest, DrawsFromTheTopLeftOneLineHeightApart) {
  FakeMatchList list({"alpha", "beta", "gamma"});
  list.selected = {0, 2};
  MatchPrintout printout(kPrintJobTitle, list);
  list.selected = {1};  // the printout keeps the selection it was built with
  FakePrintDevice device;
  printout.BeginPrinting(device);
  printout.PrintPage(device, 1);
  ASSERT_EQ(device.lines.size(), 2u);
  EXPECT_EQ(device.lines[0].text, "alpha");
  EXPECT_EQ(device.lines[0].y, 0);
  EXPECT_EQ(device.lines[1].text, "gamma");
  EXPECT_EQ(device.lines[1].y, 10);
  EXPECT_EQ(printout.Title(), "LOM Output");
}

TEST(MatchPrintoutTest, WithoutTextMetricsNoPageIsPrinted) {
  FakeMatchList list(NumberedWords(5));
  list.SelectAll();
  MatchPrintout printout(kPrintJobTitle, list);
  FakePrintDevice device;
  device.readable = false;
  EXPECT_TRUE(PrintAll(printout, device).empty());
  EXPECT_FALSE(printout.HasPage(1));
}

TEST(MatchPrintoutTest, AnUnreadableItemLeavesItsLineEmpty) {
  FakeMatchList list(NumberedWords(3));
  list.SelectAll();
  list.unreadable = {1};
  MatchPrintout printout(kPrintJobTitle, list);
  FakePrintDevice device;
  printout.BeginPrinting(device);
  printout.PrintPage(device, 1);
  ASSERT_EQ(device.lines.size(), 2u);
  EXPECT_EQ(device.lines[1].text, "word002");
  EXPECT_EQ(device.lines[1].y, 20);
}

}  // namespace
}  // namespace lom::test
