// The main search view (see SearchView.h): its controls, its settings,
// the search driver bound to them, and the commands of the Export menu.
#include "ui/SearchView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPersistentModelIndex>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QVBoxLayout>
#include <algorithm>

#include "dictionary/Dictionary.h"
#include "dictionary/Windows1252.h"
#include "pattern/PatternCompiler.h"
#include "platform/QtText.h"
#include "resources/ControlIds.h"
#include "resources/DialogTemplates.h"
#include "search/ClipboardExport.h"
#include "search/MatchPrintout.h"
#include "search/WordStoreCache.h"
#include "search/WorkerThreads.h"
#include "services/AppServices.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsUpdate.h"
#include "ui/ChordSafeLineEdit.h"
#include "ui/FilterFields.h"
#include "ui/LengthProgressBar.h"
#include "ui/MatchListModel.h"
#include "ui/MatchListView.h"
#include "ui/MeaningLookup.h"
#include "ui/PropertiesDialog.h"
#include "ui/SearchRunner.h"
#include "ui/StatusLine.h"
#include "ui/templates/FontMapping.h"
#include "wordnet/RelatedWords.h"

namespace lom {
namespace {

// The captions of the view's controls, as its template gives them; the
// pattern box's label is the template's only label with text.
QString Caption(int id) {
  for (const ControlTemplate& control : FindDialogTemplate(kMainViewTemplate)->controls) {
    const bool label = id == kNoId && control.kind == ControlKind::Label && control.text[0] != '\0';
    if (label || (id != kNoId && control.id == id)) return QString::fromUtf8(control.text);
  }
  return {};
}

QPushButton* MakeButton(int id, QWidget* parent) {
  auto* button = new QPushButton(Caption(id), parent);
  button->setObjectName(QLatin1String(ControlName(id)));
  button->setAutoDefault(false);
  return button;
}

// Where the search by meaning reads WordNet: where the WordNet programs
// look, else where Debian installs it.
std::string WordNetFolder() {
  const QString fromEnvironment = qEnvironmentVariable("WNSEARCHDIR");
  if (!fromEnvironment.isEmpty()) return QFile::encodeName(fromEnvironment).toStdString();
  return kDefaultWordNetFolder;
}

// The status line's sentence when a meaning's words cannot be had, as
// lom-find words it on its error stream; empty when they can.
std::string MeaningProblem(const RelatedWords& related, const QString& meaning, const std::string& folder) {
  const std::string shownFolder = ToWindows1252(QFile::decodeName(folder.c_str()));
  switch (related.status) {
    case LookupStatus::Found: return {};
    case LookupStatus::NoEntry: return "WordNet has no entry for \"" + ToWindows1252(meaning.trimmed()) + "\"";
    case LookupStatus::TooLong:
      return "The meaning is longer than " + std::to_string(kMaxLookupCharacters) + " characters";
    case LookupStatus::DatabaseMissing:
      return "There is no WordNet database in " + shownFolder + ": " + related.problem + " (package wordnet-base)";
    case LookupStatus::DatabaseDamaged:
      return "The WordNet database in " + shownFolder + " is damaged: " + related.problem;
  }
  return {};
}

}  // namespace

SearchView::SearchView(AppServices& services, std::string profilePath, std::string defaultDictionaryPath)
    : services_(services),
      profilePath_(std::move(profilePath)),
      dictionaryPath_(std::move(defaultDictionaryPath)),
      runner_(new SearchRunner(this)),
      wordnetFolder_(WordNetFolder()),
      printer_(services.Desktop().messages),
      matches_(new MatchListModel(this)) {
  meaningLookup_ = new MeaningLookup(wordnetFolder_, this);
  connect(meaningLookup_, &MeaningLookup::Found, this, &SearchView::MeaningFound);
  meaningPause_.setSingleShot(true);
  meaningPause_.setInterval(kMeaningPauseMilliseconds);
  connect(&meaningPause_, &QTimer::timeout, this, &SearchView::LookUpMeaning);
  connect(runner_, &SearchRunner::MatchesFound, this, &SearchView::MatchesFound);
  connect(runner_, &SearchRunner::PhrasesFound, this, &SearchView::PhrasesFound);
  connect(runner_, &SearchRunner::PhraseProgressChanged, this, [this](int thousandths) {
    if (session_.State() != SearchState::Closing) progressBar_->SetProgress(thousandths, 1000);
  });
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
  for (QObject* sender :
       std::initializer_list<QObject*>{patternBox_, patternBox_ ? patternBox_->lineEdit() : nullptr, filters_,
                                       matchList_ ? matchList_->selectionModel() : nullptr}) {
    if (sender) sender->disconnect(this);
  }
  // The search's threads end before the session and the store they read.
  delete runner_;
}

void SearchView::LoadViewSettings() {
  const SearchSettings settings = LoadSearchSettings(SettingsReader(profilePath_));
  UseSettings(settings);
  UseFilterSettings(settings);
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
  // An enumeration that cannot be read is kept as none.
  if (session_.EnumerationError().empty()) settings.enumeration = session_.EnumerationText();
  settings.withLetters = session_.Filter().withLetters;
  settings.withoutLetters = session_.Filter().withoutLetters;
  settings.letterVariables = session_.Filter().letterVariables;
  settings.words = session_.Words();
  return settings;
}

// The filters are the window's own: the properties dialog hands them back
// as they were, so only the settings file gives them.
void SearchView::UseFilterSettings(const SearchSettings& settings) {
  session_.SetEnumeration(settings.enumeration);
  // Typed by hand into the file, perhaps: none, as an absent key gives,
  // rather than a window that cannot search until the field is mended.
  if (!session_.EnumerationError().empty()) session_.SetEnumeration("");
  session_.SetWithLetters(settings.withLetters);
  session_.SetWithoutLetters(settings.withoutLetters);
  session_.SetLetterVariables(settings.letterVariables);
  session_.SetWords(settings.words);
  if (filters_) filters_->Show(session_);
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

void SearchView::Create() {
  if (created_) return;
  created_ = true;
  BuildControls();
  ConnectControls();
  ApplyFonts();
  Recompile();
  UpdateMatchButtons();
}

void SearchView::BuildControls() {
  patternLabel_ = new QLabel(Caption(kNoId), this);
  patternLabel_->setObjectName(QLatin1String(ControlName(kNoId)));
  patternBox_ = new QComboBox(this);
  patternBox_->setObjectName(QLatin1String(ControlName(view::kPatternBox)));
  patternBox_->setLineEdit(new ChordSafeLineEdit(patternBox_));
  patternBox_->setInsertPolicy(QComboBox::NoInsert);
  // The history keeps each pattern once, but by its own rule: the newest
  // use moves it to the top.
  patternBox_->setDuplicatesEnabled(true);
  // What is typed is the pattern: completing it from the history would
  // search for something else.
  patternBox_->setCompleter(nullptr);
  // A pasted pattern is never cut short: one longer than lom-find takes is
  // refused by the compiler, with the limit named in the status line.
  patternBox_->lineEdit()->setMaxLength(kMaxPatternText + 1);
  patternBox_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // A screen reader names the region that holds the controls, not only each one.
  setAccessibleName(QStringLiteral("Search"));
  patternBox_->setAccessibleName(QStringLiteral("Pattern"));
  patternBox_->lineEdit()->setAccessibleName(QStringLiteral("Pattern"));
  patternLabel_->setBuddy(patternBox_);
  startButton_ = MakeButton(view::kStartButton, this);
  startButton_->setToolTip(QStringLiteral("Search the dictionary for the words that fit the pattern (Enter)"));
  filters_ = new FilterFields(this);
  filters_->Show(session_);

  progressBar_ = new LengthProgressBar(this);
  progressBar_->setObjectName(QLatin1String(ControlName(view::kProgressBar)));
  lengthDisplay_ = new QLabel(this);
  lengthDisplay_->setObjectName(QLatin1String(ControlName(view::kLengthDisplay)));
  lengthDisplay_->setAccessibleName(QStringLiteral("Length searched"));
  // Room for "(31)", so the bar does not move as the figure changes.
  lengthDisplay_->setMinimumWidth(lengthDisplay_->fontMetrics().horizontalAdvance(QStringLiteral("(88)")));
  lengthDisplay_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  matchesGroup_ = new QGroupBox(Caption(view::kMatchesGroup), this);
  matchesGroup_->setObjectName(QLatin1String(ControlName(view::kMatchesGroup)));
  matchList_ = new lom::MatchListView(matchesGroup_);
  matchList_->setObjectName(QLatin1String(ControlName(view::kMatchList)));
  matchList_->setModel(matches_);
  matchList_->setAccessibleName(QStringLiteral("Matches"));
  matchList_->copyKey = [this] { return ListCopyKey(); };
  matchList_->enterKey = [this] { return ListEnterKey(); };
  lookupButton_ = MakeButton(view::kLookupButton, matchesGroup_);
  lookupButton_->setToolTip(QStringLiteral("Look up the selected word in a dictionary (Enter in the list)"));
  printButton_ = MakeButton(view::kPrintButton, matchesGroup_);
  printButton_->setToolTip(QStringLiteral("Print the words selected in the list of matches (Ctrl+P)"));
  copyButton_ = MakeButton(view::kCopyButton, matchesGroup_);
  copyButton_->setToolTip(QStringLiteral("Copy the words selected in the list of matches to the clipboard (Ctrl+C)"));

  // The pattern with its Variables switch and Start; under it the tests on
  // the whole match, their fields starting where the pattern box does.
  auto* patternRow = new QHBoxLayout;
  patternRow->addWidget(patternBox_, 1);
  patternRow->addWidget(filters_->VariablesBox());
  patternRow->addWidget(startButton_);
  // A little more room before each label than after it, so that a label
  // reads as its field's and not as the end of the field before.
  const int gap = fontMetrics().averageCharWidth();
  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(filters_->EnumerationEdit(), 1);
  filterRow->addSpacing(gap);
  filterRow->addWidget(filters_->WithLabel());
  filterRow->addWidget(filters_->WithEdit(), 1);
  filterRow->addSpacing(gap);
  filterRow->addWidget(filters_->WithoutLabel());
  filterRow->addWidget(filters_->WithoutEdit(), 1);
  // The meaning and the words of an answer take a row of their own: beside
  // the other fields they would make the narrowest window much wider.
  auto* answerRow = new QHBoxLayout;
  answerRow->addWidget(filters_->WordsBox());
  answerRow->addSpacing(gap);
  answerRow->addWidget(filters_->MeaningLabel());
  answerRow->addWidget(filters_->MeaningEdit(), 1);
  auto* searchRows = new QGridLayout;
  searchRows->addWidget(patternLabel_, 0, 0);
  searchRows->addLayout(patternRow, 0, 1);
  searchRows->addWidget(filters_->EnumerationLabel(), 1, 0);
  searchRows->addLayout(filterRow, 1, 1);
  searchRows->addWidget(filters_->WordsLabel(), 2, 0);
  searchRows->addLayout(answerRow, 2, 1);
  searchRows->setColumnStretch(1, 1);
  auto* progressRow = new QHBoxLayout;
  progressRow->addWidget(progressBar_, 1);
  progressRow->addWidget(lengthDisplay_);
  auto* buttonRow = new QHBoxLayout;
  buttonRow->addWidget(lookupButton_);
  buttonRow->addStretch(1);
  buttonRow->addWidget(printButton_);
  buttonRow->addStretch(1);
  buttonRow->addWidget(copyButton_);
  auto* group = new QVBoxLayout(matchesGroup_);
  group->addWidget(matchList_, 1);
  group->addLayout(buttonRow);
  auto* view = new QVBoxLayout(this);
  view->addLayout(searchRows);
  view->addLayout(progressRow);
  view->addWidget(matchesGroup_, 1);

  // In reading order, row by row; Enter starts the search from any of them.
  setTabOrder(patternBox_, filters_->VariablesBox());
  setTabOrder(filters_->VariablesBox(), startButton_);
  setTabOrder(startButton_, filters_->EnumerationEdit());
  setTabOrder(filters_->EnumerationEdit(), filters_->WithEdit());
  setTabOrder(filters_->WithEdit(), filters_->WithoutEdit());
  setTabOrder(filters_->WithoutEdit(), filters_->WordsBox());
  setTabOrder(filters_->WordsBox(), filters_->MeaningEdit());
  setTabOrder(filters_->MeaningEdit(), matchList_);
  setTabOrder(matchList_, lookupButton_);
  setTabOrder(lookupButton_, printButton_);
  setTabOrder(printButton_, copyButton_);
}

QWidget* SearchView::ControlWidget(int id) const { return findChild<QWidget*>(QLatin1String(ControlName(id))); }

void SearchView::ConnectControls() {
  connect(patternBox_, &QComboBox::editTextChanged, this, &SearchView::PatternEdited);
  connect(patternBox_, qOverload<int>(&QComboBox::activated), this, &SearchView::PatternPicked);
  connect(filters_, &FilterFields::Changed, this, &SearchView::FiltersEdited);
  connect(filters_, &FilterFields::MeaningEdited, this, &SearchView::MeaningEdited);
  connect(matchList_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &SearchView::UpdateMatchButtons);
  connect(startButton_, &QPushButton::clicked, this, &SearchView::StartCommand);
  connect(lookupButton_, &QPushButton::clicked, this, &SearchView::LookupMatch);
  connect(printButton_, &QPushButton::clicked, this, &SearchView::PrintMatches);
  connect(copyButton_, &QPushButton::clicked, this, &SearchView::CopyMatches);
  // The box has the focus and hands the line edit its keys itself, past
  // any filter of the line edit's; keys sent to the line edit come too.
  patternBox_->installEventFilter(this);
  patternBox_->lineEdit()->installEventFilter(this);
}

void SearchView::Show() {
  showNormal();
  raise();
  activateWindow();
  shown_ = true;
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

// A change of the tests on the whole match is a change of the search, as
// an edit of the pattern is.
void SearchView::FiltersEdited() {
  filters_->Apply(session_);
  Recompile();
}

// While a meaning waits to be looked up, or its answer to come, no search
// can start: one would keep matches of a meaning no longer typed.
void SearchView::MeaningEdited(const QString& text) {
  related_.reset();
  if (text.trimmed().isEmpty()) {
    meaningPause_.stop();
    meaningLookup_->LookUp(QString());  // forgets a lookup under way; answers at once
    return;
  }
  session_.SetTextTest(nullptr,
                       ToWindows1252(QStringLiteral("Looking up \"%1\" in WordNet\u2026").arg(text.trimmed())));
  meaningPause_.start();
  Recompile();
}

void SearchView::LookUpMeaning() { meaningLookup_->LookUp(filters_->MeaningEdit()->text().trimmed()); }

void SearchView::MeaningFound() {
  const QString typed = filters_->MeaningEdit()->text().trimmed();
  // An answer for a meaning typed over is none: the lookup of the new one follows.
  if (meaningLookup_->Meaning() != typed || meaningPause_.isActive()) return;
  related_ = meaningLookup_->Related();
  if (!related_) {
    session_.SetTextTest(nullptr);
  } else if (std::string problem = MeaningProblem(*related_, typed, wordnetFolder_); !problem.empty()) {
    session_.SetTextTest(nullptr, std::move(problem));
  } else {
    // Called from the search's worker threads: the words are shared, and
    // never changed once looked up.
    session_.SetTextTest([related = related_](std::string_view text) { return related->Find(text) != nullptr; });
  }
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
  // An empty pattern would list the whole dictionary: nobody means that.
  if (session_.State() == SearchState::Ready && session_.Pattern().empty()) return;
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
  if (session_.Phrases()) {
    runner_->Run(session_.Phrases(), CoreCount());
  } else {
    runner_->Run(session_.Core(), CoreCount());
  }
}

void SearchView::Destroy(int result) {
  CancelSearch();
  if (result == kIdCancel) return;
  if (QWidget* frame = window(); frame != this) frame->close();
}

// Enter in the list looks the selected match up; with more than one
// selected, Lookup is greyed and Enter does nothing.
bool SearchView::ListEnterKey() {
  if (SelectedCount() != 1) return false;
  LookupMatch();
  return true;
}

bool SearchView::ListCopyKey() {
  if (SelectedCount() < 1) return false;
  CopyMatches();
  return true;
}

// The keys a dialog's default and cancel buttons would take: Enter runs the
// Start command wherever a control leaves it, Escape stops a search.
void SearchView::keyPressEvent(QKeyEvent* event) {
  const bool plain = event->modifiers() == Qt::NoModifier ||
                     (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    if (startButton_ && startButton_->isEnabled()) StartCommand();
    return;
  }
  if (plain && event->key() == Qt::Key_Escape) {
    Destroy(kIdCancel);
    return;
  }
  QWidget::keyPressEvent(event);
}

// Ctrl+C in the pattern box copies the pattern's selected text as any text
// field does; with none selected, the key is the window's: it copies the
// selected matches.
bool SearchView::eventFilter(QObject* watched, QEvent* event) {
  // The box takes Ctrl+C before any shortcut of the window, as text
  // fields do; the key press itself is the one place left to answer it.
  const bool patternBox = patternBox_ && (watched == patternBox_ || watched == patternBox_->lineEdit());
  if (patternBox && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->matches(QKeySequence::Copy) && !patternBox_->lineEdit()->hasSelectedText()) {
      ListCopyKey();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SearchView::UpdateMatchButtons() {
  const int selected = SelectedCount();
  printButton_->setEnabled(selected >= 1);
  copyButton_->setEnabled(selected >= 1);
  lookupButton_->setEnabled(selected == 1);
  emit CommandsChanged();
}

void SearchView::ApplyFonts() {
  patternFont_ = FontFromSetting(patternFontSetting_);
  listFont_ = FontFromSetting(outputFontSetting_);
  patternBox_->setFont(patternFont_);
  matchList_->setFont(listFont_);
  // The list keeps a few rows in view however small the window: three, as
  // the rows of fields over it take their share of a small screen.
  matchList_->setMinimumHeight(3 * ListRowHeight() + 2 * matchList_->frameWidth());
  if (const QScreen* screen = this->screen()) {
    const int rowHeight = std::max(1, patternBox_->fontMetrics().height());
    patternBox_->setMaxVisibleItems(std::max(1, screen->geometry().height() / 5 / rowHeight));
  }
  FitColumns();
  FitHistoryWidth();
}

// The height of one match in the list, in its font.
int SearchView::ListRowHeight() const { return matchList_->RowHeight(); }

QSize SearchView::DefaultSize() const {
  // About 20 matches, and a pattern of about 40 characters whole in the box.
  constexpr int kRowsInView = 20;
  constexpr int kPatternCharacters = 40;
  const QSize least = layout()->minimumSize();
  const int list = kRowsInView * ListRowHeight() + 2 * matchList_->frameWidth();
  QStyleOptionComboBox box;
  box.initFrom(patternBox_);
  box.editable = true;
  const QRect field =
      patternBox_->style()->subControlRect(QStyle::CC_ComboBox, &box, QStyle::SC_ComboBoxEditField, patternBox_);
  const int text = kPatternCharacters * patternBox_->fontMetrics().averageCharWidth();
  const int width = least.width() - patternBox_->minimumSizeHint().width() + text + (box.rect.width() - field.width());
  return {std::max(least.width(), width), least.height() - matchList_->minimumHeight() + list};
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
  const std::shared_ptr<const WordStore> before = store_;
  if (dialog.Execute() == kIdOk) {
    UseSettings(dialog.Settings());
    dictionaryPath_ = Services().DictionaryPath();
    ApplyFonts();
  } else {
    // Undoes a dictionary changed inside the dialog.
    Services().OpenDictionary(dictionaryPath_.c_str());
  }
  Recompile();
  SearchAgainAfterSwitch(store_ != before);
}

SettingsWriteResult SearchView::UseDictionary(const std::string& path) {
  const std::shared_ptr<const WordStore> before = store_;
  dictionaryPath_ = path;
  Services().OpenDictionary(dictionaryPath_.c_str());
  Recompile();
  SearchAgainAfterSwitch(store_ != before);
  SettingsUpdate update(profilePath_);
  update.SetText(keys::kFiles, keys::kDictionary, path);
  return update.Write();
}

void SearchView::SearchAgainAfterSwitch(bool switched) {
  if (!switched) return;
  emit DictionaryChanged(DictionaryName());
  if (listed_ == ListedSearch::None) return;
  if (session_.State() == SearchState::Ready && !session_.Pattern().empty()) {
    StartCommand();
    return;
  }
  // The pattern does not compile for the new dictionary's letters.
  runner_->Forget();
  ClearMatches();
  listed_ = ListedSearch::None;
  UpdateStatus();
}

QString SearchView::DictionaryName() const {
  const std::shared_ptr<const Dictionary>& dictionary = Services().OpenedDictionary();
  if (!dictionary || !Services().DictionaryOpen()) return {};
  const QString description = FromWindows1252(dictionary->description).trimmed();
  if (!description.isEmpty()) return description;
  return QFileInfo(QFile::decodeName(Services().DictionaryPath().c_str())).fileName();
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
  // The heading names what the list holds: the pattern and the dictionary
  // by its description, or its file's name when it has none.
  PrintHeading heading;
  heading.pattern = session_.Pattern();
  if (store_) heading.dictionary = store_->Source().description;
  if (heading.dictionary.empty())
    heading.dictionary = ToWindows1252(QFileInfo(QString::fromStdString(dictionaryPath_)).fileName());
  MatchPrintout printout(kPrintJobTitle, *this, std::move(heading));
  printer_.Print(this, printout);
}

void SearchView::PrinterSetup() { printer_.Setup(this); }

int SearchView::SelectedCount() const {
  if (!matchList_) return 0;
  int count = 0;
  for (const QItemSelectionRange& range : matchList_->selectionModel()->selection()) count += range.height();
  return count;
}

std::vector<int> SearchView::SelectedIndexes() const {
  std::vector<int> rows;
  if (!matchList_) return rows;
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
  startButton_->setEnabled(state != SearchState::NotReady &&
                           !(state == SearchState::Ready && session_.Pattern().empty()));
  patternBox_->setEnabled(!searching);
  filters_->SetEnabled(!searching);
  // The length shows only while it is searched or a stopped search can go
  // on there; a search given up leaves no figure behind.
  if (state == SearchState::Ready || state == SearchState::NotReady) lengthDisplay_->setText(QString());
  emit CommandsChanged();
}

// Each pattern once, the newest first; a blank one is no pattern to go back to.
void SearchView::AddToHistory(const std::string& pattern) {
  const QString entry = FromWindows1252(pattern);
  if (entry.trimmed().isEmpty()) return;
  // The edit field keeps its text: inserting must not pick an entry.
  const QString text = patternBox_->currentText();
  const QSignalBlocker blocker(patternBox_);
  for (int i = patternBox_->count() - 1; i >= 0; --i) {
    if (patternBox_->itemText(i) == entry) patternBox_->removeItem(i);
  }
  patternBox_->insertItem(0, entry);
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
  if (session_.Words() > 1) matches_->ClearForTexts();
  // A match of the search by meaning says how it relates, for the meaning
  // it was searched with (the field may have changed since).
  if (related_) {
    matches_->SetToolTips([related = related_](std::string_view text) {
      const RelatedWord* found = related->Find(text);
      if (!found) return QString();
      return FromWindows1252(text) + QStringLiteral(" \u2014 ") + QString::fromStdString(found->why);
    });
  } else {
    matches_->SetToolTips(nullptr);
  }
  longestListed_ = 0;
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
  // Ids run by length: the largest is a longest word.
  if (store_ && !ids.empty()) {
    const int longest = store_->LengthOf(*std::max_element(ids.begin(), ids.end()));
    if (longest > longestListed_) {
      longestListed_ = longest;
      FitColumns();
    }
  }
  if (!round_.isActive()) round_.start();
}

void SearchView::PhrasesFound(const std::vector<std::string>& texts) {
  if (session_.State() == SearchState::Closing || !matches_->HoldsTexts()) return;
  matches_->AddTexts(texts, session_.Sorted());
  int longest = longestListed_;
  for (const std::string& text : texts) longest = std::max(longest, static_cast<int>(text.size()));
  if (longest > longestListed_) {
    longestListed_ = longest;
    FitColumns();
  }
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
    if (!lengthDisplay_->text().isEmpty() || session_.Phrases()) progressBar_->SetProgress(100, 100);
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
  const int count = matches_->Count();
  auto matches = [&](bool capital) {
    if (count == 0) return QString(capital ? "No matches" : "no matches");
    return CountText(count) + (count == 1 ? QStringLiteral(" match") : QStringLiteral(" matches"));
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
      if (session_.AtPhraseLimit()) {
        text = QStringLiteral("%1 \u2014 Continue for the next %2")
                   .arg(matches(true), CountText(static_cast<int>(SearchSession::kPhraseLimit)));
      } else if (session_.Core() && session_.Core()->OutOfMemory()) {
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

// A column is as wide as the longest match listed, with room for the
// item's margins; the list puts as many side by side as its width holds.
void SearchView::SetFlowIntoColumns(bool flow) {
  flowIntoColumns_ = flow;
  FitColumns();
}

void SearchView::FitColumns() {
  if (!matchList_) return;
  if (!flowIntoColumns_) {
    matchList_->SetColumnWidth(0);
    return;
  }
  const QFontMetrics metrics(matchList_->font());
  const int letters = std::max(longestListed_, 1);
  const int text = metrics.horizontalAdvance(QString(letters, QLatin1Char('m')));
  matchList_->SetColumnWidth(text + 3 * metrics.averageCharWidth());
}

void SearchView::FocusPatternBox() {
  patternBox_->setFocus();
  patternBox_->lineEdit()->selectAll();
}

}  // namespace lom
