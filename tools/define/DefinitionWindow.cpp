// The definition window (see DefinitionWindow.h). Lookups are fast (a few
// dozen short reads of files the system keeps cached), so they run on the
// user-interface thread as the word arrives.
#include "tools/define/DefinitionWindow.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "tools/define/DefinitionPage.h"
#include "ui/ProgramIcon.h"

namespace lom {
namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 600;
// A text this long is refused before its accents are taken off: dropping
// them never takes a word this far down to kMaxLookupCharacters, and the bus
// may bring a hundred megabytes.
constexpr qsizetype kNeverNormalized = 16 * static_cast<qsizetype>(kMaxLookupCharacters);
// A word longer than this is cut short in the title, as on the page.
constexpr qsizetype kTitleWordLength = 40;

// "cat — LOM Definitions": the word first, so a task bar that cuts titles
// short still shows it.
QString TitleFor(const QString& word) {
  const QString title = QString::fromUtf8(kDefinitionWindowTitle);
  if (word.isEmpty()) return title;
  const QString shown = word.size() > kTitleWordLength ? word.left(kTitleWordLength) + u'\u2026' : word;
  return shown + QStringLiteral(" \u2014 ") + title;
}

// A key that types a character only with Alt (or the logo key) held: on the
// desktop such a key is a command, never text. AltGr, which does type
// characters, reaches Qt as a change of key group, not as Alt.
bool IsCommandChord(const QKeyEvent& key) {
  return (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && !key.text().isEmpty() &&
         key.text().at(0).isPrint();
}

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
    : QWidget(parent),
      database_(std::move(database)),
      word_(new QLineEdit(this)),
      back_(new QToolButton(this)),
      forward_(new QToolButton(this)),
      page_(new QTextBrowser(this)) {
  setWindowTitle(TitleFor(QString()));
  // LOM's own icon: the window is the one its Lookup opens.
  setWindowIcon(ProgramIcon());

  word_->setObjectName(QStringLiteral("word"));
  word_->setPlaceholderText(QStringLiteral("Look up a word"));
  // A longer word is refused anyway, and the field keeps only the start of
  // one that arrives over the bus.
  word_->setMaxLength(static_cast<int>(kMaxLookupCharacters));
  word_->setClearButtonEnabled(true);
  connect(word_, &QLineEdit::returnPressed, this, &DefinitionWindow::ShowTypedWord);
  word_->installEventFilter(this);

  // Back and Forward, with the keys and the mouse's side buttons a browser
  // has for them.
  auto* back = new QAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Back"), this);
  back->setShortcuts(QKeySequence::Back);
  connect(back, &QAction::triggered, this, &DefinitionWindow::GoBack);
  auto* forward = new QAction(style()->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Forward"), this);
  forward->setShortcuts(QKeySequence::Forward);
  connect(forward, &QAction::triggered, this, &DefinitionWindow::GoForward);
  back_->setObjectName(QStringLiteral("backButton"));
  forward_->setObjectName(QStringLiteral("forwardButton"));
  back_->setDefaultAction(back);
  forward_->setDefaultAction(forward);
  back_->setToolTip(QStringLiteral("Back to the word before (%1)")
                        .arg(QKeySequence(QKeySequence::Back).toString(QKeySequence::NativeText)));
  forward_->setToolTip(QStringLiteral("Forward to the word after (%1)")
                           .arg(QKeySequence(QKeySequence::Forward).toString(QKeySequence::NativeText)));
  // Tab goes between the field and the page, where the keys are.
  back_->setFocusPolicy(Qt::NoFocus);
  forward_->setFocusPolicy(Qt::NoFocus);

  page_->setObjectName(QStringLiteral("definition"));
  page_->setOpenLinks(false);
  connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    const QString word = LinkedWord(link);
    if (!word.isEmpty()) ShowWord(word);
  });

  page_->viewport()->installEventFilter(this);

  auto* bar = new QHBoxLayout;
  bar->addWidget(back_);
  bar->addWidget(forward_);
  bar->addWidget(word_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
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
  addActions({find, close, back, forward});

  resize(kWidth, kHeight);
  ShowWord(QString());
}

LookupStatus DefinitionWindow::ShowWord(const QString& word) {
  const LookupStatus status = Display(word);
  // The field holds the word as far as it can be looked up, and that is the
  // word Back returns to.
  const QString shown = word_->text();
  if (!word.trimmed().isEmpty() && (historyIndex_ < 0 || history_.at(historyIndex_) != shown)) {
    history_.erase(history_.begin() + (historyIndex_ + 1), history_.end());
    history_.append(shown);
    historyIndex_ = static_cast<int>(history_.size()) - 1;
  }
  UpdateNavigation();
  return status;
}

void DefinitionWindow::GoBack() {
  if (historyIndex_ > 0) ShowInHistory(historyIndex_ - 1);
}

void DefinitionWindow::GoForward() {
  if (historyIndex_ + 1 < history_.size()) ShowInHistory(historyIndex_ + 1);
}

void DefinitionWindow::ShowInHistory(int index) {
  historyIndex_ = index;
  Display(history_.at(index));
  UpdateNavigation();
}

void DefinitionWindow::UpdateNavigation() {
  back_->defaultAction()->setEnabled(historyIndex_ > 0);
  forward_->defaultAction()->setEnabled(historyIndex_ + 1 < history_.size());
}

LookupStatus DefinitionWindow::Display(const QString& word) {
  const QString folder = QString::fromStdString(database_.Folder());
  if (word.trimmed().isEmpty()) {
    // The first page, unless the database is not there to be used.
    const LookupResult check = database_.Check();
    setWindowTitle(TitleFor(QString()));
    ShowPage(check.status == LookupStatus::NoEntry ? FirstPage() : DefinitionPage(word, check, folder));
    return check.status;
  }
  const QString trimmed = word.trimmed();
  word_->setText(trimmed);
  setWindowTitle(TitleFor(trimmed));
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

bool DefinitionWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      // Alt+S, say, out of habit from LOM's window, must not type an "s".
      if (watched == word_ && IsCommandChord(*static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::MouseButtonPress:
      if (NavigateWith(static_cast<QMouseEvent*>(event)->button())) return true;
      break;
    default: break;
  }
  return QWidget::eventFilter(watched, event);
}

void DefinitionWindow::mousePressEvent(QMouseEvent* event) {
  if (!NavigateWith(event->button())) QWidget::mousePressEvent(event);
}

bool DefinitionWindow::NavigateWith(Qt::MouseButton button) {
  if (button == Qt::BackButton) {
    GoBack();
  } else if (button == Qt::ForwardButton) {
    GoForward();
  } else {
    return false;
  }
  return true;
}

void DefinitionWindow::ShowTypedWord() { ShowWord(word_->text()); }

void DefinitionWindow::ShowPage(const QString& html) {
  html_ = html;
  page_->document()->setDefaultStyleSheet(DefinitionStyleSheet(page_->palette()));
  page_->setHtml(html);
}

}  // namespace lom
