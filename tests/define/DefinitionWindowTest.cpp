// lom-define's window as a user sees it, on Qt's offscreen platform, over
// Debian's WordNet database: the page it paints for a word, for a word
// without an entry and for a missing or damaged database, and the ways a
// word gets there (the search field, a synonym link, the bus service).
#include <QGlyphRun>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QToolButton>
#include <QtTest>

#include "tools/define/DefinitionPage.h"
#include "tools/define/DefinitionService.h"
#include "tools/define/DefinitionWindow.h"
#include "ui/ProgramIcon.h"
#include "wordnet/WordNetDatabase.h"

namespace lom::test {
namespace {

// Where `text` is on the page: a cursor that selects it.
QTextCursor Find(QTextBrowser* page, const QString& text) {
  return page->document()->find(text, 0, QTextDocument::FindCaseSensitively);
}

// Whether the page paints `text` where its document lays it out. `text`
// must run from a line's start to its end in one format: the viewport's
// pixels over that line must be those of the layout's glyphs for the text,
// drawn alone in the format's colour on the page's background. So a page
// that lays the text out but paints something else, or nothing, fails.
bool PaintsLine(QTextBrowser* page, const QString& text, QString& why) {
  const QTextCursor found = Find(page, text);
  if (found.isNull()) {
    why = "not on the page: " + text;
    return false;
  }
  QTextCursor start(page->document());
  start.setPosition(found.selectionStart());
  QTextCursor end(page->document());
  end.setPosition(found.selectionEnd());
  const QRect first = page->cursorRect(start);
  const QRect last = page->cursorRect(end);
  if (first.top() != last.top()) {
    why = "not on one line: " + text;
    return false;
  }
  const QRect area(first.left(), first.top(), last.left() - first.left(), first.height());

  QTextCursor inside(start);
  inside.movePosition(QTextCursor::NextCharacter);
  const QTextCharFormat format = inside.charFormat();
  const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                         : page->palette().color(QPalette::Text);
  const QTextLayout* layout = start.block().layout();

  const QImage shown = page->viewport()->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
  QImage drawn(area.size(), QImage::Format_RGB32);
  drawn.fill(page->palette().color(QPalette::Base));
  QPainter painter(&drawn);
  painter.setPen(colour);
  const QPointF origin = layout->position() - QPointF(area.topLeft());
  for (const QGlyphRun& run : layout->glyphRuns(start.positionInBlock(), static_cast<int>(text.size()))) {
    painter.drawGlyphRun(origin, run);
  }
  painter.end();
  if (shown != drawn) {
    why = "painted otherwise: " + text;
    return false;
  }
  return true;
}

// The number a list item shows ("2."), for the item whose text starts with `text`.
QString ItemNumber(QTextBrowser* page, const QString& text) {
  const QTextBlock block = Find(page, text).block();
  return block.textList() ? block.textList()->itemText(block) : QString();
}

bool IsItalic(QTextBrowser* page, const QString& text) {
  QTextCursor cursor = Find(page, text);
  cursor.setPosition(cursor.selectionStart() + 1);
  return cursor.charFormat().fontItalic();
}

// A database folder whose files are all there and empty but index.noun,
// which holds `indexNoun`.
void WriteDatabase(const QString& folder, const QByteArray& indexNoun) {
  for (const char* file :
       {"index.noun", "data.noun", "index.verb", "data.verb", "index.adj", "data.adj", "index.adv", "data.adv"}) {
    QFile out(folder + '/' + QLatin1String(file));
    QVERIFY(out.open(QIODevice::WriteOnly));
    if (out.fileName().endsWith(QLatin1String("index.noun"))) out.write(indexNoun);
  }
}

}  // namespace

class DefinitionWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = std::make_unique<DefinitionWindow>(WordNetDatabase());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    page_ = window_->findChild<QTextBrowser*>(QStringLiteral("definition"));
    word_ = window_->findChild<QLineEdit*>(QStringLiteral("word"));
    QVERIFY(page_ && word_);
    QVERIFY2(window_->CheckDatabase().isEmpty(), qPrintable(window_->CheckDatabase()));
  }
  void cleanup() { window_.reset(); }

  void isTitledAndOpensOnAFirstPage() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("LOM Definitions"));
    QString why;
    QVERIFY2(PaintsLine(page_, QStringLiteral("LOM Definitions"), why), qPrintable(why));
  }

  // The window LOM's Lookup opens carries LOM's icon.
  void carriesTheProgramsIcon() {
    const auto image = [](const QIcon& icon) {
      return icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    QCOMPARE(image(window_->windowIcon()), image(QIcon(QPixmap::fromImage(DrawProgramIcon(32)))));
  }

  void paintsTheSensesByPartOfSpeechWithSynonymsAndExamples() {
    QCOMPARE(window_->ShowWord(QStringLiteral("cat")), LookupStatus::Found);
    QCOMPARE(word_->text(), QStringLiteral("cat"));
    const QString text = page_->toPlainText();
    QVERIFY(text.indexOf(QLatin1String("Noun")) < text.indexOf(QLatin1String("Verb")));
    QCOMPARE(ItemNumber(page_, QStringLiteral("an informal term for a youth or man")), QStringLiteral("2."));
    QCOMPARE(ItemNumber(page_, QStringLiteral("beat with a cat-o'-nine-tails")), QStringLiteral("1."));
    QVERIFY(text.contains(QStringLiteral("Synonyms: guy, hombre, bozo")));
    QVERIFY(IsItalic(page_, QStringLiteral("\u201Ca nice guy\u201D")));
    QVERIFY(!IsItalic(page_, QStringLiteral("an informal term for a youth or man")));

    QString why;
    for (const QString& line :
         {QStringLiteral("cat"), QStringLiteral("Noun"), QStringLiteral("an informal term for a youth or man"),
          QStringLiteral("\u201Ca nice guy\u201D"), QStringLiteral("Verb")}) {
      QVERIFY2(PaintsLine(page_, line, why), qPrintable(why));
    }
  }

  // The entries of base forms name their lemma; the word's own entry,
  // alone in its part of speech, does not repeat it.
  void namesTheBaseFormsItShows() {
    QCOMPARE(window_->ShowWord(QStringLiteral("Geese")), LookupStatus::Found);
    QString why;
    QVERIFY2(PaintsLine(page_, QStringLiteral("Geese"), why), qPrintable(why));
    QVERIFY2(PaintsLine(page_, QStringLiteral("goose"), why), qPrintable(why));
    QCOMPARE(window_->ShowWord(QStringLiteral("cat")), LookupStatus::Found);
    QVERIFY(!page_->toPlainText().contains(QLatin1String("\ncat\n")));
  }

  void saysPlainlyThatAWordHasNoEntry() {
    QCOMPARE(window_->ShowWord(QStringLiteral("xyzzyq")), LookupStatus::NoEntry);
    QString why;
    QVERIFY2(PaintsLine(page_, QStringLiteral("WordNet has no entry for \u201Cxyzzyq\u201D."), why), qPrintable(why));
  }

  void explainsAMissingOrDamagedDatabase_data() {
    QTest::addColumn<bool>("folder");      // false: there is no folder
    QTest::addColumn<QString>("missing");  // a file not there
    QTest::addColumn<QByteArray>("indexNoun");
    QTest::addColumn<LookupStatus>("status");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("problem");  // after the folder's name

    QTest::newRow("no folder") << false << QString() << QByteArray() << LookupStatus::DatabaseMissing
                               << "No WordNet database"
                               << ": the folder does not exist.";
    QTest::newRow("no index.verb") << true << "index.verb" << QByteArray() << LookupStatus::DatabaseMissing
                                   << "No WordNet database"
                                   << ": index.verb is missing or cannot be read.";
    QTest::newRow("an index without line breaks")
        << true << QString() << QByteArray(200000, 'x') << LookupStatus::DatabaseDamaged << "Damaged WordNet database"
        << " is damaged: index.noun cannot be searched: a line is too long or cannot be read.";
  }

  void explainsAMissingOrDamagedDatabase() {
    QFETCH(bool, folder);
    QFETCH(QString, missing);
    QFETCH(QByteArray, indexNoun);
    QFETCH(LookupStatus, status);
    QFETCH(QString, heading);
    QFETCH(QString, problem);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = folder ? dir.path() : dir.filePath(QStringLiteral("nowhere"));
    if (folder) {
      WriteDatabase(path, indexNoun);
      if (!missing.isEmpty()) QVERIFY(QFile::remove(dir.filePath(missing)));
    }
    DefinitionWindow window{WordNetDatabase(path.toStdString())};
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* page = window.findChild<QTextBrowser*>(QStringLiteral("definition"));
    // A missing database shows at once, on standard error too; damage only
    // shows when a lookup runs into it.
    if (status == LookupStatus::DatabaseMissing) {
      QVERIFY2(window.CheckDatabase().startsWith("There is no WordNet database in " + path + problem),
               qPrintable(window.CheckDatabase()));
      QVERIFY(window.CheckDatabase().endsWith(
          QStringLiteral("Install Debian\u2019s wordnet-base package: sudo apt install wordnet-base")));
      QVERIFY(page->toPlainText().startsWith(heading));
    } else {
      QVERIFY(window.CheckDatabase().isEmpty());
    }
    QCOMPARE(window.ShowWord(QStringLiteral("cat")), status);
    QString why;
    QVERIFY2(PaintsLine(page, heading, why), qPrintable(why));
    QVERIFY2(page->toPlainText().contains(path + problem), qPrintable(page->toPlainText()));
    const QString command = status == LookupStatus::DatabaseMissing
                                ? QStringLiteral("sudo apt install wordnet-base")
                                : QStringLiteral("sudo apt install --reinstall wordnet-base");
    QVERIFY2(PaintsLine(page, command, why), qPrintable(why));
  }

  void looksUpTheTypedWordAndAClickedSynonym() {
    word_->setFocus();
    QTest::keyClicks(word_, QStringLiteral("cat"));
    QTest::keyClick(word_, Qt::Key_Return);
    QVERIFY(page_->toPlainText().startsWith(QLatin1String("cat\n")));

    QTextCursor hombre = Find(page_, QStringLiteral("hombre"));
    QVERIFY(!hombre.isNull());
    hombre.setPosition(hombre.selectionStart() + 2);
    const QPoint point = page_->cursorRect(hombre).center();
    QTest::mouseClick(page_->viewport(), Qt::LeftButton, {}, point);
    QTRY_VERIFY(page_->toPlainText().startsWith(QLatin1String("hombre\n")));
    QCOMPARE(word_->text(), QStringLiteral("hombre"));
  }

  // Back and Forward go through the words looked up, however they came, by
  // the keys, the mouse's side buttons and the buttons; the title names the
  // word shown.
  void goesBackAndForwardThroughTheWordsLookedUp() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    auto* back = window_->findChild<QToolButton*>(QStringLiteral("backButton"));
    auto* forward = window_->findChild<QToolButton*>(QStringLiteral("forwardButton"));
    QVERIFY(back && forward);
    QVERIFY(!back->isEnabled() && !forward->isEnabled());

    QCOMPARE(window_->ShowWord(QStringLiteral("cat")), LookupStatus::Found);
    word_->setFocus();
    word_->clear();
    QTest::keyClicks(word_, QStringLiteral("dog"));
    QTest::keyClick(word_, Qt::Key_Return);
    DefinitionService service(window_.get());
    QVERIFY(service.LookupWord(QStringLiteral("ran")));
    QCOMPARE(window_->windowTitle(), QStringLiteral("ran \u2014 LOM Definitions"));

    const auto shows = [&](const QString& word) {
      return page_->toPlainText().startsWith(word + u'\n') && word_->text() == word &&
             window_->windowTitle() == word + QStringLiteral(" \u2014 LOM Definitions");
    };
    QTest::keyClick(word_, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(shows(QStringLiteral("dog")));
    const QPoint onPage = page_->viewport()->rect().center();
    QTest::mouseClick(page_->viewport(), Qt::BackButton, {}, onPage);
    QVERIFY(shows(QStringLiteral("cat")));
    QVERIFY(!back->isEnabled());
    QTest::keyClick(page_, Qt::Key_Left, Qt::AltModifier);
    QVERIFY2(shows(QStringLiteral("cat")), "nothing before the first word");

    QTest::mouseClick(page_->viewport(), Qt::ForwardButton, {}, onPage);
    QVERIFY(shows(QStringLiteral("dog")));
    QTest::keyClick(page_, Qt::Key_Right, Qt::AltModifier);
    QVERIFY(shows(QStringLiteral("ran")));
    QVERIFY(!forward->isEnabled());
    back->click();
    QVERIFY(shows(QStringLiteral("dog")));

    // A word looked up after going back ends the way forward.
    QCOMPARE(window_->ShowWord(QStringLiteral("cab")), LookupStatus::Found);
    QVERIFY(!forward->isEnabled());
    back->click();
    QVERIFY(shows(QStringLiteral("dog")));
  }

  // Alt with a letter is a command key, as in every other window of LOM;
  // it types nothing into the search field.
  void altWithALetterTypesNothing() {
    word_->setFocus();
    QTest::keyClicks(word_, QStringLiteral("ca"));
    QTest::keyClick(word_, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(word_, Qt::Key_S, Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(word_->text(), QStringLiteral("ca"));
    QTest::keyClick(word_, Qt::Key_T);
    QCOMPARE(word_->text(), QStringLiteral("cat"));
  }

  void theBusServiceShowsTheWordAndRaisesTheWindow() {
    window_->showMinimized();
    DefinitionService service(window_.get());
    QVERIFY(service.LookupWord(QStringLiteral("ran")));
    QVERIFY(page_->toPlainText().startsWith(QLatin1String("ran\n")));
    QVERIFY(!window_->isMinimized());
    // An empty word only brings the window up, and one without an entry is
    // still shown: the page says so.
    QVERIFY(service.LookupWord(QString()));
    QVERIFY(page_->toPlainText().startsWith(QLatin1String("ran\n")));
    QVERIFY(service.LookupWord(QStringLiteral("xyzzyq")));
    QVERIFY(page_->toPlainText().contains(QLatin1String("no entry")));
  }

  // Any program on the session bus may send a word as long as it likes. One
  // longer than a dictionary's longest is refused at once, saying so, and
  // only its start is laid out: a heading of 100,000 letters held the window
  // for seconds, one of a million for minutes.
  void refusesAWordTooLongToLookUp() {
    DefinitionService service(window_.get());
    QVERIFY(service.LookupWord(QString(100000, u'a')));
    QCOMPARE(page_->toPlainText(),
             QString(40, u'a') + QStringLiteral("\u2026\nThis word is too long to look up: a word has at most 249 "
                                                "characters."));
    QString why;
    QVERIFY2(PaintsLine(page_, QString(40, u'a') + u'\u2026', why), qPrintable(why));
    QCOMPARE(word_->text(), QString(249, u'a'));

    // The limit counts characters, not the bytes of their UTF-8, nor the
    // blanks around them.
    QCOMPARE(window_->ShowWord(QString(249, u'a')), LookupStatus::NoEntry);
    QCOMPARE(window_->ShowWord(QString(250, u'a')), LookupStatus::TooLong);
    QCOMPARE(window_->ShowWord(QString(249, u'\u00E9')), LookupStatus::NoEntry);
    QCOMPARE(window_->ShowWord(QStringLiteral("  ") + QString(249, u'a') + QStringLiteral("  ")),
             LookupStatus::NoEntry);
    QCOMPARE(window_->ShowWord(QString(10000000, u'a')), LookupStatus::TooLong);
  }

  void dropsAccentsAndCurlyApostrophes() {
    QCOMPARE(WordForLookup(QStringLiteral("Caf\u00E9")), std::string("Cafe"));
    QCOMPARE(WordForLookup(QStringLiteral("pi\u00F1ata")), std::string("pinata"));
    QCOMPARE(WordForLookup(QStringLiteral("o\u2019clock")), std::string("o'clock"));
    QCOMPARE(window_->ShowWord(QStringLiteral("caf\u00E9")), LookupStatus::Found);
  }

  void synonymLinksCarryTheirWord() {
    for (const QString& word : {QStringLiteral("child's play"), QStringLiteral("a:b"), QStringLiteral("100%"),
                                QStringLiteral("//x"), QStringLiteral("caf\u00E9 #1")}) {
      QCOMPARE(LinkedWord(QUrl(LookupLink(word).toString(QUrl::FullyEncoded))), word);
    }
    QCOMPARE(LinkedWord(QUrl(QStringLiteral("https://example.org/cat"))), QString());
  }

 private:
  std::unique_ptr<DefinitionWindow> window_;
  QTextBrowser* page_ = nullptr;
  QLineEdit* word_ = nullptr;
};

}  // namespace lom::test

QTEST_MAIN(lom::test::DefinitionWindowTest)
#include "DefinitionWindowTest.moc"
