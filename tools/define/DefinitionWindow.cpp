// The definition window (see DefinitionWindow.h). Lookups are fast (a few
// dozen short reads of files the system keeps cached), so they run on the
// user-interface thread as the word arrives.
#include "tools/define/DefinitionWindow.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "tools/define/DefinitionPage.h"

namespace lom {
namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 600;
// A text this long is refused before its accents are taken off: dropping
// them never takes a word this far down to kMaxLookupCharacters, and the bus
// may bring a hundred megabytes.
constexpr qsizetype kNeverNormalized = 16 * static_cast<qsizetype>(kMaxLookupCharacters);

}  // namespace

std::string WordForLookup(const QString& word) {
  QString plain;
  for (const QChar c : word.normalized(QString::NormalizationForm_KD)) {
    if (c.category() == QChar::Mark_NonSpacing) continue;
    plain += (c == u'\u2019' || c == u'\u2018') ? QChar(u'\'') : c;
  }
  return plain.toStdString();
}

DefinitionWindow::DefinitionWindow(WordNetDatabase database, QWidget* parent)
    : QWidget(parent), database_(std::move(database)), word_(new QLineEdit(this)), page_(new QTextBrowser(this)) {
  setWindowTitle(QString::fromUtf8(kDefinitionWindowTitle));
  setWindowIcon(QIcon::fromTheme(QStringLiteral("accessories-dictionary")));

  word_->setObjectName(QStringLiteral("word"));
  word_->setPlaceholderText(QStringLiteral("Look up a word"));
  // A longer word is refused anyway, and the field keeps only the start of
  // one that arrives over the bus.
  word_->setMaxLength(static_cast<int>(kMaxLookupCharacters));
  word_->setClearButtonEnabled(true);
  connect(word_, &QLineEdit::returnPressed, this, &DefinitionWindow::ShowTypedWord);

  page_->setObjectName(QStringLiteral("definition"));
  page_->setOpenLinks(false);
  connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    const QString word = LinkedWord(link);
    if (!word.isEmpty()) ShowWord(word);
  });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(word_);
  layout->addWidget(page_, 1);

  // Ctrl+L and Ctrl+F go back to the search field, as in a browser.
  auto* find = new QAction(this);
  find->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence::Find});
  connect(find, &QAction::triggered, this, [this] {
    word_->setFocus(Qt::ShortcutFocusReason);
    word_->selectAll();
  });
  auto* close = new QAction(this);
  close->setShortcuts({QKeySequence::Close, QKeySequence::Quit});
  connect(close, &QAction::triggered, this, &QWidget::close);
  addActions({find, close});

  resize(kWidth, kHeight);
  ShowWord(QString());
}

LookupStatus DefinitionWindow::ShowWord(const QString& word) {
  const QString folder = QString::fromStdString(database_.Folder());
  if (word.trimmed().isEmpty()) {
    // The first page, unless the database is not there to be used.
    const LookupResult check = database_.Check();
    ShowPage(check.status == LookupStatus::NoEntry ? FirstPage() : DefinitionPage(word, check, folder));
    return check.status;
  }
  const QString trimmed = word.trimmed();
  word_->setText(trimmed);
  LookupResult result;
  if (trimmed.size() > kNeverNormalized) {
    result.status = LookupStatus::TooLong;
  } else {
    result = database_.Lookup(WordForLookup(trimmed));
  }
  ShowPage(DefinitionPage(word, result, folder));
  return result.status;
}

void DefinitionWindow::Present() {
  setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  show();
  raise();
  activateWindow();
}

QString DefinitionWindow::CheckDatabase() const {
  const LookupResult check = database_.Check();
  if (check.status == LookupStatus::NoEntry) return {};
  return DatabaseProblem(check, QString::fromStdString(database_.Folder())) + u' ' + DatabaseRemedy(check.status);
}

void DefinitionWindow::changeEvent(QEvent* event) {
  // The page's colours follow the desktop's, light or dark.
  if (event->type() == QEvent::PaletteChange) ShowPage(html_);
  QWidget::changeEvent(event);
}

void DefinitionWindow::ShowTypedWord() { ShowWord(word_->text()); }

void DefinitionWindow::ShowPage(const QString& html) {
  html_ = html;
  page_->document()->setDefaultStyleSheet(DefinitionStyleSheet(page_->palette()));
  page_->setHtml(html);
}

}  // namespace lom
