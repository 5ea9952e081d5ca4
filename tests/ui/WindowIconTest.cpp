// The program's icon on its windows: the main window's own, and that of the
// windows the desktop layer opens for it (help, message boxes), which cannot
// reach the icon themselves and take the application's.
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMessageBox>
#include <QtTest>

#include "platform/HelpWindow.h"
#include "tests/support/TestDictionaries.h"
#include "tests/ui/TemporaryCache.h"
#include "tests/ui/TestProgram.h"
#include "ui/ProgramIcon.h"

namespace lom::test {

class WindowIconTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(UseTemporaryCacheFolder());
    dictionary_ = QString::fromStdString(WriteTestDictionary({"cat", "cot", "cut"}));
    QVERIFY(!dictionary_.isEmpty());
  }
  void cleanupTestCase() { QFile::remove(dictionary_); }

  void everyWindowCarriesTheProgramsIcon() {
    HelpWindow help;
    TestProgram program(dictionary_, "[View]\nLiveResults=0\n", &help);
    QVERIFY(program.Ready());
    QFile file(QString::fromStdString(program.app.HelpPath()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body><h1><a name=\"contents\"></a>Contents</h1></body></html>");
    file.close();
    program.Start();
    QVERIFY(program.app.Services()->ShowHelp(HelpCommand::Contents, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&help));

    const QImage icon = DrawProgramIcon(32);
    QCOMPARE(IconImage(program.Frame().windowIcon()), icon);
    QCOMPARE(IconImage(help.windowIcon()), icon);
    QCOMPARE(IconImage(help.windowHandle()->icon()), icon);
    QMessageBox box(QMessageBox::Information, QStringLiteral("caption"), QStringLiteral("text"));
    QCOMPARE(IconImage(box.windowIcon()), icon);
  }

 private:
  static QImage IconImage(const QIcon& icon) {
    return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }

  QString dictionary_;
};

}  // namespace lom::test

QTEST_MAIN(lom::test::WindowIconTest)
#include "WindowIconTest.moc"
