// The main window (see MainWindow.h).
#include "ui/MainWindow.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <system_error>

#include "dictionary/Dictionary.h"
#include "platform/QtText.h"
#include "resources/DialogTemplates.h"
#include "resources/MainMenu.h"
#include "settings/InstalledDictionaries.h"
#include "settings/SettingsLocation.h"
#include "ui/AboutBox.h"
#include "ui/ProgramIcon.h"
#include "ui/SearchView.h"
#include "ui/StatusLine.h"

namespace lom {
namespace {

// The main window shares its help topic with the view it shows.
constexpr int kMainWindowHelpContext = kMainViewTemplate;

// The keys the menu shows beside its commands. The program's own menu text
// names Ctrl+C and Ctrl+Enter after a tab; here they are real shortcuts, as
// are the desktop's usual keys for printing, quitting and help.
QList<QKeySequence> CommandKeys(int id) {
  switch (id) {
    case command::kToClipboard: return {QKeySequence(QKeySequence::Copy)};
    case command::kLookup: return {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)};
    case command::kToPrinter: return {QKeySequence(QKeySequence::Print)};
    case command::kExit: return {QKeySequence(Qt::CTRL | Qt::Key_Q)};
    case command::kHelpOnWindow: return {QKeySequence(QKeySequence::HelpContents)};
    default: return {};
  }
}

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code failure;
  return std::filesystem::equivalent(a, b, failure) && !failure;
}

}  // namespace

MainWindow::MainWindow(AppServices& services, SearchView* view)
    : services_(services), view_(view), statusLine_(new StatusLine), helpKeys_(this) {
  setObjectName(QStringLiteral("LOMMainWindow"));
  setWindowIcon(ProgramIcon());
  setCentralWidget(view_);
  BuildMenus();
  statusBar()->addWidget(statusLine_, 1);
  statusBar()->setAccessibleName(QStringLiteral("Status"));
  statusLine_->SetText(view_->StatusText());
  connect(view_, &SearchView::StatusChanged, statusLine_, &StatusLine::SetText);
  connect(view_, &SearchView::CommandsChanged, this, &MainWindow::UpdateCommands);
  connect(view_, &SearchView::DictionaryChanged, this, &MainWindow::ShowTitle);
  ShowTitle(view_->DictionaryName());
  UpdateCommands();
  restored_ = frameGeometry();
  helpKeys_.Install();
}

void MainWindow::PlaceByDefault() {
  // The frame adds the menu bar, at the height the layout will give it for
  // that width, and the status bar.
  const QSize client = view_->DefaultSize();
  int menuHeight = menuBar()->heightForWidth(client.width());
  if (menuHeight <= 0) menuHeight = menuBar()->sizeHint().height();
  QSize size(client.width(), client.height() + menuHeight + statusBar()->sizeHint().height());
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    size = size.boundedTo(area.size());
    move(area.center() - QPoint(size.width() / 2, size.height() / 2));
  }
  resize(size);
  restored_ = QRect(pos(), size);
}

MainWindow::~MainWindow() { helpKeys_.Remove(); }

// The program's name, and the dictionary searched: with several installed,
// the user sees which one the list comes from.
void MainWindow::ShowTitle(const QString& dictionary) {
  const QString program = QStringLiteral("LOM Word Search");
  setWindowTitle(dictionary.isEmpty() ? program : program + QStringLiteral(" \u2014 ") + dictionary);
}

void MainWindow::BuildMenus() {
  // On Linux desktops the Help menu stays at the left with the others:
  // menu bars there do not push a menu to the right edge.
  for (const Menu& menu : MainMenu()) {
    QMenu* popup = menuBar()->addMenu(QString::fromUtf8(menu.title));
    connect(popup, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
    for (const MenuCommand& command : menu.commands) {
      if (!command.text) {
        popup->addSeparator();
        continue;
      }
      if (command.id == command::kDictionaryMenu) {
        dictionaryMenu_ = popup->addMenu(QString::fromUtf8(command.text));
        connect(dictionaryMenu_, &QMenu::aboutToShow, this, &MainWindow::FillDictionaryMenu);
        actions_[command.id] = dictionaryMenu_->menuAction();
        continue;
      }
      // The key named after a tab becomes the action's shortcut: a screen
      // reader reads the name alone, and the menu draws the key itself.
      const QString text = QString::fromUtf8(command.text).section(QLatin1Char('\t'), 0, 0);
      QAction* action = popup->addAction(text);
      const int id = command.id;
      action->setShortcuts(CommandKeys(id));
      // Shown on the Export menu's copy command too, the key is the Edit
      // menu's outside this menu.
      if (id == command::kToClipboard) action->setShortcutContext(Qt::WidgetShortcut);
      connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
      actions_[id] = action;
    }
    if (menu.commands.front().id == command::kDictionaryMenu) BuildEditMenu();
  }
}

// Copy and Select All where desktop programs keep them, after File; their
// keys work from anywhere in the window. The Export menu's two entries of
// the same commands show the same keys but answer them only while their
// menu is open, so no key has two owners.
void MainWindow::BuildEditMenu() {
  QMenu* edit = menuBar()->addMenu(QStringLiteral("E&dit"));
  edit->setObjectName(QStringLiteral("editMenu"));
  connect(edit, &QMenu::aboutToShow, this, &MainWindow::UpdateCommands);
  copyAction_ = edit->addAction(QStringLiteral("&Copy"), this, [this] { RunCommand(command::kToClipboard); });
  copyAction_->setShortcut(QKeySequence::Copy);
  selectAllAction_ = edit->addAction(QStringLiteral("Select &All"), this, [this] { RunCommand(command::kSelectAll); });
  selectAllAction_->setShortcut(QKeySequence::SelectAll);
}

QAction* MainWindow::CommandAction(int id) const {
  const auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

void MainWindow::UpdateCommands() {
  const int selected = view_->SelectedCount();
  actions_.at(command::kToClipboard)->setEnabled(selected > 0);
  actions_.at(command::kToPrinter)->setEnabled(selected > 0);
  actions_.at(command::kLookup)->setEnabled(selected == 1);
  copyAction_->setEnabled(selected > 0);
  // The properties dialog changes what a running search works with.
  actions_.at(command::kSetup)->setEnabled(!view_->IsSearching());
  actions_.at(command::kDictionaryMenu)->setEnabled(!view_->IsSearching());
}

void MainWindow::FillDictionaryMenu() {
  dictionaryMenu_->clear();
  std::vector<InstalledDictionary> dictionaries =
      FindInstalledDictionaries(DictionaryFolders(services_.ProgramDirectory(), ProcessSettingsEnvironment()));
  SortForMenu(dictionaries);
  const std::string& current = services_.DictionaryPath();
  auto* group = new QActionGroup(dictionaryMenu_);
  for (const InstalledDictionary& dictionary : dictionaries) {
    // A file that cannot be read stays in view, greyed, with the reason, so
    // that a user who put it there learns why it is not offered.
    const QString text = dictionary.readable ? FromWindows1252(dictionary.description)
                                             : QStringLiteral("%1 (%2)").arg(FromUtf8Bytes(dictionary.name),
                                                                             FromUtf8Bytes(dictionary.problem));
    QAction* action = dictionaryMenu_->addAction(text);
    action->setCheckable(true);
    action->setActionGroup(group);
    action->setEnabled(dictionary.readable);
    action->setToolTip(FromUtf8Bytes(dictionary.path));
    action->setChecked(!current.empty() && SameFile(current, dictionary.path));
    const std::string path = dictionary.path;
    connect(action, &QAction::triggered, this, [this, path] { SwitchDictionary(path); });
  }
  if (dictionaries.empty())
    dictionaryMenu_->addAction(QStringLiteral("(No dictionaries installed)"))->setEnabled(false);
}

void MainWindow::SwitchDictionary(const std::string& path) {
  if (view_->IsSearching()) return;
  services_.ReportUnsavedSettings(view_->UseDictionary(path));
}

void MainWindow::RunCommand(int id) {
  switch (id) {
    case command::kSetup: view_->EditProperties(); break;
    case command::kExit: close(); break;
    case command::kToClipboard: view_->CopyMatches(); break;
    case command::kToPrinter: view_->PrintMatches(); break;
    case command::kPrinterSetup: view_->PrinterSetup(); break;
    case command::kLookup: view_->LookupMatch(); break;
    case command::kSelectAll: view_->SelectAllMatches(); break;
    case command::kHelpOnWindow: services_.ShowHelpTopic(kMainWindowHelpContext); break;
    case command::kHelpContents: services_.ShowHelp(HelpCommand::Contents, 0); break;
    case command::kHelpOnHelp: services_.ShowHelp(HelpCommand::HelpOnHelp, 0); break;
    case command::kAbout: ShowAbout(); break;
    default: break;
  }
}

void MainWindow::ShowAbout() {
  const auto about = std::make_unique<AboutBox>(this, services_);
  about->Execute();
}

bool MainWindow::event(QEvent* event) {
  if (event->type() == TemplateDialog::HelpMessageType()) {
    services_.ShowHelpTopic(kMainWindowHelpContext);
    return true;
  }
  return QMainWindow::event(event);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    view_->SetFlowIntoColumns((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0);
  }
}

// Every way of closing comes here: Exit, the close box, the end of the session.
void MainWindow::closeEvent(QCloseEvent* event) {
  if (view_->IsSearching()) {
    // The search loop is running beneath this call. It sees the request
    // after its current step and closes the view, which closes the frame
    // again; by then no search runs.
    view_->RequestClose();
    event->ignore();
    return;
  }
  TrackRestoredGeometry();
  services_.WritePlacement(RestoredPlacement());
  event->accept();
  emit Closed();
}

void MainWindow::SetPlacement(const Placement& placement) {
  restored_ = QRect(placement.x, placement.y, placement.width, placement.height);
  pendingOuterSize_ = restored_.size();
  placedClientSize_ = pendingOuterSize_;
  // Until the platform window exists, a position set is the frame's.
  move(restored_.topLeft());
  resize(placedClientSize_);
  FitOuterSize();
}

Placement MainWindow::RestoredPlacement() const {
  return {restored_.x(), restored_.y(), restored_.width(), restored_.height()};
}

void MainWindow::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  FitOuterSize();
  TrackRestoredGeometry();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A size the frame did not set itself (the user's, the window manager's)
  // wins over the placement still waiting for the margins.
  if (pendingOuterSize_.isValid() && event->size() != placedClientSize_) pendingOuterSize_ = QSize();
  FitOuterSize();
  TrackRestoredGeometry();
}

// Minimising and maximising send moves and resizes too; only those of the
// normal state describe the placement to keep.
void MainWindow::TrackRestoredGeometry() {
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  restored_ = frameGeometry();
}

// Without a window manager the margins stay 0 and nothing needs correcting.
void MainWindow::FitOuterSize() {
  if (!pendingOuterSize_.isValid() || !windowHandle()) return;
  const QMargins margins = windowHandle()->frameMargins();
  if (margins.isNull()) return;
  placedClientSize_ = pendingOuterSize_.shrunkBy(margins);
  pendingOuterSize_ = QSize();
  resize(placedClientSize_);
}

}  // namespace lom
