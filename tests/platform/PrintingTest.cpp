// Printing matches to a PDF file through the printer object: the job's name,
// the print dialog, the pages and the lines on each.
#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPageSize>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/QtPrinter.h"
#include "tests/support/FakeMatchList.h"

namespace lom::test {

class NoBoxes : public MessageBoxes {
 public:
  void Show(const OwnerWindow*, const std::string& text, const std::string&, MessageIcon) override {
    shown.push_back(text);
  }
  std::vector<std::string> shown;
};

class PrintingTest : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir_;
  NoBoxes boxes_;

  // A printer writing a PDF at 72 dots an inch, with no margins and a page
  // exactly 60 lines of the default font high (and half a line to spare).
  void MakeSixtyLinePrinter(Printer& printer, const QString& file) {
    QPrinter& device = printer.Device();
    device.setOutputFormat(QPrinter::PdfFormat);
    device.setOutputFileName(file);
    device.setResolution(72);
    const QFontMetrics metrics(QApplication::font(), &device);
    const int line = metrics.height() + (metrics.leading() > 0 ? metrics.leading() : 0);
    device.setPageSize(
        QPageSize(QSizeF(300, 60 * line + line / 2), QPageSize::Point, "sixty lines", QPageSize::ExactMatch));
    device.setPageMargins(QMarginsF(0, 0, 0, 0));
  }

  static QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
  }

  // The printed lines of each page.
  static QList<QStringList> PagesOf(const QString& pdf) {
    QList<QStringList> pages;
    for (const QString& page : Run("pdftotext", {"-layout", pdf, "-"}).split('\f')) {
      QStringList lines;
      for (const QString& line : page.split('\n')) {
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
      }
      if (!lines.isEmpty()) pages << lines;
    }
    return pages;
  }

 private slots:
  void printsSixtyLinesAPageAndNoEmptyPage_data() {
    QTest::addColumn<int>("matches");
    QTest::addColumn<QList<int>>("pageLines");
    QTest::newRow("130") << 130 << QList<int>{60, 60, 10};
    QTest::newRow("120") << 120 << QList<int>{60, 60};
    QTest::newRow("1") << 1 << QList<int>{1};
  }

  void printsSixtyLinesAPageAndNoEmptyPage() {
    QFETCH(int, matches);
    QFETCH(QList<int>, pageLines);
    const QString file = dir_.filePath(QString("matches-%1.pdf").arg(matches));
    Printer printer(boxes_);
    MakeSixtyLinePrinter(printer, file);
    FakeMatchList list(NumberedWords(matches));
    list.SelectAll();
    MatchPrintout printout(kPrintJobTitle, list);
    QVERIFY(printer.Print(nullptr, printout, false));
    QCOMPARE(printout.LinesPerPage(), 60);

    const QString info = Run("pdfinfo", {file});
    QVERIFY2(info.contains(QRegularExpression(QString("Pages:\\s+%1\\n").arg(pageLines.size()))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression("Title:\\s+LOM Output\\n")), qPrintable(info));
    const QList<QStringList> pages = PagesOf(file);
    QCOMPARE(pages.size(), pageLines.size());
    int word = 0;
    for (int page = 0; page < pages.size(); ++page) {
      QCOMPARE(pages[page].size(), pageLines[page]);
      for (const QString& line : pages[page]) QCOMPARE(line, QString::fromStdString(list.items[word++]));
    }
  }

  void aCancelledPrintDialogPrintsNothing() {
    const QString file = dir_.filePath("cancelled.pdf");
    Printer printer(boxes_);
    MakeSixtyLinePrinter(printer, file);
    int dialogs = 0;
    printer.SetDialogRunner([&](QDialog&) {
      ++dialogs;
      return false;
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
    MakeSixtyLinePrinter(printer, file);
    printer.SetDialogRunner([&](QDialog&) {
      printer.Device().setPageOrientation(QPageLayout::Landscape);
      return true;
    });
    QVERIFY(printer.Setup(nullptr));
    FakeMatchList list(NumberedWords(3));
    list.SelectAll();
    MatchPrintout printout(kPrintJobTitle, list);
    QVERIFY(printer.Print(nullptr, printout, true));
    QCOMPARE(printer.Device().pageLayout().orientation(), QPageLayout::Landscape);
    const QString info = Run("pdfinfo", {file});
    const QRegularExpressionMatch size = QRegularExpression("Page size:\\s+(\\d+) x (\\d+) pts").match(info);
    QVERIFY2(size.hasMatch(), qPrintable(info));
    QVERIFY2(size.captured(1).toInt() > size.captured(2).toInt(), qPrintable(info));
  }
};

}  // namespace lom::test

QTEST_MAIN(lom::test::PrintingTest)
#include "PrintingTest.moc"
