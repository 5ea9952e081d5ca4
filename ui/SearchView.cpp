// The main search view (see SearchView.h): its controls, its settings,
// the search driver bound to them, and the commands of the Export menu.
#include "ui/SearchView.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPersistentModelIndex>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "dictionary/Dictionary.h"
#include "dictionary/Windows1252.h"
#include "platform/QtText.h"
#include "search/ClipboardExport.h"
#include "search/MatchPrintout.h"
#include "search/WordStoreCache.h"
#include "search/WorkerThreads.h"
#include "services/AppServices.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsUpdate.h"
#include "ui/LengthProgressBar.h"
#include "ui/MatchListModel.h"
#include "ui/PropertiesDialog.h"
#include "ui/SearchRunner.h"
#include "ui/templates/FontMapping.h"
#include "ui/templates/TemplateControls.h"

namespace lom {

SearchView::SearchView(AppServices& services, std::string profilePath, std::string defaultDictionaryPath)
    : TemplateDialog(nullptr, services, kMainViewTemplate),
      profilePath_(std::move(profilePath)),
      dictionaryPath_(std::move(defaultDictionaryPath)),
      runner_(new SearchRunner(this)),
      printer_(services.Desktop().messages),
      matches_(new MatchListModel(this)) {
  connect(runner_, &SearchRunner::MatchesFound, this, &SearchView::MatchesFound);
  connect(runner_, &SearchRunner::ProgressChanged, this, &SearchView::ProgressChanged);
  connect(runner_, &SearchRunner::DamageFound, this, &SearchView::ReportDamage);
  connect(runner_, &SearchRunner::Ended, this, &SearchView::SearchEnded);
  livePause_.setSingleShot(true);
  livePause_.setInterval(kLivePauseMilliseconds);
  connect(&livePause_, &QTimer::timeout, this, &SearchView::StartLiveSearch);
  liveBudget_.setSingleShot(true);
  liveBudget_.setInterval(kLiveBudgetMilliseconds);
  connect(&liveBudget_, &QTimer::timeout, this, &SearchView::LiveBudgetSpent);
  round_.setSingleShot(true);
  round_.setInterval(kRoundMilliseconds);
  connect(&round_, &QTimer::timeout, this, [this] {
    ListFoundMatches();
    UpdateStatus();
  });
  LoadViewSettings();
}

// The base dialog hides the window on its way out, moving the focus; the
// controls' signals must not reach a view whose search is already gone.
SearchView::~SearchView() {
  for (QObject* sender : std::initializer_list<QObject*>{patternBox_, patternBox_ ? patternBox_->lineEdit() : nullptr,
                                                         matchList_ ? matchList_->selectionModel() : nullptr}) {
    if (sender) sender->disconnect(this);
  }
  // The search's threads end before the session and the store they read.
  delete runner_;
}

void SearchView::LoadViewSettings() {
  const SearchSettings settings = LoadSearchSettings(SettingsReader(profilePath_));
  UseSettings(settings);
  if (!settings.dictionary.empty()) dictionaryPath_ = settings.dictionary;
  Services().OpenDictionary(dictionaryPath_.c_str());
}

SearchSettings SearchView::Settings() const {
  SearchSettings settings;
  settings.shortest = session_.MinimumLetters();
  settings.longest = session_.MaximumLetters();
  settings.at = session_.AtExpansion();
  settings.hash = session_.HashExpansion();
  settings.patternFont = patternFontSetting_;
  settings.outputFont = outputFontSetting_;
  settings.sorted = session_.Sorted();
  settings.liveResults = liveResults_;
  settings.dictionary = dictionaryPath_;
  return settings;
}

void SearchView::UseSettings(const SearchSettings& settings) {
  session_.SetMinimumLetters(settings.shortest);
  session_.SetMaximumLetters(settings.longest);
  session_.SetExpansions(settings.at, settings.hash);
  patternFontSetting_ = settings.patternFont;
  outputFontSetting_ = settings.outputFont;
  session_.SetSorted(settings.sorted);
  liveResults_ = settings.liveResults;
}

QWidget* SearchView::CreateControl(const ControlTemplate& control) {
  switch (control.id) {
    case view::kProgressBar: return progressBar_ = new LengthProgressBar(this);
    case view::kMatchList: {
      matchList_ = new TemplateListView(*this, control.id);
      matchList_->setModel(matches_);
      return matchList_;
    }
    default: return nullptr;
  }
}

void SearchView::SetUpControls() {
  patternBox_ = Control<QComboBox>(view::kPatternBox);
  startButton_ = Control<TemplatePushButton>(view::kStartButton);
  lookupButton_ = Control<TemplatePushButton>(view::kLookupButton);
  printButton_ = Control<TemplatePushButton>(view::kPrintButton);
  copyButton_ = Control<TemplatePushButton>(view::kCopyButton);
  lengthDisplay_ = Control<QLabel>(view::kLengthDisplay);
  matchesGroup_ = Control<QGroupBox>(view::kMatchesGroup);

  connect(patternBox_, &QComboBox::editTextChanged, this, &SearchView::PatternEdited);
  connect(patternBox_, qOverload<int>(&QComboBox::activated), this, &SearchView::PatternPicked);
  connect(matchList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SearchView::UpdateMatchButtons);
  // Enter in the pattern box needs no handler of its own: the line edit leaves
  // the key to the dialog, which presses the default button, Start, once.
  for (QLabel* label : findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    if (label->buddy() == patternBox_) patternLabel_ = label;
  }

  MeasureLayout();
  ApplyFonts();
  Recompile();
  UpdateMatchButtons();
}

void SearchView::Show() {
  TemplateDialog::Show();
  patternBox_->setFocus();
  // Until the view was shown the dictionary check kept quiet: a message box
  // before the window it belongs to would stand alone on the desktop.
  if (!Services().DictionaryOpen()) Recompile();
}

void SearchView::Recompile() {
  // The pattern cannot change under a running search, however a control
  // happens to report it; and once the application is closing nothing typed
  // can start anything.
  AbandonLiveSearch();
  const SearchState state = session_.State();
  if (state == SearchState::Searching || state == SearchState::Closing) return;
  if (CheckDictionary()) {
    TakeDictionary();
  } else {
    store_.reset();
  }
  session_.Compile(store_);
  ShowState();
  UpdateStatus();
  ScheduleLiveSearch();
}

void SearchView::PatternEdited(const QString& text) {
  session_.SetPattern(ToWindows1252(text));
  Recompile();
}

// A pick from the history compiles the picked entry, whatever the edit field
// showed. The box also reports a pick when editing ends (Enter, or the focus
// leaving) on text equal to an entry: the same pattern again is no change, and
// must not give up a stopped search.
void SearchView::PatternPicked(int index) {
  if (index < 0) return;
  std::string picked = ToWindows1252(patternBox_->itemText(index));
  if (picked == session_.Pattern()) return;
  session_.SetPattern(std::move(picked));
  Recompile();
}

void SearchView::ControlCommand(QWidget*, int id) {
  switch (id) {
    case view::kStartButton: StartCommand(); break;
    case view::kPrintButton: PrintMatches(); break;
    case view::kCopyButton: CopyMatches(); break;
    case view::kLookupButton: LookupMatch(); break;
    default: break;
  }
}

void SearchView::StartCommand() {
  // Enter while a live search runs makes it the user's own search.
  if (liveSearch_ && session_.State() == SearchState::Searching) {
    liveBudget_.stop();
    liveSearch_ = false;
    AddToHistory(session_.Pattern());
    ShowState();
    startButton_->setFocus();
    return;
  }
  livePause_.stop();
  if (session_.State() == SearchState::Ready) ReloadReplacedDictionary();
  // A stopped search goes on once the run that stopped has ended (within a
  // step); what it found before it ended still arrives, in its place.
  if (session_.State() == SearchState::Stopped) runner_->Wait();
  switch (session_.StartCommand()) {
    case SearchSession::Step::Nothing: return;
    case SearchSession::Step::Stop:
      runner_->Stop();
      ListFoundMatches();
      ShowState();
      FocusPatternBox();
      UpdateStatus();
      return;
    case SearchSession::Step::Begin:
      liveSearch_ = false;
      AddToHistory(session_.Pattern());
      runner_->Forget();
      ClearMatches();
      break;
    case SearchSession::Step::Resume:
      // A live search that had to wait goes on as the user's own.
      if (liveSearch_) AddToHistory(session_.Pattern());
      liveSearch_ = false;
      break;
  }
  RunSearch();
  ShowState();
  startButton_->setFocus();
  UpdateStatus();
}

void SearchView::CancelSearch() {
  if (!session_.Cancel()) return;
  liveBudget_.stop();
  runner_->Stop();
  ListFoundMatches();
  ShowState();
  FocusPatternBox();
  UpdateStatus();
}

void SearchView::RequestClose() {
  livePause_.stop();
  liveBudget_.stop();
  session_.RequestClose();
  runner_->Stop();
  ShowState();
  UpdateStatus();
}

bool SearchView::SearchRunning() const { return runner_->Running(); }

void SearchView::RunSearch() {
  listed_ = ListedSearch::Partial;
  runner_->Run(session_.Core(), CoreCount());
}

// Escape stops a running search and otherwise leaves the view open; any other
// close ends the view, and the frame with it.
void SearchView::Destroy(int result) {
  CancelSearch();
  if (result == kIdCancel) return;
  if (QWidget* frame = window(); frame != this) frame->close();
}

bool SearchView::ListEnterKey(int) {
  if (SelectedCount() != 1) return false;
  LookupMatch();
  return true;
}

bool SearchView::ListCopyKey(int) {
  if (SelectedCount() < 1) return false;
  CopyMatches();
  return true;
}

void SearchView::UpdateMatchButtons() {
  const int selected = SelectedCount();
  printButton_->setEnabled(selected >= 1);
  copyButton_->setEnabled(selected >= 1);
  lookupButton_->setEnabled(selected == 1);
}

void SearchView::ApplyFonts() {
  patternFont_ = FontFromSetting(patternFontSetting_);
  listFont_ = FontFromSetting(outputFontSetting_);
  patternBox_->setFont(patternFont_);
  matchList_->setFont(listFont_);
  FitToFonts();
  FitHistoryWidth();
}

void SearchView::FitToFonts() {
  if (!layoutMeasured_) return;
  const int boxHeight = std::max(layout_.patternBoxHeight0, patternBox_->sizeHint().height());
  patternBox_->resize(patternBox_->width(), boxHeight);
  rowGrowth_ = boxHeight - layout_.patternBoxHeight0;
  // Narrower than the template, the bottom buttons would run into each other;
  // the list keeps a few rows in view.
  const int fewRows = 4 * ListRowHeight() + 2 * matchList_->frameWidth();
  setMinimumSize(layout_.clientWidth0, layout_.listBottomGap + rowGrowth_ + fewRows);
  Arrange();
}

// The height of one match in the list, in its font.
int SearchView::ListRowHeight() const { return matchList_->RowHeight(); }

QSize SearchView::DefaultSize() const {
  // About 20 matches, and a pattern of about 40 characters whole in the box.
  constexpr int kRowsInView = 20;
  constexpr int kPatternCharacters = 40;
  const int list = kRowsInView * ListRowHeight() + 2 * matchList_->frameWidth();
  QStyleOptionComboBox box;
  box.initFrom(patternBox_);
  box.editable = true;
  const QRect field =
      patternBox_->style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, patternBox_);
  const int text = kPatternCharacters * patternBox_->fontMetrics().averageCharWidth();
  const int width = layout_.patternBoxRightGap + text + (box.rect.width() - field.width());
  return {std::max(minimumWidth(), width), layout_.listBottomGap + rowGrowth_ + list};
}

// The history lists whole patterns, however narrow the box: its drop-down is
// as wide as the longest entry needs, up to the screen's width.
void SearchView::FitHistoryWidth() {
  QAbstractItemView* popup = patternBox_->view();
  int widest = 0;
  for (int i = 0; i < patternBox_->count(); ++i) {
    widest = std::max(widest, popup->fontMetrics().horizontalAdvance(patternBox_->itemText(i)));
  }
  const int margins = 4 * popup->fontMetrics().averageCharWidth() + popup->verticalScrollBar()->sizeHint().width();
  const QScreen* screen = this->screen();
  const int limit = screen ? screen->availableGeometry().width() : 1024;
  popup->setMinimumWidth(std::min(widest + margins, limit));
}

void SearchView::EditProperties() {
  PropertiesDialog dialog(this, Services(), Settings());
  if (dialog.Execute() == kIdOk) {
    UseSettings(dialog.Settings());
    dictionaryPath_ = Services().DictionaryPath();
    ApplyFonts();
  } else {
    // Undoes a dictionary changed inside the dialog.
    Services().OpenDictionary(dictionaryPath_.c_str());
  }
  Recompile();
}

SettingsWriteResult SearchView::UseDictionary(const std::string& path) {
  dictionaryPath_ = path;
  Services().OpenDictionary(dictionaryPath_.c_str());
  Recompile();
  SettingsUpdate update(profilePath_);
  update.SetText(keys::kFiles, keys::kDictionary, path);
  return update.Write();
}

void SearchView::SelectAllMatches() {
  ListFoundMatches();
  matchList_->selectAll();
  UpdateMatchButtons();
}

void SearchView::LookupMatch() {
  const std::vector<int> selected = SelectedIndexes();
  std::string text;
  if (selected.empty() || !ItemText(selected.front(), text) || text.empty()) return;
  Services().LookupWord(text);
}

void SearchView::CopyMatches() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  lom::CopyMatches(*this, Services().Desktop().clipboard, this);
  QApplication::restoreOverrideCursor();
}

void SearchView::PrintMatches() {
  MatchPrintout printout(kPrintJobTitle, *this);
  printer_.Print(this, printout);
}

void SearchView::PrinterSetup() { printer_.Setup(this); }

int SearchView::SelectedCount() const {
  int count = 0;
  for (const QItemSelectionRange& range : matchList_->selectionModel()->selection()) count += range.height();
  return count;
}

std::vector<int> SearchView::SelectedIndexes() const {
  std::vector<int> rows;
  for (const QItemSelectionRange& range : matchList_->selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool SearchView::ItemText(int index, std::string& text) const {
  if (index < 0 || index >= matches_->Count()) return false;
  text = matches_->TextView(index);
  return true;
}

std::uint32_t SearchView::NativeWindowId() const {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return 0;
  return static_cast<std::uint32_t>(window()->winId());
}

void SearchView::MeasureLayout() {
  const int right = width();
  const int bottom = height();
  const QRect list = matchList_->geometry();
  const QRect group = matchesGroup_->geometry();
  layout_ = {right - patternBox_->width(),
             right - startButton_->x(),
             right - progressBar_->width(),
             right - lengthDisplay_->x(),
             bottom - list.height(),
             right - list.width(),
             bottom - group.height(),
             right - group.width(),
             bottom - lookupButton_->y(),
             lookupButton_->x(),
             printButton_->x(),
             copyButton_->x(),
             right,
             patternBox_->height(),
             patternLabel_ ? patternLabel_->y() : 0,
             startButton_->y(),
             progressBar_->y(),
             lengthDisplay_->y(),
             group.y(),
             list.y()};
  layoutMeasured_ = true;
}

void SearchView::resizeEvent(QResizeEvent* event) {
  TemplateDialog::resizeEvent(event);
  Arrange();
}

void SearchView::Arrange() {
  if (!layoutMeasured_) return;
  const int right = width();
  const int bottom = height();
  const Layout& l = layout_;
  const int growth = rowGrowth_;
  // A very small view would make sizes negative: they stop at nothing.
  auto atLeast = [](int value) { return std::max(0, value); };
  // The label and the Start button stay centred on a taller pattern box.
  if (patternLabel_) patternLabel_->move(patternLabel_->x(), l.labelTop0 + growth / 2);
  startButton_->move(right - l.startRightOffset, l.startTop0 + growth / 2);
  patternBox_->resize(atLeast(right - l.patternBoxRightGap), patternBox_->height());
  if (const QScreen* screen = this->screen()) {
    const int rowHeight = std::max(1, patternBox_->fontMetrics().height());
    patternBox_->setMaxVisibleItems(std::max(1, screen->geometry().height() / 5 / rowHeight));
  }
  progressBar_->setGeometry(progressBar_->x(), l.barTop0 + growth, atLeast(right - l.barRightGap),
                            progressBar_->height());
  lengthDisplay_->move(right - l.lengthRightOffset, l.lengthTop0 + growth);
  matchList_->setGeometry(matchList_->x(), l.listTop0 + growth, atLeast(right - l.listRightGap),
                          atLeast(bottom - l.listBottomGap - growth));
  matchesGroup_->setGeometry(matchesGroup_->x(), l.groupTop0 + growth, atLeast(right - l.groupRightGap),
                             atLeast(bottom - l.groupBottomGap - growth));
  const int top = bottom - l.buttonsBottomOffset;
  const int lefts[] = {l.lookupLeft0, l.printLeft0, l.copyLeft0};
  TemplatePushButton* buttons[] = {lookupButton_, printButton_, copyButton_};
  for (int i = 0; i < 3; ++i) {
    const int half = buttons[i]->width() / 2;
    buttons[i]->move((lefts[i] + half) * right / std::max(1, l.clientWidth0) - half, top);
  }
  update();
}

// Quiet until the view is shown (see Show); the status line gives the reason
// all the same.
bool SearchView::CheckDictionary() { return Shown() ? Services().CheckDictionary() : Services().DictionaryOpen(); }

void SearchView::TakeDictionary() {
  const std::shared_ptr<const Dictionary>& dictionary = Services().OpenedDictionary();
  if (!dictionary || (store_ && store_->SharedSource() == dictionary)) return;
  // Read from the cache lom-find keeps, when it holds: a large dictionary
  // is then ready at once.
  storeFailure_.clear();
  store_ = OpenWordStore(dictionary, 1, qdx::kMaxWordLetters, CoreCount(), storeFailure_);
}

void SearchView::ShowState() {
  const SearchState state = session_.State();
  // A live search shows nothing of itself until it has to wait for Enter:
  // the user is still typing.
  const bool searching = state == SearchState::Searching && !liveSearch_;
  const char* caption = searching                                                        ? kStopCaption
                        : state == SearchState::Stopped || state == SearchState::Closing ? kContinueCaption
                                                                                         : kStartCaption;
  startButton_->setText(QString::fromUtf8(caption));
  startButton_->setEnabled(state != SearchState::NotReady);
  patternBox_->setEnabled(!searching);
  // The length shows only while it is searched or a stopped search can go
  // on there; a search given up leaves no figure behind.
  if (state == SearchState::Ready || state == SearchState::NotReady) lengthDisplay_->setText(QString());
}

void SearchView::AddToHistory(const std::string& pattern) {
  // The edit field keeps its text: inserting must not pick an entry.
  const QString text = patternBox_->currentText();
  const QSignalBlocker blocker(patternBox_);
  patternBox_->insertItem(0, FromWindows1252(pattern));
  patternBox_->setCurrentIndex(-1);
  patternBox_->setEditText(text);
  FitHistoryWidth();
}

void SearchView::ReloadReplacedDictionary() {
  if (!Services().DictionaryOpen() || dictionaryPath_.empty()) return;
  // Loading the same unchanged file again costs one look at its identity.
  const std::shared_ptr<const Dictionary> before = Services().OpenedDictionary();
  Services().OpenDictionary(dictionaryPath_.c_str());
  if (Services().OpenedDictionary() != before) Recompile();
}

void SearchView::ClearMatches() {
  round_.stop();
  matches_->Clear(store_);
  damage_.clear();
  damageLength_ = 0;
  moreDamage_ = 0;
  // A checksum that does not hold says the words may be wrong though every
  // block reads whole: told with the search, as a damaged block is.
  const ChecksumState checksum = store_ ? store_->Source().checksum : ChecksumState::None;
  if (checksum != ChecksumState::None && checksum != ChecksumState::Correct) {
    ReportDamage(0, QString::fromLatin1(DescribeChecksumState(checksum)));
  }
  listed_ = ListedSearch::Partial;
  UpdateMatchButtons();
}

void SearchView::MatchesFound(const std::vector<WordId>& ids) {
  // Nothing found after a close request is listed.
  if (session_.State() == SearchState::Closing) return;
  matches_->Add(ids.data(), ids.size(), session_.Sorted());
  if (!round_.isActive()) round_.start();
}

void SearchView::ProgressChanged(int length, quint32 done, quint32 total) {
  if (session_.State() == SearchState::Closing) return;
  lengthDisplay_->setText(QStringLiteral("(%1)").arg(length));
  progressBar_->SetProgress(static_cast<int>(done), static_cast<int>(total));
}

void SearchView::SearchEnded(bool complete) {
  liveBudget_.stop();
  session_.RunEnded(complete);
  const SearchState state = session_.State();
  if (state == SearchState::Closing) {
    Destroy(kIdOk);
    return;
  }
  ListFoundMatches();
  if (state == SearchState::Ready) {
    listed_ = ListedSearch::Complete;
    // The progress bar ends full when a length was searched.
    if (!lengthDisplay_->text().isEmpty()) progressBar_->SetProgress(100, 100);
    // Typing goes on where it was after a live search; after the user's own,
    // the pattern is ready to be typed over.
    if (!liveSearch_) FocusPatternBox();
    liveSearch_ = false;
  }
  // A live search that stopped stays one: Enter makes it the user's own.
  ShowState();
  UpdateStatus();
}

void SearchView::ScheduleLiveSearch() {
  if (!liveResults_ || session_.State() != SearchState::Ready || session_.Pattern().empty() || !Shown()) {
    livePause_.stop();
    return;
  }
  livePause_.start();
}

void SearchView::StartLiveSearch() {
  if (session_.State() != SearchState::Ready) return;
  ReloadReplacedDictionary();
  if (session_.StartCommand() != SearchSession::Step::Begin) return;
  liveSearch_ = true;
  runner_->Forget();
  ClearMatches();
  RunSearch();
  liveBudget_.start();
  ShowState();
  UpdateStatus();
}

// A live search that did not end in time stops where it is, as Stop would
// stop it: Enter (Continue) goes on from there.
void SearchView::LiveBudgetSpent() {
  if (!liveSearch_ || session_.State() != SearchState::Searching) return;
  session_.Cancel();
  runner_->Stop();
  ListFoundMatches();
  ShowState();
  UpdateStatus();
}

void SearchView::AbandonLiveSearch() {
  livePause_.stop();
  if (!liveSearch_) return;
  liveBudget_.stop();
  liveSearch_ = false;
  if (session_.State() == SearchState::Searching) {
    session_.Cancel();
    // The run ends on its own within a step; nothing more of it is listed.
    runner_->Abandon();
    session_.RunEnded(false);
    ClearMatches();
    listed_ = ListedSearch::None;
  }
}

void SearchView::ListFoundMatches() {
  round_.stop();
  if (!matches_->HasPending()) return;
  // Sorted matches arrive all over the list: a user who has scrolled keeps
  // the words in view that he was reading.
  QPersistentModelIndex topRow;
  if (matchList_->verticalScrollBar()->value() > 0) topRow = matchList_->indexAt(QPoint(1, 1));
  matches_->Flush(matchList_->selectionModel());
  if (topRow.isValid()) matchList_->scrollTo(topRow, QAbstractItemView::PositionAtTop);
}

void SearchView::UpdateStatus() {
  const QLocale numbers(QLocale::English);
  const int count = matches_->Count();
  auto matches = [&](bool capital) {
    if (count == 0) return QString(capital ? "No matches" : "no matches");
    return numbers.toString(count) + (count == 1 ? QStringLiteral(" match") : QStringLiteral(" matches"));
  };
  QString text;
  switch (session_.State()) {
    case SearchState::NotReady:
      if (!Services().DictionaryOpen()) {
        text = FromWindows1252(Services().NoDictionaryReason());
      } else if (!store_) {
        text = FromWindows1252(Utf8ToWindows1252Lossy(Services().DictionaryPath() + ": " + storeFailure_));
      } else {
        text = FromWindows1252(session_.ErrorText());
      }
      break;
    case SearchState::Searching:
      if (!liveSearch_) text = QStringLiteral("Searching: %1 so far").arg(matches(false));
      break;
    case SearchState::Stopped:
    case SearchState::Closing:
      text = QStringLiteral("Stopped: %1 so far").arg(matches(false));
      if (session_.Core() && session_.Core()->OutOfMemory()) {
        text += QStringLiteral(" \u2014 out of memory");
      } else if (liveSearch_) {
        text += QStringLiteral(" \u2014 this pattern takes longer: press Enter to search on");
      }
      break;
    default:
      if (listed_ == ListedSearch::Complete) text = matches(true);
      if (listed_ == ListedSearch::Partial) text = QStringLiteral("Stopped: %1 so far").arg(matches(false));
      break;
  }
  if (session_.State() != SearchState::NotReady) {
    const QString note = DamageNote();
    if (!note.isEmpty()) text = text.isEmpty() ? note : text + QStringLiteral(" \u2014 ") + note;
  }
  if (text == statusText_) return;
  statusText_ = text;
  emit StatusChanged(statusText_);
}

// The search goes on past a damaged block and lists what it read; the status
// line names the file and the block, as lom-find does on its error stream.
void SearchView::ReportDamage(int length, const QString& text) {
  const std::string& path = Services().DictionaryPath();
  const QString note = QFileInfo(QFile::decodeName(path.c_str())).fileName() + QStringLiteral(": ") + text;
  // A damaged block says more than the checksum over it: it takes the line.
  if (damage_.isEmpty() || (damageLength_ == 0 && length > 0)) {
    damage_ = note;
    damageLength_ = length;
  } else {
    ++moreDamage_;
  }
  UpdateStatus();
}

QString SearchView::DamageNote() const {
  if (moreDamage_ == 0) return damage_;
  return damage_ +
         QStringLiteral(" (and %1 more damaged %2)").arg(moreDamage_).arg(moreDamage_ == 1 ? "length" : "lengths");
}

void SearchView::FocusPatternBox() {
  patternBox_->setFocus();
  patternBox_->lineEdit()->selectAll();
}

}  // namespace lom
