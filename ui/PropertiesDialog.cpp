// The properties dialog (see PropertiesDialog.h): its two font
// buttons, filling its controls, the dictionary summary, the length arrows,
// Change... with its file chooser, Save As Defaults, and taking the values
// back on OK.
#include "ui/PropertiesDialog.h"

#include <QColor>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <algorithm>
#include <utility>

#include "dictionary/Dictionary.h"
#include "platform/QtText.h"
#include "resources/StringTable.h"
#include "services/AppServices.h"
#include "ui/templates/DialogUnits.h"
#include "ui/templates/TemplateControls.h"
#include "ui/templates/TemplateFontButton.h"

namespace lom {
namespace {

using namespace properties;

// The samples are drawn on white whatever the desktop's theme, so a font's
// colour is always judged against the same ground.
const QColor kSampleBackground = Qt::white;

bool RunFileDialog(QString& path, const QString& title, const QString& directory, const QString& filters,
                   QWidget* parent) {
  // ExistingFile only accepts a file that exists. A name typed without an
  // extension is taken as it is: on Linux a dictionary may be called
  // anything, and guessing ".QDX" would miss the usual lower-case files.
  QFileDialog dialog(parent, title, directory, filters);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // Modal to the properties dialog only: help stays usable.
  dialog.setWindowModality(Qt::WindowModal);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  path = dialog.selectedFiles().constFirst();
  return true;
}

PropertiesDialog::FileChooser& Chooser() {
  static PropertiesDialog::FileChooser chooser = RunFileDialog;
  return chooser;
}

}  // namespace

PropertiesDialog::PropertiesDialog(QWidget* parent, AppServices& services, SearchSettings settings)
    : TemplateDialog(parent, services, kPropertiesTemplate), settings_(std::move(settings)) {}

void PropertiesDialog::SetFileChooser(FileChooser chooser) {
  Chooser() = chooser ? std::move(chooser) : FileChooser(RunFileDialog);
}

QWidget* PropertiesDialog::CreateControl(const ControlTemplate& control) {
  // Each label comes before its button in the template, so it exists by now;
  // the button names its font chooser after it.
  switch (control.id) {
    case kPatternFontButton:
      return new TemplateFontButton(*this, control.id, Control<QLabel>(kPatternLabel), kPatternSample);
    case kMatchesFontButton:
      return new TemplateFontButton(*this, control.id, Control<QLabel>(kMatchesLabel), kMatchesSample);
    default: return nullptr;
  }
}

void PropertiesDialog::SetUpControls() {
  fileEdit_ = Control<TemplateEdit>(kFileEdit);
  descriptionEdit_ = Control<TemplateEdit>(kDescriptionEdit);
  entriesEdit_ = Control<TemplateEdit>(kEntriesEdit);
  shortestEdit_ = Control<TemplateEdit>(kShortestEdit);
  longestEdit_ = Control<TemplateEdit>(kLongestEdit);
  minimumEdit_ = Control<TemplateEdit>(kMinimumEdit);
  maximumEdit_ = Control<TemplateEdit>(kMaximumEdit);
  atEdit_ = Control<TemplateEdit>(kAtEdit);
  hashEdit_ = Control<TemplateEdit>(kHashEdit);
  patternFontButton_ = Control<TemplateFontButton>(kPatternFontButton);
  matchesFontButton_ = Control<TemplateFontButton>(kMatchesFontButton);
  sortedBox_ = Control<TemplateCheckBox>(kSortedBox);
  liveResultsBox_ = Control<TemplateCheckBox>(kLiveResultsBox);

  // Two characters are enough for any length; the limit counts the
  // terminating zero.
  minimumEdit_->SetTextLimit(3);
  maximumEdit_->SetTextLimit(3);
  minimumEdit_->SetInt(settings_.shortest);
  maximumEdit_->SetInt(settings_.longest);
  atEdit_->SetText(FromWindows1252(settings_.at));
  hashEdit_->SetText(FromWindows1252(settings_.hash));
  patternFontButton_->SetFontSample(settings_.patternFont, kSampleBackground);
  matchesFontButton_->SetFontSample(settings_.outputFont, kSampleBackground);
  FitFontButtons();
  sortedBox_->setChecked(settings_.sorted);
  liveResultsBox_->setChecked(settings_.liveResults);
  ShowDictionaryInfo();
}

void PropertiesDialog::ShowDictionaryInfo() {
  fileEdit_->SetText(FromUtf8Bytes(Services().DictionaryPath()));
  if (Services().DictionaryOpen()) {
    const Dictionary& dictionary = *Services().OpenedDictionary();
    const DictionarySummary summary = SummarizeDictionary(dictionary);
    descriptionEdit_->SetText(FromWindows1252(dictionary.description));
    // A description longer than the field reads from its start.
    descriptionEdit_->setCursorPosition(0);
    entriesEdit_->SetLong(summary.entries);
    shortestEdit_->SetLong(summary.shortest);
    longestEdit_->SetLong(summary.longest);
  } else {
    descriptionEdit_->SetText(FromWindows1252(Services().LoadResourceText(kCurrentDictionaryInvalidText)));
    entriesEdit_->SetInt(0);
    shortestEdit_->SetInt(0);
    longestEdit_->SetInt(0);
  }
}

void PropertiesDialog::ArrowClicked(int step, int id) {
  TemplateEdit* edit = id == kMinimumArrows ? minimumEdit_ : maximumEdit_;
  // Whatever the field holds (nothing, or no number) counts as 0 first.
  const int value = std::clamp(edit->GetInt() + step, kLowestLength, kHighestLength);
  edit->SetInt(value);
}

void PropertiesDialog::FontChosen(const FontSetting& setting, int id) {
  if (id == kPatternFontButton) {
    settings_.patternFont = setting;
    patternFontButton_->SetFontSample(settings_.patternFont, kSampleBackground);
  } else if (id == kMatchesFontButton) {
    settings_.outputFont = setting;
    matchesFontButton_->SetFontSample(settings_.outputFont, kSampleBackground);
  }
  FitFontButtons();
}

// Every control starts from its place in the template, so a font chosen
// smaller again gives the room back.
void PropertiesDialog::FitFontButtons() {
  QRect fonts, patternButton, matchesButton, rightColumn;
  for (const ControlTemplate& control : Template().controls) {
    const QRect rect = DialogRect(control);
    if (control.id == kFontsGroup) fonts = rect;
    if (control.id == kPatternFontButton) patternButton = rect;
    if (control.id == kMatchesFontButton) matchesButton = rect;
    if (control.id == kIdOk) rightColumn = rect;
  }
  const QSize patternNeeds = patternFontButton_->sizeHint();
  const QSize matchesNeeds = matchesFontButton_->sizeHint();
  const int patternGrowth = std::max(0, patternNeeds.height() - patternButton.height());
  const int matchesGrowth = std::max(0, matchesNeeds.height() - matchesButton.height());
  const int taller = patternGrowth + matchesGrowth;
  const int wider =
      std::max({0, patternNeeds.width() - patternButton.width(), matchesNeeds.width() - matchesButton.width()});

  for (const ControlTemplate& control : Template().controls) {
    QWidget* widget = control.id == kNoId ? nullptr : ControlWidget(control.id);
    if (!widget) continue;
    QRect rect = DialogRect(control);
    switch (control.id) {
      case kFontsGroup: rect.adjust(0, 0, wider, taller); break;
      case kPatternLabel:  // each label stays level with the middle of its button
        rect.translate(0, patternGrowth / 2);
        break;
      case kPatternFontButton: rect.adjust(0, 0, wider, patternGrowth); break;
      case kMatchesLabel: rect.translate(0, patternGrowth + matchesGrowth / 2); break;
      case kMatchesFontButton: rect.adjust(0, patternGrowth, wider, taller); break;
      default: {
        const bool besideFonts = rect.left() > fonts.right() && rect.top() >= fonts.top();
        const int right = besideFonts || rect.left() >= rightColumn.left() ? wider : 0;
        const int down = rect.top() >= matchesButton.top() ? taller : 0;
        rect.translate(right, down);
        break;
      }
    }
    widget->setGeometry(rect);
  }
  const DialogUnits units(font());
  setFixedSize(units.X(Template().width) + wider, units.Y(Template().height) + taller);
}

void PropertiesDialog::ControlCommand(QWidget*, int id) {
  switch (id) {
    case kChangeButton: ChangeDictionary(); break;
    case kSaveDefaultsButton: SaveAsDefaults(); break;
    default:
      // The Sorted box keeps its own tick until OK reads it.
      break;
  }
}

void PropertiesDialog::ChangeDictionary() {
  QString path;
  if (Chooser()(path, QString::fromUtf8(kFileChooserTitle), QDir::currentPath(), QString::fromUtf8(kFileChooserFilters),
                this)) {
    Services().OpenDictionary(ToUtf8Bytes(path).c_str());
  }
  // Even a cancelled choice refreshes: what the fields show is always the
  // dictionary that is current now.
  ShowDictionaryInfo();
}

void PropertiesDialog::SaveAsDefaults() {
  // The values as they stand in the controls, not as the dialog opened; the
  // fonts have no control to read, so their fields already hold the choice.
  SearchSettings defaults = settings_;
  ReadControls(defaults);
  defaults.dictionary = ToUtf8Bytes(fileEdit_->GetText());
  Services().ReportUnsavedSettings(SaveSearchSettings(Services().SettingsPath(), defaults));
}

void PropertiesDialog::ReadControls(SearchSettings& settings) const {
  settings.shortest = minimumEdit_->GetInt();
  settings.longest = maximumEdit_->GetInt();
  settings.at = ToWindows1252(atEdit_->GetText());
  settings.hash = ToWindows1252(hashEdit_->GetText());
  settings.sorted = sortedBox_->isChecked();
  settings.liveResults = liveResultsBox_->isChecked();
}

void PropertiesDialog::CloseWindow(int result) {
  // Before Create there are no controls, and nothing to take back.
  if (result == kIdOk && minimumEdit_) ReadControls(settings_);
  TemplateDialog::CloseWindow(result);
}

}  // namespace lom
