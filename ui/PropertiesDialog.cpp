// The properties dialog (see PropertiesDialog.h): its controls on Qt's
// layouts, filling them, the dictionary summary, Change... with its file
// chooser, Save As Defaults, and taking the values back on OK.
#include "ui/PropertiesDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QVBoxLayout>
#include <utility>

#include "dictionary/Dictionary.h"
#include "platform/QtText.h"
#include "resources/StringTable.h"
#include "services/AppServices.h"
#include "ui/templates/TemplateControls.h"
#include "ui/templates/TemplateFontButton.h"

namespace lom {
namespace {

using namespace properties;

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

// Counts are grouped as the status line groups them ("515,817"), whatever
// the desktop's language.
QString Count(long n) { return QLocale(QLocale::English).toString(static_cast<qlonglong>(n)); }

QSpinBox* LetterCount(QWidget* parent) {
  auto* box = new QSpinBox(parent);
  box->setRange(kLowestLength, kHighestLength);
  box->setAccelerated(true);
  return box;
}

}  // namespace

PropertiesDialog::PropertiesDialog(QWidget* parent, AppServices& services, SearchSettings settings)
    : TemplateDialog(parent, services, kPropertiesTemplate), settings_(std::move(settings)) {}

void PropertiesDialog::SetFileChooser(FileChooser chooser) {
  Chooser() = chooser ? std::move(chooser) : FileChooser(RunFileDialog);
}

// The widgets are made in tab order: the focus moves through them as they
// read, left to right and down.
void PropertiesDialog::BuildControls() {
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  columns->addLayout(left);
  left->addWidget(BuildDictionaryGroup());
  auto* middle = new QHBoxLayout;
  middle->addWidget(BuildLengthGroup());
  middle->addWidget(BuildExpansionsGroup(), 1);
  left->addLayout(middle);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(BuildFontsGroup());
  bottom->addWidget(BuildOrderGroup(), 1);
  left->addLayout(bottom);

  auto* page = new QVBoxLayout(this);
  page->addLayout(columns);
  saveStatus_ = new QLabel(this);
  saveStatus_->setObjectName(QStringLiteral("saveStatus"));
  saveStatus_->setWordWrap(true);
  page->addWidget(saveStatus_);
  page->addWidget(BuildButtons());
  // The dialog is as large as its contents ask, and grows and shrinks with
  // the font samples.
  page->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* PropertiesDialog::BuildDictionaryGroup() {
  auto* group = new TemplateGroupBox(QStringLiteral("Dictionary"), this);
  AddControl(kDictionaryGroup, group);
  auto* grid = new QGridLayout(group);
  auto field = [&](int id, const char* caption, int row, int column, int span) {
    auto* edit = new TemplateEdit(*this, id);
    edit->ShowAsReadOnly();
    AddControl(id, edit);
    auto* label = new QLabel(QString::fromUtf8(caption), group);
    label->setBuddy(edit);
    grid->addWidget(label, row, column);
    grid->addWidget(edit, row, column + 1, 1, span);
    return edit;
  };
  fileEdit_ = field(kFileEdit, "File:", 0, 0, 5);
  auto* change = new TemplatePushButton(*this, kChangeButton, QStringLiteral("Ch&ange..."));
  change->setAutoDefault(false);
  AddControl(kChangeButton, change);
  grid->addWidget(change, 0, 6);
  descriptionEdit_ = field(kDescriptionEdit, "Description:", 1, 0, 6);
  entriesEdit_ = field(kEntriesEdit, "Entries:", 2, 0, 1);
  shortestEdit_ = field(kShortestEdit, "Shortest:", 2, 2, 1);
  longestEdit_ = field(kLongestEdit, "Longest:", 2, 4, 2);
  // Wide enough for a description of a few words and a path of some depth.
  descriptionEdit_->setMinimumWidth(40 * fontMetrics().averageCharWidth());
  for (TemplateEdit* number : {entriesEdit_, shortestEdit_, longestEdit_}) number->setAlignment(Qt::AlignRight);
  return group;
}

QWidget* PropertiesDialog::BuildLengthGroup() {
  auto* group = new TemplateGroupBox(QStringLiteral("Length range searched"), this);
  AddControl(kLengthGroup, group);
  auto* form = new QFormLayout(group);
  minimumEdit_ = LetterCount(group);
  AddControl(kMinimumEdit, minimumEdit_);
  form->addRow(QStringLiteral("Minimum letters:"), minimumEdit_);
  maximumEdit_ = LetterCount(group);
  AddControl(kMaximumEdit, maximumEdit_);
  form->addRow(QStringLiteral("Maximum letters:"), maximumEdit_);
  return group;
}

QWidget* PropertiesDialog::BuildExpansionsGroup() {
  auto* group = new TemplateGroupBox(QStringLiteral("Pattern expansions"), this);
  AddControl(kExpansionsGroup, group);
  auto* form = new QFormLayout(group);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
  atEdit_ = new TemplateEdit(*this, kAtEdit);
  AddControl(kAtEdit, atEdit_);
  form->addRow(QStringLiteral("@ becomes:"), atEdit_);
  hashEdit_ = new TemplateEdit(*this, kHashEdit);
  AddControl(kHashEdit, hashEdit_);
  form->addRow(QStringLiteral("# becomes:"), hashEdit_);
  return group;
}

QWidget* PropertiesDialog::BuildFontsGroup() {
  auto* group = new TemplateGroupBox(QStringLiteral("Fonts"), this);
  AddControl(kFontsGroup, group);
  auto* form = new QFormLayout(group);
  auto* patternLabel = new QLabel(QStringLiteral("Pattern:"), group);
  AddControl(kPatternLabel, patternLabel);
  patternFontButton_ = new TemplateFontButton(*this, kPatternFontButton, patternLabel, kPatternSample);
  AddControl(kPatternFontButton, patternFontButton_);
  form->addRow(patternLabel, patternFontButton_);
  auto* matchesLabel = new QLabel(QStringLiteral("Matches:"), group);
  AddControl(kMatchesLabel, matchesLabel);
  matchesFontButton_ = new TemplateFontButton(*this, kMatchesFontButton, matchesLabel, kMatchesSample);
  AddControl(kMatchesFontButton, matchesFontButton_);
  form->addRow(matchesLabel, matchesFontButton_);
  return group;
}

QWidget* PropertiesDialog::BuildOrderGroup() {
  auto* group = new TemplateGroupBox(QStringLiteral("Matches"), this);
  AddControl(kOrderGroup, group);
  auto* column = new QVBoxLayout(group);
  sortedBox_ = new TemplateCheckBox(*this, kSortedBox, QStringLiteral("Sorted"));
  AddControl(kSortedBox, sortedBox_);
  column->addWidget(sortedBox_);
  liveResultsBox_ = new TemplateCheckBox(*this, kLiveResultsBox, QStringLiteral("&Live results as I type"));
  AddControl(kLiveResultsBox, liveResultsBox_);
  column->addWidget(liveResultsBox_);
  column->addStretch();
  return group;
}

QWidget* PropertiesDialog::BuildButtons() {
  auto* buttons = new QDialogButtonBox(this);
  auto* saveDefaults = new TemplatePushButton(*this, kSaveDefaultsButton, QStringLiteral("&Save As Defaults"));
  AddControl(kSaveDefaultsButton, saveDefaults);
  buttons->addButton(saveDefaults, QDialogButtonBox::ResetRole);
  auto add = [&](int id, const char* text, QDialogButtonBox::ButtonRole role) {
    QPushButton* button = buttons->addButton(QString::fromUtf8(text), role);
    AddControl(id, button);
    return button;
  };
  QPushButton* ok = add(kIdOk, "&OK", QDialogButtonBox::AcceptRole);
  add(kIdCancel, "&Cancel", QDialogButtonBox::RejectRole);
  add(kIdHelp, "&Help", QDialogButtonBox::HelpRole);
  // Enter presses OK wherever the focus is; no other button takes it over.
  for (QAbstractButton* button : buttons->buttons()) {
    if (auto* push = qobject_cast<QPushButton*>(button)) push->setAutoDefault(false);
  }
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { CloseWindow(kIdOk); });
  connect(buttons, &QDialogButtonBox::rejected, this, [this] { CloseWindow(kIdCancel); });
  connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { OpenHelp(); });
  return buttons;
}

void PropertiesDialog::SetUpControls() {
  minimumEdit_->setValue(settings_.shortest);
  maximumEdit_->setValue(settings_.longest);
  atEdit_->SetText(FromWindows1252(settings_.at));
  hashEdit_->SetText(FromWindows1252(settings_.hash));
  patternFontButton_->SetFontSample(settings_.patternFont);
  matchesFontButton_->SetFontSample(settings_.outputFont);
  sortedBox_->setChecked(settings_.sorted);
  liveResultsBox_->setChecked(settings_.liveResults);
  ShowDictionaryInfo();
  // The first field that takes typing starts with the focus, where its caret
  // and frame show it; a button given the focus without a key shows nothing.
  minimumEdit_->setFocus(Qt::OtherFocusReason);
  minimumEdit_->selectAll();
}

void PropertiesDialog::ShowDictionaryInfo() {
  fileEdit_->SetText(FromUtf8Bytes(Services().DictionaryPath()));
  // A path longer than the field reads from its start, where it differs.
  fileEdit_->setCursorPosition(0);
  if (Services().DictionaryOpen()) {
    const Dictionary& dictionary = *Services().OpenedDictionary();
    const DictionarySummary summary = SummarizeDictionary(dictionary);
    descriptionEdit_->SetText(FromWindows1252(dictionary.description));
    // A description longer than the field reads from its start.
    descriptionEdit_->setCursorPosition(0);
    entriesEdit_->SetText(Count(summary.entries));
    shortestEdit_->SetText(Count(summary.shortest));
    longestEdit_->SetText(Count(summary.longest));
  } else {
    descriptionEdit_->SetText(FromWindows1252(Services().LoadResourceText(kCurrentDictionaryInvalidText)));
    entriesEdit_->SetText(Count(0));
    shortestEdit_->SetText(Count(0));
    longestEdit_->SetText(Count(0));
  }
}

void PropertiesDialog::FontChosen(const FontSetting& setting, int id) {
  if (id == kPatternFontButton) {
    settings_.patternFont = setting;
    patternFontButton_->SetFontSample(settings_.patternFont);
  } else if (id == kMatchesFontButton) {
    settings_.outputFont = setting;
    matchesFontButton_->SetFontSample(settings_.outputFont);
  }
}

void PropertiesDialog::ControlCommand(QWidget*, int id) {
  switch (id) {
    case kChangeButton: ChangeDictionary(); break;
    case kSaveDefaultsButton: SaveAsDefaults(); break;
    default:
      // The check boxes keep their own ticks until OK reads them.
      break;
  }
}

void PropertiesDialog::ChangeDictionary() {
  // The chooser opens where the current dictionary is, where another one is
  // most likely to be found.
  const std::string& current = Services().DictionaryPath();
  const QString directory = current.empty() ? QDir::currentPath() : QFileInfo(FromUtf8Bytes(current)).absolutePath();
  QString path;
  if (Chooser()(path, QString::fromUtf8(kFileChooserTitle), directory, QString::fromUtf8(kFileChooserFilters), this)) {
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
  const SettingsWriteResult result = SaveSearchSettings(Services().SettingsPath(), defaults);
  // A failure has its own message box; a success only this line, as nothing
  // else in the dialog changes.
  saveStatus_->setText(result.Ok() ? QStringLiteral("The settings were saved as the defaults.") : QString());
  saveStatus_->setToolTip(result.Ok() ? FromUtf8Bytes(Services().SettingsPath()) : QString());
  Services().ReportUnsavedSettings(result);
}

QString PropertiesDialog::SaveStatus() const { return saveStatus_ ? saveStatus_->text() : QString(); }

void PropertiesDialog::ReadControls(SearchSettings& settings) const {
  settings.shortest = minimumEdit_->value();
  settings.longest = maximumEdit_->value();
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
