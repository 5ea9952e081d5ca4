// SearchView: the main search view that fills the frame window: the
// pattern box with its history, the Start button, the progress bar with the
// length being searched, and the list of matches with Lookup, Print and Copy.
//
// It owns the search session, the word store of the dictionary it searches,
// and the runner that searches on threads of its own; it holds the settings
// that belong to searching, and carries out the Export menu's commands.
// Matches arrive from the search's threads in batches and go into the list
// in rounds, so the window stays live and every command works on the
// matches found so far. With live results on, a short pause in typing
// searches for the pattern typed so far, without Enter. The view also words
// the status line the frame shows: how many matches the list holds, or why
// Start is greyed out.
//
// The controls stand on Qt layouts: at the top the pattern row, the row of
// the tests on the whole match under it (FilterFields), the Words and
// Meaning row under that, and the progress row; the Matches group with the
// list taking every pixel the window gains, and the three buttons under the
// list.
#ifndef LOM_UI_SEARCHVIEW_H
#define LOM_UI_SEARCHVIEW_H

#include <QFont>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/QtPrinter.h"
#include "resources/ControlIds.h"
#include "search/MatchList.h"
#include "search/SearchSession.h"
#include "search/WordStore.h"
#include "services/DesktopServices.h"
#include "settings/FontSetting.h"
#include "settings/SearchSettings.h"

class QComboBox;
class QGroupBox;
class QLabel;

namespace lom {

class FilterFields;
class LengthProgressBar;
class MatchListModel;
class MeaningLookup;
class RelatedWords;
class AppServices;
class MatchListView;
class SearchRunner;

// The Start button's captions; the mnemonic is on the t of each.
inline constexpr const char kStartCaption[] = "S&tart";
inline constexpr const char kStopCaption[] = "S&top";
inline constexpr const char kContinueCaption[] = "Con&tinue";

class SearchView : public QWidget, public MatchList, public OwnerWindow {
  Q_OBJECT

 public:
  // Reads the view's settings from the profile and opens its dictionary (the
  // profile's, or the default one); the services are not owned.
  SearchView(AppServices& services, std::string profilePath, std::string defaultDictionaryPath);
  ~SearchView() override;

  AppServices& Services() const { return services_; }
  // Builds the controls and fills them from the settings.
  void Create();
  bool Shown() const { return shown_; }

  void LoadViewSettings();
  // The search settings the view searches and draws with now, with the
  // dictionary it opened.
  SearchSettings Settings() const;

  // Shows the view; the first dictionary message, if any, comes now, over the
  // window it concerns.
  void Show();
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
  bool IsSearching() const { return session_.IsSearching(); }
  // A close request during a search: the search stops, and the view closes
  // once it has.
  void RequestClose();
  // Start, Stop or Continue: the Start button and Enter.
  void StartCommand();
  // Escape: stops a running search.
  void CancelSearch();
  // A maximised window lays the matches out in as many columns as fit, so
  // a large result fills the screen; a window of normal size keeps one
  // column, where a word stays put while sorted matches arrive around it.
  void SetFlowIntoColumns(bool flow);
  // What the window calls the dictionary searched: its description, or its
  // file's name when it has none; empty without a dictionary.
  QString DictionaryName() const;

  const SearchSession& Session() const { return session_; }
  SearchSession& Session() { return session_; }
  // Whether a run of the search is still going on its threads: a stopped
  // search's run ends within a step of its workers, and its end arrives
  // through the window's events.
  bool SearchRunning() const;
  SearchState State() const { return session_.State(); }
  // The word store searched, null without a dictionary.
  const std::shared_ptr<const WordStore>& Store() const { return store_; }
  Printer& PrintDevice() { return printer_; }
  const std::string& DictionaryPath() const { return dictionaryPath_; }
  const FontSetting& PatternFontSetting() const { return patternFontSetting_; }
  const FontSetting& OutputFontSetting() const { return outputFontSetting_; }
  MatchListModel& Matches() { return *matches_; }

  // The list of matches as the export and the lookup see it.
  std::vector<int> SelectedIndexes() const override;
  bool ItemText(int index, std::string& text) const override;
  std::uint32_t NativeWindowId() const override;

  // Controls, for the frame and for tests: by their template ids, as their
  // object names tell them apart, or by their own accessors.
  QWidget* ControlWidget(int id) const;
  QComboBox* PatternBox() const { return patternBox_; }
  QPushButton* StartButton() const { return startButton_; }
  lom::MatchListView* MatchListView() const { return matchList_; }
  LengthProgressBar* ProgressBar() const { return progressBar_; }
  FilterFields* Filters() const { return filters_; }
  QLabel* LengthDisplay() const { return lengthDisplay_; }

  // What the status line says now.
  const QString& StatusText() const { return statusText_; }
  // The size the view first opens at: the pattern box and about 20 matches
  // in view. Known once the controls exist.
  QSize DefaultSize() const;

  // Matches found are listed in rounds, this long after the first of a round
  // arrives: a sorted list takes a round in one merge, which costs about as
  // much for one match as for thousands.
  static constexpr int kRoundMilliseconds = 15;
  // Live results: a search starts after this pause in typing; one that has
  // not ended this long after starting stops and waits for Enter, so a slow
  // pattern never runs at every keystroke.
  static constexpr int kLivePauseMilliseconds = 150;
  static constexpr int kLiveBudgetMilliseconds = 100;
  // The Meaning field is looked up after this pause in typing; until the
  // answer for what it holds has come, Start is greyed.
  static constexpr int kMeaningPauseMilliseconds = 300;

 signals:
  void StatusChanged(const QString& text);
  // The selection or the search's state changed: the frame's commands follow.
  void CommandsChanged();
  // Another dictionary is searched now.
  void DictionaryChanged(const QString& name);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ConnectControls();
  // Escape (kIdCancel) stops a running search and otherwise leaves the view
  // open; any other result closes the view and the frame with it.
  void Destroy(int result);
  bool ListEnterKey();
  bool ListCopyKey();
  // The dictionary check, quiet until the view is shown.
  bool CheckDictionary();
  // The store of the dictionary the services have open: made (or read from
  // its cache) when that dictionary is not the one searched so far.
  void TakeDictionary();
  // Shows the session's state: the Start button's caption and enabling, the
  // pattern box's enabling, and the length figure.
  void ShowState();
  void AddToHistory(const std::string& pattern);
  void ClearMatches();
  void FocusPatternBox();
  // Runs the session's search on the runner.
  void RunSearch();
  // What the runner reports.
  void MatchesFound(const std::vector<WordId>& ids);
  void PhrasesFound(const std::vector<std::string>& texts);
  void ProgressChanged(int length, quint32 done, quint32 total);
  void ReportDamage(int length, const QString& text);
  void SearchEnded(bool complete);
  // Live results.
  void ScheduleLiveSearch();
  void StartLiveSearch();
  void LiveBudgetSpent();
  // A live search still running when the pattern changes is given up.
  void AbandonLiveSearch();

  // Takes the settings for the searches to come and the fonts; the fonts
  // show after ApplyFonts, the dictionary is left as it is.
  void UseSettings(const SearchSettings& settings);
  void UseFilterSettings(const SearchSettings& settings);

  // Columns of matches as wide as the longest match listed needs.
  void FitColumns();
  int ListRowHeight() const;
  // After a switch of dictionary the list must not show the old one's
  // matches: the pattern is searched again, or the list emptied.
  void SearchAgainAfterSwitch(bool switched);
  void PatternEdited(const QString& text);
  void PatternPicked(int index);
  void FiltersEdited();
  // The search by meaning: the field's text is looked up after a pause,
  // and the answer for the text it holds then becomes the session's test.
  void MeaningEdited(const QString& text);
  void LookUpMeaning();
  void MeaningFound();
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

  AppServices& services_;
  bool created_ = false;
  bool shown_ = false;
  std::string profilePath_;
  std::string dictionaryPath_;
  SearchSession session_;
  std::shared_ptr<const WordStore> store_;
  std::string storeFailure_;                // why the dictionary's words could not be read, if they could not
  SearchRunner* runner_ = nullptr;          // owned by the view as a QObject child
  std::string wordnetFolder_;               // read once: the lookups and their messages name the same folder
  MeaningLookup* meaningLookup_ = nullptr;  // owned by the view as a QObject child
  QTimer meaningPause_;
  // The words the Meaning field relates to, as the session tests them; null
  // without a meaning.
  std::shared_ptr<const RelatedWords> related_;
  bool liveResults_ = true;
  // The search running or stopped was started by a pause in typing, not by
  // the user: it adds nothing to the history, leaves the pattern box as it
  // is, and shows Start until it has to wait for Enter.
  bool liveSearch_ = false;
  QTimer livePause_;
  QTimer liveBudget_;
  QTimer round_;
  FontSetting patternFontSetting_;
  FontSetting outputFontSetting_;
  QFont patternFont_;
  QFont listFont_;
  bool flowIntoColumns_ = false;
  int longestListed_ = 0;  // letters of the longest match listed since the list was emptied
  // What the list holds: matches of no search yet, of a search that ran to
  // its end, or of one that was stopped on the way.
  enum class ListedSearch { None, Complete, Partial };
  ListedSearch listed_ = ListedSearch::None;
  QString statusText_;
  // The first damage the last search met (file and reader's text), and how
  // many lengths more were damaged.
  QString damage_;
  int damageLength_ = 0;  // 0 for the checksum
  int moreDamage_ = 0;
  Printer printer_;

  // Controls, owned by Qt as children of the view.
  QComboBox* patternBox_ = nullptr;
  QPushButton* startButton_ = nullptr;
  QPushButton* lookupButton_ = nullptr;
  QPushButton* printButton_ = nullptr;
  QPushButton* copyButton_ = nullptr;
  LengthProgressBar* progressBar_ = nullptr;
  QLabel* lengthDisplay_ = nullptr;
  QGroupBox* matchesGroup_ = nullptr;
  QLabel* patternLabel_ = nullptr;
  FilterFields* filters_ = nullptr;  // owned by the view as a QObject child
  lom::MatchListView* matchList_ = nullptr;
  MatchListModel* matches_ = nullptr;  // owned by the view as a QObject child
};

}  // namespace lom

#endif
