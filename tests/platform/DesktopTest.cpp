// Tests of the desktop services on Qt: the Windows-1252 conversions, the
// clipboard, the message boxes and the help window with the real help file.
// Message boxes are answered from a timer, so no test ever waits on a user.
#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMessageBox>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "dictionary/Windows1252.h"
#include "pattern/PatternErrors.h"
#include "platform/HelpWindow.h"
#include "platform/QtClipboard.h"
#include "platform/QtMessageBoxes.h"
#include "platform/QtText.h"
#include "resources/StringTable.h"
#include "search/ClipboardExport.h"
#include "tests/support/FakeMatchList.h"

namespace lom {
namespace {

// The two boxes the program shows most; the help file quotes them too.
const char kNoDictionaryText[] =
    "The current dictionary is invalid: use File/Setup... to open the LOM Properties dialog, then select a new "
    "dictionary.";
const char kLookupFailureText[] =
    "No supported dictionary is running. Please start the dictionary you wish to use, then try the command again.";

// The program's windows are widgets that are also owners.
class WidgetOwner : public QWidget, public OwnerWindow {
 public:
  std::uint32_t NativeWindowId() const override { return 0; }
};

// What a message box looked like while it was open.
struct SeenBox {
  bool found = false;
  QString text;
  QString caption;
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons standardButtons;
  qsizetype buttonCount = 0;
  Qt::WindowModality modality = Qt::NonModal;
  QWidget* parent = nullptr;
};

// Runs `show`, which must open a modal box, and answers the box with its OK
// button. Whatever modal window appears is closed, so a wrong one fails the
// test instead of hanging it.
template <typename Show>
SeenBox AnswerBox(Show show) {
  SeenBox seen;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) return;
    poll.stop();
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box == nullptr) {
      modal->close();
      return;
    }
    seen = {true,
            box->text(),
            box->windowTitle(),
            box->textFormat(),
            box->icon(),
            box->standardButtons(),
            box->buttons().size(),
            box->windowModality(),
            box->parentWidget()};
    box->button(QMessageBox::Ok)->click();
  });
  poll.start();
  show();
  return seen;
}

// A cursor at the text an anchor names, or a null cursor.
QTextCursor AnchorCursor(QTextDocument* document, const QString& name) {
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorNames().contains(name)) {
        QTextCursor cursor(document);
        cursor.setPosition(it.fragment().position());
        return cursor;
      }
    }
  }
  return QTextCursor();
}

// A point inside the first link to `href` that is on screen, or a null point.
QPoint VisibleLink(QTextBrowser* browser, const QString& href) {
  QTextDocument* document = browser->document();
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorHref() != href) continue;
      // Between the fragment's first two characters, so inside the link.
      QTextCursor cursor(document);
      cursor.setPosition(it.fragment().position() + 1);
      const QPoint point = browser->cursorRect(cursor).center() - QPoint(2, 0);
      if (browser->viewport()->rect().contains(point)) return point;
    }
  }
  return QPoint();
}

// The help file as the help window reads it.
QString HelpFileText() {
  QFile file(QStringLiteral(LOM_HELP_FILE));
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}

// A dark desktop theme's palette: light text on dark grounds.
QPalette DarkPalette() {
  QPalette palette;
  const QColor window(0x35, 0x35, 0x35);
  const QColor base(0x24, 0x24, 0x24);
  const QColor text(0xee, 0xee, 0xee);
  palette.setColor(QPalette::Window, window);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, base);
  palette.setColor(QPalette::AlternateBase, QColor(0x3a, 0x3a, 0x3a));
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, window);
  palette.setColor(QPalette::ButtonText, text);
  palette.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
  palette.setColor(QPalette::Highlight, QColor(0x2a, 0x62, 0xa8));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  return palette;
}

// Contrast as the readability guidelines for the web measure it: from 1 (the
// same colour) to 21 (black on white); body text wants at least 4.5.
double RelativeLuminance(QRgb rgb) {
  const auto channel = [](int value) {
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double Contrast(QRgb a, QRgb b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of text painted in an area: its commonest colour is the
// ground, and the pixel that stands out from it most is the core of a glyph.
double TextContrast(const QImage& painted) {
  const QImage image = painted.convertToFormat(QImage::Format_RGB32);
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y)];
  }
  QRgb ground = 0;
  int most = 0;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
    if (it.value() > most) std::tie(ground, most) = std::pair(it.key(), it.value());
  }
  double best = 1;
  for (auto it = counts.cbegin(); it != counts.cend(); ++it) best = std::max(best, Contrast(ground, it.key()));
  return best;
}

// The first run of text in the document that `match` picks, selected.
QTextCursor FirstFragment(QTextDocument* document,
                          const std::function<bool(const QTextBlock&, const QTextFragment&)>& match) {
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.text().trimmed().isEmpty() || !match(block, fragment)) continue;
      QTextCursor cursor(document);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      return cursor;
    }
  }
  return QTextCursor();
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();

  void everyByteRoundTrips();
  void unicodeToWindows1252_data();
  void unicodeToWindows1252();

  void clipboardHoldsTheConvertedText_data();
  void clipboardHoldsTheConvertedText();
  void copiedMatchesArePlainTextLines();

  void messageBoxShowsTheTextAsGiven_data();
  void messageBoxShowsTheTextAsGiven();
  void messageBoxGoesOverAnOpenDialog();

  void helpOpensAtTheTopicAsked_data();
  void helpOpensAtTheTopicAsked();
  void helpNavigatesWithLinksAndButtons();
  void helpRefusesAFileItCannotRead_data();
  void helpRefusesAFileItCannotRead();

  void helpIsReadableInADarkPalette_data();
  void helpIsReadableInADarkPalette();
  void helpOpensBesideItsWindow_data();
  void helpOpensBesideItsWindow();

  void helpFitsTheWindowsWidth_data();
  void helpFitsTheWindowsWidth();
  void helpFileLinksAndAnchorsPair();
  void helpFileQuotesTheProgramsTexts_data();
  void helpFileQuotesTheProgramsTexts();

 private:
  QTextBrowser* HelpBrowser() const { return help_->findChild<QTextBrowser*>(QStringLiteral("helpBrowser")); }
  void ClickButton(const char* name) {
    auto* button = help_->findChild<QPushButton*>(QString::fromLatin1(name));
    QVERIFY(button != nullptr);
    QVERIFY(button->isEnabled());
    button->click();
  }

  const std::string helpFile_ = LOM_HELP_FILE;
  // One window for every help test: the program keeps one for all requests.
  std::unique_ptr<HelpWindow> help_;
};

void DesktopTest::initTestCase() { help_ = std::make_unique<HelpWindow>(); }

void DesktopTest::everyByteRoundTrips() {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte) bytes.push_back(static_cast<char>(byte));

  const QString text = FromWindows1252(bytes);
  QCOMPARE(text.size(), 256);
  for (int byte = 0; byte < 256; ++byte) {
    QCOMPARE(static_cast<char32_t>(text.at(byte).unicode()), Windows1252ToUnicode(static_cast<unsigned char>(byte)));
  }
  QCOMPARE(ToWindows1252(text), bytes);
  // Qt's UTF-8 and the engines' agree, so words reach the outside world the
  // same way from either side.
  QCOMPARE(ToUtf8Bytes(text), Windows1252ToUtf8(bytes));
  QCOMPARE(FromUtf8Bytes(Windows1252ToUtf8(bytes)), text);
}

void DesktopTest::unicodeToWindows1252_data() {
  QTest::addColumn<QString>("unicode");
  QTest::addColumn<QByteArray>("windows1252");

  QTest::newRow("euro sign") << QStringLiteral(u"\u20AC") << QByteArray("\x80");
  QTest::newRow("e acute") << QStringLiteral(u"\u00E9") << QByteArray("\xE9");
  QTest::newRow("a word with both") << QStringLiteral(u"caf\u00E9 \u20AC5")
                                    << QByteArray(
                                           "caf\xE9 \x80"
                                           "5");
  QTest::newRow("Greek omega, outside the set") << QStringLiteral(u"\u03A9") << QByteArray("?");
  QTest::newRow("one '?' for a character beyond 16 bits") << QStringLiteral(u"a\U0001F600b") << QByteArray("a?b");
  QTest::newRow("a lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
}

void DesktopTest::unicodeToWindows1252() {
  QFETCH(QString, unicode);
  QFETCH(QByteArray, windows1252);

  QCOMPARE(ToWindows1252(unicode), windows1252.toStdString());
  if (!windows1252.contains('?')) QCOMPARE(FromWindows1252(windows1252.toStdString()), unicode);
}

void DesktopTest::clipboardHoldsTheConvertedText_data() {
  QTest::addColumn<QByteArray>("windows1252");
  QTest::addColumn<QString>("expected");

  QTest::newRow("accents and the euro sign")
      << QByteArray("caf\xE9\nco\xFBt \x80\n") << QStringLiteral(u"caf\u00E9\nco\u00FBt \u20AC\n");
  QTest::newRow("bytes 1252 leaves undefined") << QByteArray("a\n\x81\x9D\n") << QStringLiteral(u"a\n\u0081\u009D\n");
}

void DesktopTest::clipboardHoldsTheConvertedText() {
  QFETCH(QByteArray, windows1252);
  QFETCH(QString, expected);

  QtClipboard clipboard;
  WidgetOwner owner;
  QVERIFY(clipboard.SetText(&owner, windows1252.toStdString()));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  QVERIFY(data != nullptr);
  QCOMPARE(data->formats(), QStringList{QStringLiteral("text/plain")});
  QCOMPARE(data->text(), expected);
}

// What another program pastes: UTF-8 lines ended by a line feed alone, and
// nothing after the last one.
void DesktopTest::copiedMatchesArePlainTextLines() {
  test::FakeMatchList list({"cat", "caf\xE9", "cot", "cut"});
  list.selected = {0, 1, 3};
  QtClipboard clipboard;
  WidgetOwner owner;
  QVERIFY(CopyMatches(list, clipboard, &owner));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  QVERIFY(data != nullptr);
  QCOMPARE(data->data(QStringLiteral("text/plain")), QByteArray("cat\ncaf\xC3\xA9\ncut\n"));
}

void DesktopTest::messageBoxShowsTheTextAsGiven_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QByteArray>("caption");
  QTest::addColumn<MessageIcon>("icon");
  QTest::addColumn<bool>("owned");
  QTest::addColumn<QMessageBox::Icon>("expectedIcon");

  QTest::newRow("no dictionary, over its window")
      << QByteArray(kNoDictionaryText) << QByteArray("No Dictionary Available") << MessageIcon::Exclamation << true
      << QMessageBox::Warning;
  QTest::newRow("lookup failure, without an owner")
      << QByteArray(kLookupFailureText) << QByteArray("Dictionary Lookup Failure") << MessageIcon::Information << false
      << QMessageBox::Information;
}

void DesktopTest::messageBoxShowsTheTextAsGiven() {
  QFETCH(QByteArray, text);
  QFETCH(QByteArray, caption);
  QFETCH(MessageIcon, icon);
  QFETCH(bool, owned);
  QFETCH(QMessageBox::Icon, expectedIcon);

  WidgetOwner owner;
  QtMessageBoxes boxes;
  const SeenBox seen =
      AnswerBox([&] { boxes.Show(owned ? &owner : nullptr, text.toStdString(), caption.toStdString(), icon); });

  QVERIFY(seen.found);
  QCOMPARE(ToWindows1252(seen.text), text.toStdString());
  QCOMPARE(ToWindows1252(seen.caption), caption.toStdString());
  // Plain text shows each "\n" as a line break and never reads markup.
  QCOMPARE(seen.format, Qt::PlainText);
  QCOMPARE(seen.icon, expectedIcon);
  QCOMPARE(seen.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(seen.buttonCount, 1);
  QCOMPARE(seen.parent, owned ? static_cast<QWidget*>(&owner) : nullptr);
  QCOMPARE(seen.modality, owned ? Qt::WindowModal : Qt::ApplicationModal);
}

// A box asked for while one of the program's dialogs is open (a failed Save
// As Defaults) hangs off that dialog, where the user is, not off the window
// beneath it.
void DesktopTest::messageBoxGoesOverAnOpenDialog() {
  WidgetOwner owner;
  QDialog dialog(&owner);
  QtMessageBoxes boxes;
  SeenBox seen;
  QTimer::singleShot(0, &dialog, [&] {
    seen = AnswerBox([&] { boxes.Show(&owner, "text", "caption", MessageIcon::Exclamation); });
    dialog.reject();
  });
  dialog.exec();
  QVERIFY(seen.found);
  QCOMPARE(seen.parent, static_cast<QWidget*>(&dialog));
  QCOMPARE(seen.modality, Qt::WindowModal);
}

void DesktopTest::helpOpensAtTheTopicAsked_data() {
  QTest::addColumn<HelpCommand>("command");
  QTest::addColumn<int>("data");
  QTest::addColumn<QString>("anchor");
  QTest::addColumn<QString>("heading");

  const QString contents = QStringLiteral("contents");
  const QString title = QStringLiteral("LOM Word Search Help");
  QTest::newRow("the main window") << HelpCommand::Context << 4250 << QStringLiteral("topic-4250")
                                   << QStringLiteral("The main window");
  QTest::newRow("the properties dialog") << HelpCommand::Context << 4310 << QStringLiteral("topic-4310")
                                         << QStringLiteral("The LOM Properties dialog");
  QTest::newRow("the About box") << HelpCommand::Context << 4010 << QStringLiteral("topic-4010")
                                 << QStringLiteral("About LOM");
  QTest::newRow("contents") << HelpCommand::Contents << 0 << contents << title;
  QTest::newRow("using help") << HelpCommand::HelpOnHelp << 0 << QStringLiteral("using-help")
                              << QStringLiteral("Using help");
  QTest::newRow("an unknown context shows the contents") << HelpCommand::Context << 9999 << contents << title;
}

void DesktopTest::helpOpensAtTheTopicAsked() {
  QFETCH(HelpCommand, command);
  QFETCH(int, data);
  QFETCH(QString, anchor);
  QFETCH(QString, heading);

  QVERIFY(help_->Show(nullptr, helpFile_, command, data));
  QVERIFY(QTest::qWaitForWindowExposed(help_.get()));
  QCOMPARE(help_->windowTitle(), QStringLiteral("LOM Help"));
  QCOMPARE(help_->currentAnchor(), anchor);

  QTextBrowser* browser = HelpBrowser();
  QVERIFY(browser != nullptr);
  // Still read as HTML despite the file's extension.
  QCOMPARE(browser->documentTitle(), QStringLiteral("LOM Word Search Help"));
  const QTextCursor at = AnchorCursor(browser->document(), anchor);
  QVERIFY(!at.isNull());
  QCOMPARE(at.block().text().trimmed(), heading);
  // Scrolled to: the anchor's heading is on screen.
  QVERIFY(browser->viewport()->rect().intersects(browser->cursorRect(at)));
}

void DesktopTest::helpNavigatesWithLinksAndButtons() {
  QVERIFY(help_->Show(nullptr, helpFile_, HelpCommand::Contents, 0));
  QVERIFY(help_->Show(nullptr, helpFile_, HelpCommand::Context, 4250));
  QVERIFY(QTest::qWaitForWindowExposed(help_.get()));

  // A link on the main window's page, clicked with the mouse.
  QTextBrowser* browser = HelpBrowser();
  QVERIFY(browser != nullptr);
  const QPoint onLink = VisibleLink(browser, QStringLiteral("#patterns"));
  QVERIFY(!onLink.isNull());
  QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, onLink);
  QCOMPARE(help_->currentAnchor(), QStringLiteral("patterns"));
  QCOMPARE(browser->documentTitle(), QStringLiteral("LOM Word Search Help"));

  ClickButton("backButton");
  QCOMPARE(help_->currentAnchor(), QStringLiteral("topic-4250"));
  ClickButton("backButton");
  QCOMPARE(help_->currentAnchor(), QStringLiteral("contents"));
  ClickButton("forwardButton");
  QCOMPARE(help_->currentAnchor(), QStringLiteral("topic-4250"));
  ClickButton("contentsButton");
  QCOMPARE(help_->currentAnchor(), QStringLiteral("contents"));
  QVERIFY(!help_->findChild<QPushButton*>(QStringLiteral("forwardButton"))->isEnabled());

  // F1 in help explains help.
  help_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(help_.get()));
  QTest::keyClick(browser, Qt::Key_F1);
  QCOMPARE(help_->currentAnchor(), QStringLiteral("using-help"));
}

void DesktopTest::helpRefusesAFileItCannotRead_data() {
  QTest::addColumn<QString>("path");

  QTest::newRow("missing") << QDir::temp().filePath(QStringLiteral("no-such-dir/lom.hlp"));
  QTest::newRow("a directory") << QDir::tempPath();
}

void DesktopTest::helpRefusesAFileItCannotRead() {
  QFETCH(QString, path);

  HelpWindow help;
  QVERIFY(!help.Show(nullptr, ToUtf8Bytes(path), HelpCommand::Contents, 0));
  QVERIFY(!help.isVisible());
}

void DesktopTest::helpFileLinksAndAnchorsPair() {
  const QString html = HelpFileText();
  QVERIFY(!html.isEmpty());
  QTextDocument document;
  document.setHtml(html);

  QSet<QString> targets;
  QSet<QString> anchors;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      const QString href = format.anchorHref();
      if (!href.isEmpty()) {
        // Every link stays inside the file.
        QVERIFY2(href.startsWith(QLatin1Char('#')), qPrintable(href));
        targets.insert(href.mid(1));
      }
      for (const QString& name : format.anchorNames()) anchors.insert(name);
    }
  }
  // Every link leads somewhere, and every topic can be reached by a link.
  QCOMPARE(targets, anchors);
}

// Headings, table heads and code, painted after the desktop turns to a dark
// theme with help open: each stands out from its ground as body text must.
void DesktopTest::helpIsReadableInADarkPalette_data() {
  using Match = std::function<bool(const QTextBlock&, const QTextFragment&)>;
  QTest::addColumn<Match>("match");

  QTest::newRow("heading") << Match(
      [](const QTextBlock& block, const QTextFragment&) { return block.blockFormat().headingLevel() == 2; });
  QTest::newRow("table head") << Match([](const QTextBlock& block, const QTextFragment& fragment) {
    QTextTable* table = QTextCursor(block).currentTable();
    return table && table->cellAt(fragment.position()).row() == 0;
  });
  QTest::newRow("code") << Match([](const QTextBlock&, const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    return format.fontFixedPitch() || format.fontFamilies().toStringList().contains(QStringLiteral("monospace"));
  });
}

void DesktopTest::helpIsReadableInADarkPalette() {
  using Match = std::function<bool(const QTextBlock&, const QTextFragment&)>;
  QFETCH(Match, match);

  const QPalette light = QApplication::palette();
  HelpWindow help;
  QVERIFY(help.Show(nullptr, helpFile_, HelpCommand::Contents, 0));
  QVERIFY(QTest::qWaitForWindowExposed(&help));
  QApplication::setPalette(DarkPalette());
  const auto restore = qScopeGuard([&] { QApplication::setPalette(light); });
  QCoreApplication::processEvents();

  QTextBrowser* browser = help.browser();
  const QTextCursor found = FirstFragment(browser->document(), match);
  QVERIFY(!found.isNull());
  // Scrolled to by the scroll bar: a text cursor in view would draw a caret.
  const QRectF block = browser->document()->documentLayout()->blockBoundingRect(found.block());
  browser->verticalScrollBar()->setValue(static_cast<int>(block.top()) - 20);
  QTextCursor start = found;
  start.setPosition(found.selectionStart());
  QTextCursor end = found;
  end.setPosition(found.selectionEnd());
  const QRect area = browser->cursorRect(start).united(browser->cursorRect(end));
  QVERIFY(browser->viewport()->rect().contains(area));

  const double contrast = TextContrast(browser->viewport()->grab(area).toImage());
  QVERIFY2(contrast >= 4.5,
           qPrintable(QStringLiteral("contrast %1 for \"%2\"").arg(contrast).arg(found.selectedText())));
}

// Help opens beside the window it was asked from where the screen has room,
// and whole on the screen wherever that window is.
void DesktopTest::helpOpensBesideItsWindow_data() {
  QTest::addColumn<QRectF>("main");  // in fractions of the screen's free area
  QTest::addColumn<bool>("beside");

  QTest::newRow("room on the right") << QRectF(0, 0, 0.3, 0.6) << true;
  QTest::newRow("room on the left") << QRectF(0.7, 0.1, 0.3, 0.6) << true;
  QTest::newRow("low on the screen") << QRectF(0.05, 0.75, 0.3, 0.25) << true;
  QTest::newRow("filling the screen") << QRectF(0, 0, 1, 1) << false;
}

void DesktopTest::helpOpensBesideItsWindow() {
  QFETCH(QRectF, main);
  QFETCH(bool, beside);

  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  WidgetOwner window;
  window.setWindowTitle(QStringLiteral("LOM Word Search"));
  window.show();
  QVERIFY(QTest::qWaitForWindowExposed(&window));
  // Placed by its frame, as the placement of the program's window is.
  const QMargins frame(window.geometry().left() - window.frameGeometry().left(),
                       window.geometry().top() - window.frameGeometry().top(),
                       window.frameGeometry().right() - window.geometry().right(),
                       window.frameGeometry().bottom() - window.geometry().bottom());
  const QRect wanted(area.left() + qRound(main.x() * area.width()), area.top() + qRound(main.y() * area.height()),
                     qRound(main.width() * area.width()), qRound(main.height() * area.height()));
  window.resize(wanted.size().shrunkBy(frame));
  window.move(wanted.topLeft());
  QTRY_COMPARE(window.frameGeometry(), wanted);

  HelpWindow help;
  QVERIFY(help.Show(&window, helpFile_, HelpCommand::Context, 4250));
  QVERIFY(QTest::qWaitForWindowExposed(&help));
  const QRect placed = help.frameGeometry();
  QVERIFY2(area.contains(placed), qPrintable(QStringLiteral("help at %1,%2 %3x%4")
                                                 .arg(placed.x())
                                                 .arg(placed.y())
                                                 .arg(placed.width())
                                                 .arg(placed.height())));
  if (beside) {
    QVERIFY(!placed.intersects(wanted));
    QCOMPARE(placed.top(), std::min(wanted.top(), area.bottom() + 1 - placed.height()));
  }
  // Still wide enough to read.
  QVERIFY(help.width() >= 400);
}

// At the window's first size every line of help wraps or fits: nothing needs
// scrolling sideways to be read.
void DesktopTest::helpFitsTheWindowsWidth_data() {
  QTest::addColumn<int>("topic");
  QTest::newRow("contents") << 0;
  QTest::newRow("main window") << 4250;
  QTest::newRow("properties dialog") << 4310;
  QTest::newRow("About box") << 4010;
}

void DesktopTest::helpFitsTheWindowsWidth() {
  QFETCH(int, topic);
  HelpWindow help;
  QVERIFY(help.Show(nullptr, helpFile_, HelpCommand::Context, topic));
  QVERIFY(QTest::qWaitForWindowExposed(&help));
  QTextBrowser* browser = help.browser();
  // The browser lays a long document out bit by bit as it is read: read it
  // to the end.
  for (int pass = 0; pass < 3; ++pass) {
    QTest::qWait(100);
    browser->verticalScrollBar()->setValue(browser->verticalScrollBar()->maximum());
  }
  QCOMPARE(browser->horizontalScrollBar()->maximum(), 0);
  QVERIFY(browser->document()->size().width() <= browser->viewport()->width());
}

void DesktopTest::helpFileQuotesTheProgramsTexts_data() {
  QTest::addColumn<QString>("text");

  for (const char* message :
       {errors::kInvalidChoiceCharacters, errors::kTooManyCharacters, errors::kChoiceNotTerminated,
        errors::kMoreThanOneSemicolon, errors::kSubpatternNotTerminated, errors::kUnmatchedClose,
        errors::kUnmatchedChoiceClose, errors::kPatternTooLong, errors::kNestedTooDeeply, errors::kTooManyChoices,
        errors::kTooManyElements, errors::kTooManySteps, errors::kTooManyLetters, errors::kTextTooLong}) {
    QTest::newRow(message) << QString::fromLatin1(message);
  }
  QTest::newRow("invalid dictionary notice") << QString::fromLatin1(ResourceText(kCurrentDictionaryInvalidText));
  QTest::newRow("no dictionary box") << QString::fromLatin1(kNoDictionaryText);
  QTest::newRow("lookup failure box") << QString::fromLatin1(kLookupFailureText);
  QTest::newRow("version") << QStringLiteral("Version 1.2  (64 bit), 17 December 2026");
  QTest::newRow("default font") << QStringLiteral("0,0,0,-13,0,0,0,400,0,0,0,0,0,0,0,0,MS Sans Serif");
}

void DesktopTest::helpFileQuotesTheProgramsTexts() {
  QFETCH(QString, text);

  QTextDocument document;
  document.setHtml(HelpFileText());
  // As the reader sees it: double spaces and line breaks included.
  QVERIFY2(document.toPlainText().contains(text), qPrintable(text));
}

}  // namespace lom

QTEST_MAIN(lom::DesktopTest)
#include "DesktopTest.moc"
