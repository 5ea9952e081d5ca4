// Printing matches to a PDF file through the printer object, checked on the
// PDF's text and its places (pdftotext -bbox): the job's name, the margins,
// the heading and page numbers, the columns, the print preview.
#include <QApplication>
#include <QFile>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "platform/QtPrinter.h"
#include "tests/support/FakeMatchList.h"

namespace lom::test {

// Keeps the text of each message the printer would show instead of showing it, so a print that
// reports a problem does not wait on a dialog; the caption and icon are dropped.
class NoBoxes : public MessageBoxes {
 public:
  void Show(const OwnerWindow*, const std::string& text, const std::string&, MessageIcon) override {
    shown.push_back(text);
  }
  std::vector<std::string> shown;
};

// A word of a PDF page and where it is, in points from the top left.
struct PdfWord {
  QString text;
  QRectF box;
};

// Orders words by the top of their boxes; min_element and max_element with it find the highest and
// lowest words on a page.
bool Above(const PdfWord& a, const PdfWord& b) { return a.box.top() < b.box.top(); }

struct PdfPage {
  QSizeF size;
  QList<PdfWord> words;

  // The page must hold at least one word, since on an empty list min_element and max_element
  // return end(), which is then dereferenced.
  double TopLineTop() const { return std::min_element(words.begin(), words.end(), Above)->box.top(); }
  double FootLineTop() const { return std::max_element(words.begin(), words.end(), Above)->box.top(); }
  // The words of the line whose top is at `top`, from the left.
  QStringList LineAt(double top) const {
    QList<PdfWord> onLine;
    for (const PdfWord& word : words) {
      // A word whose top is within 1 point of `top` counts as on that line, so small differences
      // between the boxes of one line do not split it.
      if (qAbs(word.box.top() - top) < 1) onLine << word;
    }
    std::sort(onLine.begin(), onLine.end(),
              [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
    QStringList line;
    for (const PdfWord& word : onLine) line << word.text;
    return line;
  }
};

// 72 points to the inch and 25.4 mm to the inch, about 2.835 points a millimetre: 3 mm is about
// 8.5 points.
constexpr double kPointsPerMm = 72 / 25.4;

// 2,063 different words of three and four letters, as a search for short
// words lists them.
std::vector<std::string> ShortWords() {
  std::vector<std::string> words;
  // Each index becomes a word in base 26, last letter least significant; every third index gets
  // four letters, the rest three. For example, 0 gives "aaaa", 1 gives "aab" and 3 gives "aaad".
  // Indexes below 26^3 give distinct words of each length.
  for (int i = 0; i < 2063; ++i) {
    std::string word;
    for (int n = i, letters = (i % 3 == 0 ? 4 : 3); letters > 0; --letters, n /= 26) {
      word.insert(0, 1, static_cast<char>('a' + n % 26));
    }
    words.push_back(word);
  }
  // Sorted so the list order, which the printed columns are compared to, is alphabetical.
  std::sort(words.begin(), words.end());
  return words;
}

class PrintingTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  NoBoxes boxes_;

  static void PrintToPdf(Printer& printer, const QString& file) {
    // The printer writes to this PDF file instead of a real device, for pdftotext and pdfinfo to
    // read.
    printer.Device().setOutputFormat(QPrinter::PdfFormat);
    printer.Device().setOutputFileName(file);
  }

  static QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Only standard output is returned. A program that is missing or runs past 30 s yields
    // whatever was read, often nothing, so the caller finds no pages or no count.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  static QList<PdfPage> PagesOf(const QString& pdf) {
    QList<PdfPage> pages;
    const QString xhtml = Run("pdftotext", {"-bbox", pdf, "-"});
    // Matches either a page tag or a word tag. Group 1 is set only for a page tag, which starts a
    // new page; words that come before any page are dropped.
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">)re"
        R"re(|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = tag.globalMatch(xhtml); it.hasNext();) {
      const QRegularExpressionMatch match = it.next();
      if (!match.captured(1).isEmpty()) {
        pages << PdfPage{QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()), {}};
      } else if (!pages.isEmpty()) {
        const QPointF topLeft(match.captured(3).toDouble(), match.captured(4).toDouble());
        const QPointF bottomRight(match.captured(5).toDouble(), match.captured(6).toDouble());
        // Only "&amp;" is turned back into "&". Other XHTML escapes stay in the word's text.
        pages.last().words << PdfWord{match.captured(7).replace("&amp;", "&"), QRectF(topLeft, bottomRight)};
      }
    }
    return pages;
  }

  static int PageCount(const QString& pdf) {
    const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s+(\\d+)\\n").match(Run("pdfinfo", {pdf}));
    // -1 when pdfinfo prints no page count, so a comparison with the parsed page count fails
    // rather than matching an empty result.
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
  }

  // The preview's own Print, without its dialogs: what its Print button does
  // once the print dialog is accepted.
  static bool PrintFromPreview(QDialog& dialog) {
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    // Any dialog other than a print preview with its widget is refused, so a runner built on this
    // rejects the print dialog itself.
    if (!qobject_cast<QPrintPreviewDialog*>(&dialog) || !preview) return false;
    preview->print();
    return true;
  }

 private slots:
  void printsColumnsUnderAHeadingWithPageNumbersInsideTheMargins_data() {
    QTest::addColumn<double>("setMargin");
    QTest::addColumn<double>("leastMargin");
    // -1 leaves the printer's own margins, which then must be at least the default.
    QTest::newRow("the printer's margins") << -1.0 << Printer::kDefaultMarginMm;
    // Margins of 3 mm are asked for, but no word may come nearer the edge than
    // Printer::kLeastMarginMm.
    QTest::newRow("margins narrowed to 3 mm") << 3.0 << Printer::kLeastMarginMm;
  }

  void printsColumnsUnderAHeadingWithPageNumbersInsideTheMargins() {
    QFETCH(double, setMargin);
    QFETCH(double, leastMargin);
    const QString file = dir_.filePath(QString("short-words-%1.pdf").arg(setMargin));
    Printer printer(boxes_);
    PrintToPdf(printer, file);
    if (setMargin >= 0) {
      printer.Device().setPageMargins(QMarginsF(setMargin, setMargin, setMargin, setMargin), QPageLayout::Millimeter);
    }
    FakeMatchList list(ShortWords());
    list.SelectAll();
    MatchPrintout printout(kPrintJobTitle, list, {"???*", "everything"});
    QVERIFY(printer.Print(nullptr, printout, false));

    QVERIFY2(Run("pdfinfo", {file}).contains(QRegularExpression("Title:\\s+LOM Output\\n")), "the job's title");
    const QList<PdfPage> pages = PagesOf(file);
    QCOMPARE(pages.size(), PageCount(file));
    // One narrow column a page took 27.
    QVERIFY2(pages.size() <= 6, qPrintable(QString("%1 pages").arg(pages.size())));

    // Half a point of slack allows for rounding in the boxes pdftotext reports.
    const double margin = leastMargin * kPointsPerMm - 0.5;
    QStringList printed;
    for (int page = 0; page < pages.size(); ++page) {
      const PdfPage& on = pages[page];
      const QRectF inside(margin, margin, on.size.width() - 2 * margin, on.size.height() - 2 * margin);
      for (const PdfWord& word : on.words) {
        // Each word's whole box must lie inside the margins, not just its corner.
        QVERIFY2(inside.contains(word.box),
                 qPrintable(QString("\"%1\" on page %2 lies in the margin").arg(word.text).arg(page + 1)));
      }
      // The highest line is the heading and the lowest is the page number.
      const double top = on.TopLineTop();
      const double foot = on.FootLineTop();
      QCOMPARE(on.LineAt(top), QStringList({"Pattern:", "???*", "Dictionary:", "everything", "2,063", "matches"}));
      QCOMPARE(on.LineAt(foot), QStringList({"Page", QString::number(page + 1), "of", QString::number(pages.size())}));

      // The matches, down each column from the left.
      QList<PdfWord> matches;
      for (const PdfWord& word : on.words) {
        // Matches are the words strictly between the heading and the foot, with a 1-point slack
        // that keeps those two lines out.
        if (word.box.top() > top + 1 && word.box.top() < foot - 1) matches << word;
      }
      // Words whose left edges differ by more than a point are in different columns, and within a
      // column they are ordered by top. This gives the reading order down each column from the
      // left.
      std::sort(matches.begin(), matches.end(), [](const PdfWord& a, const PdfWord& b) {
        return qAbs(a.box.left() - b.box.left()) > 1 ? a.box.left() < b.box.left() : a.box.top() < b.box.top();
      });
      QSet<int> columns;
      for (const PdfWord& word : matches) {
        printed << word.text;
        columns.insert(qRound(word.box.left()));
      }
      // Only the first page is checked, because the last page may fill fewer columns.
      if (page == 0) QVERIFY2(columns.size() >= 5, qPrintable(QString("%1 columns").arg(columns.size())));
    }
    QStringList expected;
    for (const std::string& word : list.items) expected << QString::fromStdString(word);
    // Across all pages, the printed matches equal the whole sorted list, so none was lost,
    // repeated or moved.
    QCOMPARE(printed, expected);
  }

  void thePreviewShowsThePagesAndPrintsThem() {
    const QString file = dir_.filePath("previewed.pdf");
    Printer printer(boxes_);
    PrintToPdf(printer, file);
    int previewPages = 0;
    // Brings the preview up to date, records how many pages it shows, then prints the way the
    // preview's Print button would.
    printer.SetDialogRunner([&](QDialog& dialog) {
      auto* preview = dialog.findChild<QPrintPreviewWidget*>();
      if (!preview) return false;
      preview->updatePreview();
      previewPages = preview->pageCount();
      return PrintFromPreview(dialog);
    });
    FakeMatchList list(ShortWords());
    list.SelectAll();
    MatchPrintout printout(kPrintJobTitle, list);
    QVERIFY(printer.Print(nullptr, printout));
    QVERIFY(printout.PageCount() > 1);
    QCOMPARE(previewPages, printout.PageCount());
    QCOMPARE(PageCount(file), printout.PageCount());
  }

  void aCancelledPreviewPrintsNothing() {
    const QString file = dir_.filePath("cancelled.pdf");
    Printer printer(boxes_);
    PrintToPdf(printer, file);
    int dialogs = 0;
    printer.SetDialogRunner([&](QDialog& dialog) {
      ++dialogs;
      // Accepts every dialog except the print preview. The test expects exactly one dialog run and
      // no PDF file written.
      return !qobject_cast<QPrintPreviewDialog*>(&dialog);
    });
    FakeMatchList list(NumberedWords(5));
    list.SelectAll();
    MatchPrintout printout(kPrintJobTitle, list);
    QVERIFY(!printer.Print(nullptr, printout));
    QCOMPARE(dialogs, 1);
    QVERIFY(!QFile::exists(file));
  }

  void aPrinterSetupChoiceStaysForTheNextPrint() {
    const QString file = dir_.filePath("landscape.pdf");
    Printer printer(boxes_);
    PrintToPdf(printer, file);
    printer.SetDialogRunner([&](QDialog&) {
      // Acts like a user choosing landscape in the setup dialog. The later print uses
      // PrintFromPreview, and a PDF page wider than tall shows that the choice was kept.
      printer.Device().setPageOrientation(QPageLayout::Landscape);
      return true;
    });
    QVERIFY(printer.Setup(nullptr));
    printer.SetDialogRunner(PrintFromPreview);
    FakeMatchList list(NumberedWords(3));
    list.SelectAll();
    MatchPrintout printout(kPrintJobTitle, list);
    QVERIFY(printer.Print(nullptr, printout, true));
    QCOMPARE(printer.Device().pageLayout().orientation(), QPageLayout::Landscape);
    const QList<PdfPage> pages = PagesOf(file);
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].size.width() > pages[0].size.height());
  }
};

}  // namespace lom::test

QTEST_MAIN(lom::test::PrintingTest)
#include "PrintingTest.moc"
