// PropertiesDialog: the modal properties dialog behind File/Setup.
// It shows the current dictionary (its file, description, number of entries
// and the shortest and longest lengths it holds) and lets the user open
// another dictionary file, and it edits the search settings the main view
// holds: the range of lengths searched, the texts @ and # stand for, the
// fonts of the pattern box and of the match list, and whether the matches
// are sorted. Save As Defaults writes the settings as they stand, with the
// dictionary shown, into the profile; the view takes them only after OK.
//
// The dictionary chosen with Change... is opened at once, because the
// dialog shows what that file holds; the view puts its own dictionary back
// when the dialog is cancelled. The letter counts are spin boxes that hold
// only lengths a word can have; the dialog checks no other value, and its
// only message of its own is the line that says the defaults were saved.
//
// The controls stand on Qt layouts; each carries the object name of its id
// (ControlIds.h), by which tests and tools find it.
#ifndef LOM_UI_PROPERTIESDIALOG_H
#define LOM_UI_PROPERTIESDIALOG_H

#include <QString>
#include <functional>
#include <string>

#include "dictionary/QdxFormat.h"
#include "settings/FontSetting.h"
#include "settings/SearchSettings.h"
#include "ui/templates/TemplateDialog.h"

class QLabel;
class QSpinBox;

namespace lom {

class TemplateEdit;
class TemplateFontButton;
class TemplateCheckBox;

namespace properties {
// The lengths the letter counts hold: the top is the longest word a
// dictionary can hold, even though the profile could say more.
inline constexpr int kLowestLength = 1;
inline constexpr int kHighestLength = qdx::kMaxWordLetters;

// What Change... asks the file chooser for.
inline constexpr char kFileChooserTitle[] = "Dictionary File Selection";
inline constexpr char kFileChooserFilters[] = "Dictionary File (*.QDX *.qdx);;All Files (*)";

// The texts the font buttons draw their samples with.
inline constexpr char kPatternSample[] = ".r.va.e";
inline constexpr char kMatchesSample[] = "brovane";
}  // namespace properties

class PropertiesDialog : public TemplateDialog {
  Q_OBJECT

 public:
  // Runs the file chooser: titled `title`, starting in `directory`, offering
  // `filters` (separated by ";;", the first selected), owned by `parent`, for
  // a file that exists. True with the chosen path when the user chose one.
  // Tests replace it so that no dialog ever waits for a user.
  using FileChooser = std::function<bool(QString& path, const QString& title, const QString& directory,
                                         const QString& filters, QWidget* parent)>;

  // The services are not owned; the parent is the main view. The settings'
  // dictionary is not edited here: Change... opens another one at once.
  PropertiesDialog(QWidget* parent, AppServices& services, SearchSettings settings);

  // The settings: as constructed, and after OK as the user left them.
  const SearchSettings& Settings() const { return settings_; }

  // An empty chooser puts the real one back.
  static void SetFileChooser(FileChooser chooser);

  // The line that says what Save As Defaults did; empty before it.
  QString SaveStatus() const;

  void ControlCommand(QWidget* control, int id) override;
  void FontChosen(const FontSetting& setting, int id) override;
  void CloseWindow(int result) override;

 protected:
  void BuildControls() override;
  void SetUpControls() override;

 private:
  QWidget* BuildDictionaryGroup();
  QWidget* BuildLengthGroup();
  QWidget* BuildExpansionsGroup();
  QWidget* BuildFontsGroup();
  QWidget* BuildOrderGroup();
  QWidget* BuildButtons();
  void ShowDictionaryInfo();
  void ChangeDictionary();
  void SaveAsDefaults();
  // The settings the controls hold; the fonts have no control to read, so
  // the dialog's own settings already hold the choice.
  void ReadControls(SearchSettings& settings) const;

  SearchSettings settings_;

  // Controls, owned by Qt as children of the dialog; set in SetUpControls.
  TemplateEdit* fileEdit_ = nullptr;
  TemplateEdit* descriptionEdit_ = nullptr;
  TemplateEdit* entriesEdit_ = nullptr;
  TemplateEdit* shortestEdit_ = nullptr;
  TemplateEdit* longestEdit_ = nullptr;
  QSpinBox* minimumEdit_ = nullptr;
  QSpinBox* maximumEdit_ = nullptr;
  TemplateEdit* atEdit_ = nullptr;
  TemplateEdit* hashEdit_ = nullptr;
  TemplateFontButton* patternFontButton_ = nullptr;
  TemplateFontButton* matchesFontButton_ = nullptr;
  TemplateCheckBox* sortedBox_ = nullptr;
  TemplateCheckBox* liveResultsBox_ = nullptr;
  QLabel* saveStatus_ = nullptr;
};

}  // namespace lom

#endif
