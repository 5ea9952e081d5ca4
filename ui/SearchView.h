// SearchView: the main search view that fills the frame window: the
// pattern box with its history, the Start button, the progress bar with the
// length being searched, and the list of matches with Lookup, Print and Copy.
//
// It owns the search driver (and with it the matcher and the reader), holds
// the settings that belong to searching, and carries out the Export menu's
// commands. A search runs inside the Start command; the view lets waiting
// events run between rounds of reading, so the window stays live and every
// command works on the matches found so far. It also words the status line
// the frame shows: how many matches the list holds, or why Start is greyed
// out.
#ifndef LOM_UI_SEARCHVIEW_H
#define LOM_UI_SEARCHVIEW_H

#include <QElapsedTimer>
#include <QFont>
#include <memory>
#include <string>

#include "services/DesktopServices.h"
#include "platform/QtPrinter.h"
#include "search/MatchList.h"
#include "search/SearchDriver.h"
#include "settings/FontSetting.h"
#include "settings/SearchSettings.h"
#include "ui/templates/TemplateDialog.h"

class QComboBox;
class QGroupBox;
class QLabel;

namespace lom {

class LengthProgressBar;
class MatchListModel;
class TemplateListView;
class TemplatePushButton;

class SearchView : public TemplateDialog, public SearchObserver, public MatchList, public OwnerWindow {
  Q_OBJECT

 public:
  // Reads the view's settings from the profile and opens its dictionary (the
  // profile's, or the default one); the services are not owned.
  SearchView(AppServices& services, std::string profilePath, std::string defaultDictionaryPath);
  ~SearchView() override;

  void LoadViewSettings();
  // The search settings the view searches and draws with now, with the
  // dictionary it opened.
  SearchSettings Settings() const;

  // Shows the view; the first dictionary message, if any, comes now, over the
  // window it concerns.
  void Show() override;
  void UpdateMatchButtons();
  void ApplyFonts();
  void EditProperties();
  // Opens the dictionary at `path` for the searches to come, as Change... in
  // the properties does, and keeps it in the profile for the next start.
  SettingsWriteResult UseDictionary(const std::string& path);
  void SelectAllMatches();
  void LookupMatch();
  void CopyMatches();
  void PrintMatches();
  void PrinterSetup();
  int SelectedCount() const override;
  bool IsSearching() const { return driver_->IsSearching(); }
  void RequestClose() { driver_->RequestClose(); }

  SearchDriver& Driver() { return *driver_; }
  Printer& PrintDevice() { return printer_; }
  const std::string& DictionaryPath() const { return dictionaryPath_; }
  const FontSetting& PatternFontSetting() const { return patternFontSetting_; }
  const FontSetting& OutputFontSetting() const { return outputFontSetting_; }
  MatchListModel& Matches() { return *matches_; }

  // The list of matches as the export and the lookup see it.
  std::vector<int> SelectedIndexes() const override;
  bool ItemText(int index, std::string& text) const override;
  std::uint32_t NativeWindowId() const override;

  // Controls, for the frame and for tests.
  QComboBox* PatternBox() const { return patternBox_; }
  TemplatePushButton* StartButton() const { return startButton_; }
  TemplateListView* MatchListView() const { return matchList_; }
  LengthProgressBar* ProgressBar() const { return progressBar_; }
  QLabel* LengthDisplay() const { return lengthDisplay_; }

  // What the status line says now.
  const QString& StatusText() const { return statusText_; }
  // The size the view first opens at: the pattern box and about 20 matches
  // in view. Known once the controls exist.
  QSize DefaultSize() const;

  // A round of events comes after this long of searching, or sooner once this
  // many matches wait to be listed: a sorted list takes them in one merge per
  // round, which must stay short however fast they are found.
  static constexpr int kRoundMilliseconds = 15;
  static constexpr int kRoundMatches = 10000;
  // The clock is read at every this many calls of ProcessEvents; a call
  // comes after at most 500 words are read, well under a millisecond.
  static constexpr int kCallsPerClockRead = 16;

 signals:
  void StatusChanged(const QString& text);

 protected:
  QWidget* CreateControl(const ControlTemplate& control) override;
  void SetUpControls() override;
  void ControlCommand(QWidget* control, int id) override;
  void Destroy(int result) override;
  bool ListEnterKey(int id) override;
  bool ListCopyKey(int id) override;
  void resizeEvent(QResizeEvent* event) override;

  // The search driver's view.
  bool CheckDictionary() override;
  void ShowStartButton(const char* caption, bool enabled) override;
  void EnablePatternBox(bool enabled) override;
  void AddToHistory(const std::string& pattern) override;
  void ClearMatches() override;
  void AddMatch(const char* text, bool sorted) override;
  void ShowLength(const std::string& text) override;
  void ShowProgress(int position, int total) override;
  void ProcessEvents() override;
  void FocusStartButton() override;
  void FocusPatternBox() override;
  void CloseView() override;
  void ReportDamage(int length, const std::string& text) override;

 private:
  // Takes the settings for the searches to come and the fonts; the fonts
  // show after ApplyFonts, the dictionary is left as it is.
  void UseSettings(const SearchSettings& settings);

  // Measured once the controls exist, at the template's sizes; every resize
  // keeps the controls' gaps to the right and bottom edges, and the bottom
  // buttons' centres in proportion to the width. A pattern box taller than
  // the template made it (a larger font) moves everything below it down.
  struct Layout {
    int patternBoxRightGap, startRightOffset, barRightGap, lengthRightOffset;
    int listBottomGap, listRightGap, groupBottomGap, groupRightGap;
    int buttonsBottomOffset, lookupLeft0, printLeft0, copyLeft0, clientWidth0;
    int patternBoxHeight0, labelTop0, startTop0, barTop0, lengthTop0, groupTop0, listTop0;
  };
  void MeasureLayout();
  void Arrange();
  // The pattern box takes the height its font needs; the view's minimum size follows.
  void FitToFonts();
  int ListRowHeight() const;
  void PatternEdited(const QString& text);
  void PatternPicked(int index);
  // Compiles the pattern as it stands and words the status line.
  void Recompile();
  // Brings the matches found so far into the list, laid out for painting.
  void ListFoundMatches();
  void UpdateStatus();
  // What the status line adds about a damaged dictionary, or nothing.
  QString DamageNote() const;
  // Before a new search: a dictionary file replaced since it was loaded (a
  // rebuild) is loaded afresh, and the pattern compiled for its alphabet.
  void ReloadReplacedDictionary();
  void FitHistoryWidth();

  std::string profilePath_;
  std::string dictionaryPath_;
  std::unique_ptr<SearchDriver> driver_;
  FontSetting patternFontSetting_;
  FontSetting outputFontSetting_;
  QFont patternFont_;
  QFont listFont_;
  Layout layout_ = {};
  bool layoutMeasured_ = false;
  int rowGrowth_ = 0;  // how much taller the pattern box is than the template made it
  QElapsedTimer sinceEvents_;
  int callsSinceClock_ = 0;
  int unlistedMatches_ = 0;
  // What the list holds: matches of no search yet, of a search that ran to
  // its end, or of one that was stopped on the way.
  enum class ListedSearch { None, Complete, Partial };
  ListedSearch listed_ = ListedSearch::None;
  SearchState shownState_ = static_cast<SearchState>(-1);
  QString statusText_;
  // The first damage the last search met (file and reader's text), and how
  // many lengths more were damaged.
  QString damage_;
  int damageLength_ = 0;  // 0 for the checksum
  int moreDamage_ = 0;
  Printer printer_;

  // Controls, owned by Qt as children of the view.
  QComboBox* patternBox_ = nullptr;
  TemplatePushButton* startButton_ = nullptr;
  TemplatePushButton* lookupButton_ = nullptr;
  TemplatePushButton* printButton_ = nullptr;
  TemplatePushButton* copyButton_ = nullptr;
  LengthProgressBar* progressBar_ = nullptr;
  QLabel* lengthDisplay_ = nullptr;
  QGroupBox* matchesGroup_ = nullptr;
  QLabel* patternLabel_ = nullptr;
  TemplateListView* matchList_ = nullptr;
  MatchListModel* matches_ = nullptr;  // owned by the view as a QObject child
};

}  // namespace lom

#endif
