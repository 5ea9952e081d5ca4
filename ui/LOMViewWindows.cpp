// The main search view (see LOMViewWindows.h): its controls, its settings,
// the search driver bound to them, and the commands of the Export menu.
#include "ui/LOMViewWindows.h"

#include <QApplication>
#include <QComboBox>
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
#include <QStyleOptionViewItem>
#include <algorithm>

#include "dictionary/CurrentDictionary.h"
#include "platform/QtText.h"
#include "search/ClipboardExport.h"
#include "search/LOMPrintout.h"
#include "settings/Profile.h"
#include "settings/SettingsKeys.h"
#include "settings/VornViewWindows.h"
#include "ui/LOMProgressBar.h"
#include "ui/LOMPropertiesViewWindows.h"
#include "ui/MatchListModel.h"
#include "ui/propview/FontMapping.h"
#include "ui/propview/PVWControls.h"

namespace lom {

LOMViewWindows::LOMViewWindows(VornViewWindows& services, std::string profilePath, std::string defaultDictionaryPath)
    : PropertiesViewWindows(nullptr, services, kMainViewTemplate),
      profilePath_(std::move(profilePath)),
      dictionaryPath_(std::move(defaultDictionaryPath)),
      driver_(std::make_unique<SearchDriver>(*this)),
      printer_(services.Desktop().messages),
      matches_(new MatchListModel(this)) {
  LoadViewSettings();
}

// The base dialog hides the window on its way out, moving the focus; the
// controls' signals must not reach a view whose driver is already gone.
LOMViewWindows::~LOMViewWindows() {
  for (QObject* sender : std::initializer_list<QObject*>{patternBox_, patternBox_ ? patternBox_->lineEdit() : nullptr,
                                                        matchList_ ? matchList_->selectionModel() : nullptr}) {
    if (sender) sender->disconnect(this);
  }
}

void LOMViewWindows::LoadViewSettings() {
  const ProfileReader profile(profilePath_);
  MatchEngine& matcher = driver_->Matcher();
  matcher.SetMinimumLetters(profile.ReadInt(keys::kRange, keys::kShortest, keys::kDefaultShortest));
  matcher.SetMaximumLetters(profile.ReadInt(keys::kRange, keys::kLongest, keys::kDefaultLongest));
  driver_->SetExpansions(
      ExpansionSetting(profile.ReadText(keys::kExpansions, keys::kAt, keys::kDefaultExpansion, keys::kTextCapacity).text),
      ExpansionSetting(
          profile.ReadText(keys::kExpansions, keys::kHash, keys::kDefaultExpansion, keys::kTextCapacity).text));
  patternFontSetting_ = profile.ReadFont(keys::kFonts, keys::kPattern, keys::kDefaultPatternFont);
  outputFontSetting_ = profile.ReadFont(keys::kFonts, keys::kOutput, keys::kDefaultOutputFont);
  driver_->SetSorted(IsSortedSetting(profile.ReadInt(keys::kView, keys::kSorted, keys::kDefaultSorted)));
  const ProfileText dictionary = profile.ReadText(keys::kFiles, keys::kDictionary, "", keys::kTextCapacity);
  if (dictionary.length > 0) dictionaryPath_ = dictionary.text;
  Services().OpenDictionary(dictionaryPath_.c_str());
}

ProfileWriteResult LOMViewWindows::SaveViewSettings(int shortest, int longest, const std::string& at,
                                                    const std::string& hash, const std::string& dictionary,
                                                    const FontSetting& patternFont, const FontSetting& outputFont,
                                                    bool sorted) {
  ProfileUpdate update(profilePath_);
  update.SetInt(keys::kRange, keys::kShortest, shortest);
  update.SetInt(keys::kRange, keys::kLongest, longest);
  update.SetText(keys::kExpansions, keys::kAt, StoredExpansion(at));
  update.SetText(keys::kExpansions, keys::kHash, StoredExpansion(hash));
  update.SetFont(keys::kFonts, keys::kPattern, patternFont);
  update.SetFont(keys::kFonts, keys::kOutput, outputFont);
  update.SetInt(keys::kView, keys::kSorted, sorted ? 1 : 0);
  update.SetText(keys::kFiles, keys::kDictionary, dictionary);
  return update.Write();
}

QWidget* LOMViewWindows::CreateControl(const ControlTemplate& control) {
  switch (control.id) {
    case view::kProgressBar:
      return progressBar_ = new LOMProgressBar(this);
    case view::kMatchList: {
      matchList_ = new PVWList(*this, control.id);
      matchList_->setModel(matches_);
      return matchList_;
    }
    default:
      return nullptr;
  }
}

void LOMViewWindows::SetupWindow() {
  patternBox_ = Control<QComboBox>(view::kPatternBox);
  startButton_ = Control<PVWPushButton>(view::kStartButton);
  lookupButton_ = Control<PVWPushButton>(view::kLookupButton);
  printButton_ = Control<PVWPushButton>(view::kPrintButton);
  copyButton_ = Control<PVWPushButton>(view::kCopyButton);
  lengthDisplay_ = Control<QLabel>(view::kLengthDisplay);
  matchesGroup_ = Control<QGroupBox>(view::kMatchesGroup);

  connect(patternBox_, &QComboBox::editTextChanged, this, &LOMViewWindows::PatternEdited);
  connect(patternBox_, qOverload<int>(&QComboBox::activated), this, &LOMViewWindows::PatternPicked);
  connect(matchList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &LOMViewWindows::UpdateMatchButtons);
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

void LOMViewWindows::Show() {
  PropertiesViewWindows::Show();
  patternBox_->setFocus();
  // Until the view was shown the dictionary check kept quiet: a message box
  // before the window it belongs to would stand alone on the desktop.
  if (!DictionaryLoaded()) Recompile();
}

void LOMViewWindows::Recompile() {
  driver_->CompilePattern();
  UpdateStatus();
}

void LOMViewWindows::PatternEdited(const QString& text) {
  driver_->SetPattern(ToWindows1252(text));
  Recompile();
}

// A pick from the history compiles the picked entry, whatever the edit field
// showed. The box also reports a pick when editing ends (Enter, or the focus
// leaving) on text equal to an entry: the same pattern again is no change, and
// must not give up a stopped search.
void LOMViewWindows::PatternPicked(int index) {
  if (index < 0) return;
  std::string picked = ToWindows1252(patternBox_->itemText(index));
  if (picked == driver_->Pattern()) return;
  driver_->SetPattern(std::move(picked));
  Recompile();
}

void LOMViewWindows::ControlCommand(QWidget*, int id) {
  switch (id) {
    case view::kStartButton:
      driver_->SearchCommand();
      break;
    case view::kPrintButton:
      PrintMatches();
      break;
    case view::kCopyButton:
      CopyMatches();
      break;
    case view::kLookupButton:
      LookupMatch();
      break;
    default:
      break;
  }
}

// Escape stops a running search and otherwise leaves the view open; any other
// close ends the view, and the frame with it.
void LOMViewWindows::Destroy(int result) {
  driver_->Cancel();
  if (result == kIdCancel) return;
  if (QWidget* frame = window(); frame != this) frame->close();
}

bool LOMViewWindows::ListEnterKey(int) {
  if (SelectedCount() != 1) return false;
  LookupMatch();
  return true;
}

bool LOMViewWindows::ListCopyKey(int) {
  if (SelectedCount() < 1) return false;
  CopyMatches();
  return true;
}

void LOMViewWindows::UpdateMatchButtons() {
  const int selected = SelectedCount();
  printButton_->setEnabled(selected >= 1);
  copyButton_->setEnabled(selected >= 1);
  lookupButton_->setEnabled(selected == 1);
}

void LOMViewWindows::ApplyFonts() {
  patternFont_ = FontFromSetting(patternFontSetting_);
  listFont_ = FontFromSetting(outputFontSetting_);
  patternBox_->setFont(patternFont_);
  matchList_->setFont(listFont_);
  FitToFonts();
  FitHistoryWidth();
}

void LOMViewWindows::FitToFonts() {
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
int LOMViewWindows::ListRowHeight() const {
  if (matches_->Count() > 0) return std::max(1, matchList_->sizeHintForRow(0));
  QStyleOptionViewItem option;
  option.initFrom(matchList_);
  option.widget = matchList_;
  option.font = matchList_->font();
  option.fontMetrics = QFontMetrics(option.font);
  option.features = QStyleOptionViewItem::HasDisplay;
  option.text = QStringLiteral("Wg");
  const QSize size = matchList_->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), matchList_);
  return std::max(1, size.height());
}

QSize LOMViewWindows::DefaultSize() const {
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
void LOMViewWindows::FitHistoryWidth() {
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

void LOMViewWindows::EditProperties() {
  MatchEngine& matcher = driver_->Matcher();
  LOMPropertiesViewWindows dialog(*this, Services(), matcher.MinimumLetters(), matcher.MaximumLetters(),
                                  driver_->AtExpansion(), driver_->HashExpansion(), patternFontSetting_,
                                  outputFontSetting_, driver_->Sorted());
  if (dialog.Execute() == kIdOk) {
    matcher.SetMinimumLetters(dialog.Minimum());
    matcher.SetMaximumLetters(dialog.Maximum());
    driver_->SetExpansions(dialog.AtText(), dialog.HashText());
    patternFontSetting_ = dialog.PatternFontSetting();
    outputFontSetting_ = dialog.OutputFontSetting();
    driver_->SetSorted(dialog.Sorted());
    const char* fileName = DictionaryFileName();
    dictionaryPath_ = fileName ? fileName : "";
    ApplyFonts();
  } else {
    // Undoes a dictionary changed inside the dialog.
    Services().OpenDictionary(dictionaryPath_.c_str());
  }
  Recompile();
}

ProfileWriteResult LOMViewWindows::UseDictionary(const std::string& path) {
  dictionaryPath_ = path;
  Services().OpenDictionary(dictionaryPath_.c_str());
  Recompile();
  ProfileUpdate update(profilePath_);
  update.SetText(keys::kFiles, keys::kDictionary, path);
  return update.Write();
}

void LOMViewWindows::SelectAllMatches() {
  ListFoundMatches();
  matchList_->selectAll();
  UpdateMatchButtons();
}

void LOMViewWindows::LookupMatch() {
  const std::vector<int> selected = SelectedIndexes();
  std::string text;
  if (selected.empty() || !ItemText(selected.front(), text) || text.empty()) return;
  Services().LookupWord(text);
}

void LOMViewWindows::CopyMatches() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  lom::CopyMatches(*this, Services().Desktop().clipboard, this);
  QApplication::restoreOverrideCursor();
}

void LOMViewWindows::PrintMatches() {
  LOMPrintout printout(kPrintJobTitle, *this);
  printer_.Print(this, printout);
}

void LOMViewWindows::PrinterSetup() { printer_.Setup(this); }

int LOMViewWindows::SelectedCount() const {
  int count = 0;
  for (const QItemSelectionRange& range : matchList_->selectionModel()->selection()) count += range.height();
  return count;
}

std::vector<int> LOMViewWindows::SelectedIndexes() const {
  std::vector<int> rows;
  for (const QItemSelectionRange& range : matchList_->selectionModel()->selection()) {
    for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool LOMViewWindows::ItemText(int index, std::string& text) const {
  if (index < 0 || index >= matches_->Count()) return false;
  text = matches_->Text(index);
  return true;
}

std::uint32_t LOMViewWindows::NativeWindowId() const {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return 0;
  return static_cast<std::uint32_t>(window()->winId());
}

void LOMViewWindows::MeasureLayout() {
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

void LOMViewWindows::resizeEvent(QResizeEvent* event) {
  PropertiesViewWindows::resizeEvent(event);
  Arrange();
}

void LOMViewWindows::Arrange() {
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
  PVWPushButton* buttons[] = {lookupButton_, printButton_, copyButton_};
  for (int i = 0; i < 3; ++i) {
    const int half = buttons[i]->width() / 2;
    buttons[i]->move((lefts[i] + half) * right / std::max(1, l.clientWidth0) - half, top);
  }
  update();
}

// Quiet until the view is shown (see Show); the status line gives the reason
// all the same.
bool LOMViewWindows::CheckDictionary() { return Shown() ? Services().CheckDictionary() : DictionaryLoaded(); }

void LOMViewWindows::ShowStartButton(const char* caption, bool enabled) {
  startButton_->setText(QString::fromUtf8(caption));
  startButton_->setEnabled(enabled);
  // Matches found before the search stopped or ended are all listed.
  ListFoundMatches();
  const SearchState state = driver_->State();
  if (shownState_ == SearchState::Searching && state == SearchState::Ready) listed_ = ListedSearch::Complete;
  shownState_ = state;
  UpdateStatus();
}

void LOMViewWindows::EnablePatternBox(bool enabled) { patternBox_->setEnabled(enabled); }

void LOMViewWindows::AddToHistory(const std::string& pattern) {
  // The edit field keeps its text: inserting must not pick an entry.
  const QString text = patternBox_->currentText();
  const QSignalBlocker blocker(patternBox_);
  patternBox_->insertItem(0, FromWindows1252(pattern));
  patternBox_->setCurrentIndex(-1);
  patternBox_->setEditText(text);
  FitHistoryWidth();
}

void LOMViewWindows::ClearMatches() {
  matches_->Clear();
  listed_ = ListedSearch::Partial;
  UpdateMatchButtons();
}

void LOMViewWindows::AddMatch(const char* text, bool sorted) {
  matches_->Add(text, sorted);
  ++unlistedMatches_;
}

void LOMViewWindows::ShowLength(const std::string& text) { lengthDisplay_->setText(QString::fromStdString(text)); }

void LOMViewWindows::ListFoundMatches() {
  unlistedMatches_ = 0;
  if (!matches_->HasPending()) return;
  // Sorted matches arrive all over the list: a user who has scrolled keeps
  // the words in view that he was reading.
  QPersistentModelIndex topRow;
  if (matchList_->verticalScrollBar()->value() > 0) topRow = matchList_->indexAt(QPoint(1, 1));
  matches_->Flush();
  // A list view forgets where its rows stand whenever rows are inserted, and
  // works them out again only at a timer of its own; the paint that the
  // coming round of events brings would find no rows to draw, and the list
  // would stay blank for as long as the search runs. Laying it out now lets
  // that paint show the matches.
  matchList_->doItemsLayout();
  if (topRow.isValid()) matchList_->scrollTo(topRow, QAbstractItemView::PositionAtTop);
}

void LOMViewWindows::UpdateStatus() {
  const QLocale numbers(QLocale::English);
  const int count = matches_->Count();
  auto matches = [&](bool capital) {
    if (count == 0) return QString(capital ? "No matches" : "no matches");
    return numbers.toString(count) + (count == 1 ? QStringLiteral(" match") : QStringLiteral(" matches"));
  };
  QString text;
  switch (driver_->State()) {
    case SearchState::NotReady:
      if (!DictionaryLoaded()) {
        text = FromWindows1252(Services().NoDictionaryReason());
      } else if (!driver_->Matcher().IsCompiled()) {
        text = FromWindows1252(driver_->Matcher().ErrorText());
      }
      break;
    case SearchState::Searching:
      text = QStringLiteral("Searching: %1 so far").arg(matches(false));
      break;
    case SearchState::Stopped:
    case SearchState::Closing:
      text = QStringLiteral("Stopped: %1 so far").arg(matches(false));
      break;
    default:
      if (listed_ == ListedSearch::Complete) text = matches(true);
      if (listed_ == ListedSearch::Partial) text = QStringLiteral("Stopped: %1 so far").arg(matches(false));
      break;
  }
  if (text == statusText_) return;
  statusText_ = text;
  emit StatusChanged(statusText_);
}

void LOMViewWindows::ShowProgress(int position, int total) { progressBar_->SetProgress(position, total); }

// Events run in rounds: after each stretch of searching, the matches found
// so far are listed and every waiting event is processed, so a Stop, an
// Escape or a close request is seen within one round.
void LOMViewWindows::ProcessEvents() {
  if (sinceEvents_.isValid() && sinceEvents_.elapsed() < kRoundMilliseconds && unlistedMatches_ < kRoundMatches) {
    return;
  }
  ListFoundMatches();
  UpdateStatus();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  sinceEvents_.start();
}

void LOMViewWindows::FocusStartButton() { startButton_->setFocus(); }

void LOMViewWindows::FocusPatternBox() {
  patternBox_->setFocus();
  patternBox_->lineEdit()->selectAll();
}

void LOMViewWindows::CloseView() { Destroy(kIdOk); }

}  // namespace lom
