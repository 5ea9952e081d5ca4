// Lays out the help window and turns help requests into anchors of the help
// file. The file is HTML under a name of its own (lom.hlp), so it is always
// loaded as an HTML resource: left to itself, QTextBrowser would guess plain
// text from the extension.
#include "platform/HelpWindow.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "platform/QtText.h"

namespace lom {
namespace {

const QString kContentsAnchor = QStringLiteral("contents");
const QString kUsingHelpAnchor = QStringLiteral("using-help");

// The size help first opens at, and the narrowest it is made to fit beside
// the main window; narrower, it would rather overlap it.
constexpr QSize kHelpSize(600, 520);
constexpr int kNarrowestBeside = 420;

QMargins FrameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// The help file names no colours, so text, headings and code are drawn in the
// palette's text colour on its base; only the shading of table heads and
// examples is added here, from the palette's alternate base.
QString PaletteStyleSheet(const QPalette& palette) {
  return QStringLiteral("th, pre { background-color: %1; }").arg(palette.color(QPalette::AlternateBase).name());
}

// The file's text, or nothing when it cannot be read.
std::optional<QString> ReadHelpFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) return std::nullopt;
  // The same decoding QTextBrowser applies to an HTML resource, so the anchor
  // check below sees the document the browser will show.
  QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
  if (!decoder.isValid()) decoder = QStringDecoder(QStringDecoder::Utf8);
  return QString(decoder(bytes));
}

// True when the document has an anchor of that name.
bool HasAnchor(const QTextDocument& document, const QString& name) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorNames().contains(name)) return true;
    }
  }
  return false;
}

QString AnchorFor(HelpCommand command, int data) {
  switch (command) {
    case HelpCommand::Context: return QStringLiteral("topic-%1").arg(data);
    case HelpCommand::HelpOnHelp: return kUsingHelpAnchor;
    case HelpCommand::Contents: break;
  }
  return kContentsAnchor;
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window),
      browser_(new QTextBrowser(this)),
      back_(new QPushButton(tr("&Back"), this)),
      forward_(new QPushButton(tr("&Forward"), this)),
      contents_(new QPushButton(tr("&Contents"), this)) {
  setObjectName(QStringLiteral("helpWindow"));
  setWindowTitle(QStringLiteral("LOM Help"));
  // Help stays open beside the program but must not keep it running once its
  // main window has closed.
  setAttribute(Qt::WA_QuitOnClose, false);
  resize(kHelpSize);

  browser_->setObjectName(QStringLiteral("helpBrowser"));
  back_->setObjectName(QStringLiteral("backButton"));
  forward_->setObjectName(QStringLiteral("forwardButton"));
  contents_->setObjectName(QStringLiteral("contentsButton"));
  // The help file links only within itself; nothing should leave the window.
  browser_->setOpenExternalLinks(false);
  FollowPalette();

  // The buttons must not take focus from the browser, or the arrow and page
  // keys stop scrolling the text after each click.
  for (QPushButton* button : {back_, forward_, contents_}) button->setFocusPolicy(Qt::NoFocus);
  back_->setEnabled(false);
  forward_->setEnabled(false);
  contents_->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(contents_);
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(browser_);

  connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QPushButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QPushButton::setEnabled);
  connect(contents_, &QPushButton::clicked, this, [this] { OpenAnchor(kContentsAnchor); });
  // F1 inside help explains help, as it explains the window it is pressed in
  // everywhere else.
  auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
  connect(helpKey, &QShortcut::activated, this, [this] { OpenAnchor(kUsingHelpAnchor); });
}

bool HelpWindow::Show(const OwnerWindow* owner, const std::string& helpFile, HelpCommand command, int topic) {
  const QString path = QFileInfo(FromUtf8Bytes(helpFile)).absoluteFilePath();
  const std::optional<QString> text = ReadHelpFile(path);
  if (!text) return false;

  QTextDocument document;
  document.setHtml(*text);
  QString anchor = AnchorFor(command, topic);
  if (!HasAnchor(document, anchor)) anchor = kContentsAnchor;

  // Shown first: the browser scrolls to an anchor only once it has its size.
  // Help is asked for to be read: it comes in front of every window of the
  // program, a dialog it was asked from included (dialogs are modal to their
  // own window only, so this one stays usable beside them).
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  // Once open, the window stays where the user keeps it.
  if (!isVisible()) Place(owner);
  show();
  raise();
  activateWindow();

  const QUrl file = QUrl::fromLocalFile(path);
  // The browser loads a file only when it changes; one edited since it was
  // shown is loaded again, so that it matches the anchor check above.
  const bool edited = file == file_ && *text != shownText_;
  file_ = file;
  shownText_ = *text;
  contents_->setEnabled(true);
  OpenAnchor(anchor);
  if (edited) browser_->reload();
  return true;
}

void HelpWindow::OpenAnchor(const QString& anchor) {
  if (file_.isEmpty()) return;
  QUrl target = file_;
  target.setFragment(anchor);
  // A new anchor in the file already shown only scrolls; another file (or
  // the first request) loads it, and Back and Forward reach across both.
  browser_->setSource(target, QTextDocument::HtmlResource);
}

QString HelpWindow::currentAnchor() const { return browser_->source().fragment(); }

QRect HelpWindow::PlaceBeside(const QRect& main, QSize help, const QRect& area) {
  help = help.boundedTo(area.size());
  const int roomRight = area.right() - main.right();
  const int roomLeft = main.left() - area.left();
  const int narrowest = std::min(help.width(), kNarrowestBeside);
  QRect placed(QPoint(), help);
  if (roomRight >= narrowest) {
    placed.setWidth(std::min(help.width(), roomRight));
    placed.moveLeft(main.right() + 1);
  } else if (roomLeft >= narrowest) {
    placed.setWidth(std::min(help.width(), roomLeft));
    placed.moveRight(main.left() - 1);
  } else if (roomRight >= roomLeft) {
    placed.moveRight(area.right());
  } else {
    placed.moveLeft(area.left());
  }
  placed.moveTop(std::clamp(main.top(), area.top(), area.bottom() + 1 - placed.height()));
  return placed;
}

void HelpWindow::Place(const OwnerWindow* owner) {
  const auto* ownerWidget = dynamic_cast<const QWidget*>(owner);
  const QWidget* main = ownerWidget ? ownerWidget->window() : nullptr;
  const QScreen* screen = main ? main->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // Before it is first shown the window has no frame of its own yet; the
  // main window's is what the window manager will give it too.
  const QMargins frame = FrameMargins(main ? *main : static_cast<const QWidget&>(*this));
  const QSize frameSize = size().grownBy(frame);
  QRect placed;
  if (main && main->isVisible()) {
    placed = PlaceBeside(main->frameGeometry(), frameSize, area);
  } else {
    placed = QRect(QPoint(), frameSize.boundedTo(area.size()));
    placed.moveCenter(area.center());
  }
  resize(placed.size().shrunkBy(frame));
  move(placed.topLeft());
}

void HelpWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) FollowPalette();
}

void HelpWindow::FollowPalette() {
  const QString styleSheet = PaletteStyleSheet(palette());
  QTextDocument* document = browser_->document();
  if (document->defaultStyleSheet() == styleSheet) return;
  document->setDefaultStyleSheet(styleSheet);
  // The style sheet applies as a page is read, so the page shown is read again.
  if (!file_.isEmpty()) browser_->reload();
}

}  // namespace lom
