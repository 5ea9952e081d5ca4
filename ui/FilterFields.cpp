// The controls for the tests on a whole match (see FilterFields.h).
#include "ui/FilterFields.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

#include "platform/QtText.h"
#include "ui/ChordSafeLineEdit.h"

namespace lom {
namespace {

// Enough for the longest enumeration a word can have and for any letters
// worth asking for; a paste of a page of text is cut short, not searched.
constexpr int kMaxFieldText = 64;

// The fields stay narrow beside each other, but each shows a few characters
// however small the window: an enumeration such as 5,2,4, a few letters.
constexpr int kLeastEnumerationCharacters = 5;
constexpr int kLeastLettersCharacters = 3;

}  // namespace

FilterFields::FilterFields(QWidget* parent) : QObject(parent) {
  enumerationEdit_ = MakeEdit(parent, "enumerationEdit", QStringLiteral("Enumeration"),
                              QStringLiteral("Only answers of this shape: the letters of each word, with a comma "
                                             "for a space, a hyphen or an apostrophe between words. "
                                             "(5,2,4) with the pattern * finds \u201cpiece of cake\u201d; "
                                             "5-4 a hyphenated answer; 7 one word of seven letters"),
                              kLeastEnumerationCharacters);
  enumerationLabel_ = MakeLabel(parent, "enumerationLabel", QStringLiteral("E&numeration:"), enumerationEdit_);
  withEdit_ = MakeEdit(parent, "withEdit", QStringLiteral("With letters"),
                       QStringLiteral("Only words that hold each of these letters, as many times as given: "
                                      "ee keeps words with at least two e\u2019s"),
                       kLeastLettersCharacters);
  withLabel_ = MakeLabel(parent, "withLabel", QStringLiteral("&With:"), withEdit_);
  withoutEdit_ = MakeEdit(parent, "withoutEdit", QStringLiteral("Without letters"),
                          QStringLiteral("Only words that hold none of these letters anywhere: "
                                         "with a here, c?t finds cot and cut but not cat"),
                          kLeastLettersCharacters);
  withoutLabel_ = MakeLabel(parent, "withoutLabel", QStringLiteral("With&out:"), withoutEdit_);

  variablesBox_ = new QCheckBox(QStringLiteral("&Variables"), parent);
  variablesBox_->setObjectName(QStringLiteral("variablesBox"));
  variablesBox_->setToolTip(
      QStringLiteral("The digits 1 to 9 in the pattern stand for letters: the same digit "
                     "the same letter, different digits different letters. "
                     "1221 finds abba and deed; off, a digit means what it always has"));
  connect(variablesBox_, &QCheckBox::toggled, this, &FilterFields::Changed);
}

QLineEdit* FilterFields::MakeEdit(QWidget* parent, const char* name, const QString& accessibleName, const QString& tip,
                                  int leastCharacters) {
  auto* edit = new ChordSafeLineEdit(parent);
  edit->setObjectName(QLatin1String(name));
  edit->setAccessibleName(accessibleName);
  edit->setToolTip(tip);
  edit->setMaxLength(kMaxFieldText);
  edit->setMinimumWidth(leastCharacters * edit->fontMetrics().averageCharWidth() + edit->minimumSizeHint().width());
  connect(edit, &QLineEdit::textEdited, this, &FilterFields::Changed);
  return edit;
}

QLabel* FilterFields::MakeLabel(QWidget* parent, const char* name, const QString& caption, QLineEdit* buddy) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QLatin1String(name));
  label->setBuddy(buddy);
  return label;
}

void FilterFields::Show(const SearchSession& session) {
  const QSignalBlocker blockVariables(variablesBox_);
  enumerationEdit_->setText(FromWindows1252(session.EnumerationText()));
  withEdit_->setText(FromWindows1252(session.Filter().withLetters));
  withoutEdit_->setText(FromWindows1252(session.Filter().withoutLetters));
  variablesBox_->setChecked(session.Filter().letterVariables);
}

void FilterFields::Apply(SearchSession& session) const {
  session.SetEnumeration(ToWindows1252(enumerationEdit_->text()));
  session.SetWithLetters(ToWindows1252(withEdit_->text()));
  session.SetWithoutLetters(ToWindows1252(withoutEdit_->text()));
  session.SetLetterVariables(variablesBox_->isChecked());
}

void FilterFields::SetEnabled(bool enabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{enumerationLabel_, enumerationEdit_, withLabel_, withEdit_,
                                                          withoutLabel_, withoutEdit_, variablesBox_}) {
    control->setEnabled(enabled);
  }
}

}  // namespace lom
