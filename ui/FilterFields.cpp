// The controls for the tests on a whole match (see FilterFields.h).
#include "ui/FilterFields.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QWidget>

#include "platform/QtText.h"
#include "search/PhraseSearch.h"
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
// A definition is a word or a few: "bird of prey" in view.
constexpr int kLeastMeaningCharacters = 8;

// Shown while the Meaning field is usable; KeepApart swaps in kMeaningApartTip while Words is
// above 1. The tips are UTF-8 bytes read with QString::fromUtf8 because they hold curly quotes.
const char kMeaningTip[] =
    "Only words that WordNet relates to this meaning: synonyms, kinds of it, parts of it. "
    "\u201cbird of prey\u201d with the pattern ????? finds eagle; the tool tip of a match says how it relates";
const char kMeaningApartTip[] = "A meaning is for one-word answers: set Words to 1 to search by meaning";
// Shown while the Words box is usable; KeepApart swaps in kWordsApartTip while the Meaning field
// holds any non-blank text.
const char kWordsTip[] =
    "Answers of up to this many words, joined by spaces, whose letters together fit the pattern: "
    "with 2, ;dormitory finds dirty room. 1 searches single words";
const char kWordsApartTip[] = "Answers of several words have no meaning to search by: empty the Meaning field first";

}  // namespace

// Each edit comes from MakeEdit, which already ties its textEdited to Changed, and each label
// takes its control as buddy, so the label's ampersand letter moves the focus there.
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

  meaningEdit_ = MakeEdit(parent, "meaningEdit", QStringLiteral("Meaning"), QString::fromUtf8(kMeaningTip),
                          kLeastMeaningCharacters);
  // MakeEdit tied this field to Changed like the others; that connection is dropped so a Meaning
  // edit emits only MeaningEdited. KeepApart runs first, so the Words box is greyed or restored
  // before any listener reacts.
  disconnect(meaningEdit_, &QLineEdit::textEdited, this, &FilterFields::Changed);
  connect(meaningEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    KeepApart();
    emit MeaningEdited(text);
  });
  meaningLabel_ = MakeLabel(parent, "meaningLabel", QStringLiteral("&Meaning:"), meaningEdit_);

  wordsBox_ = new QSpinBox(parent);
  wordsBox_->setObjectName(QStringLiteral("wordsBox"));
  // 1 means single words only. Any value above 1 greys the Meaning field.
  wordsBox_->setRange(1, kMaxPhraseWords);
  wordsBox_->setAccessibleName(QStringLiteral("Words"));
  wordsBox_->setToolTip(QString::fromUtf8(kWordsTip));
  // valueChanged fires for setValue as well as for the user's steps; Show blocks the box, so a
  // displayed session emits no Changed.
  connect(wordsBox_, &QSpinBox::valueChanged, this, [this] {
    KeepApart();
    emit Changed();
  });
  wordsLabel_ = MakeLabel(parent, "wordsLabel", QStringLiteral("Wo&rds:"), wordsBox_);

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
  // The least width is the given number of average characters on top of the edit's own minimum
  // hint (frame and margins). With an average width of 7 pixels, the Enumeration field's 5
  // characters add 35 pixels.
  edit->setMinimumWidth(leastCharacters * edit->fontMetrics().averageCharWidth() + edit->minimumSizeHint().width());
  connect(edit, &QLineEdit::textEdited, this, &FilterFields::Changed);
  return edit;
}

QLabel* FilterFields::MakeLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QLatin1String(name));
  label->setBuddy(buddy);
  return label;
}

// Only the spin box and the check box need blockers: the line edits are tied to textEdited, which
// setText does not emit. The Meaning field is not set from the session. KeepApart then greys
// according to the new Words value and the Meaning text already there.
void FilterFields::Show(const SearchSession& session) {
  const QSignalBlocker blockVariables(variablesBox_);
  const QSignalBlocker blockWords(wordsBox_);
  wordsBox_->setValue(session.Words());
  enumerationEdit_->setText(FromWindows1252(session.EnumerationText()));
  withEdit_->setText(FromWindows1252(session.Filter().withLetters));
  withoutEdit_->setText(FromWindows1252(session.Filter().withoutLetters));
  variablesBox_->setChecked(session.Filter().letterVariables);
  KeepApart();
}

// Every field's text goes through ToWindows1252 on its way to the session. The Meaning field is
// not handed over; its text reaches the view only through MeaningEdited.
void FilterFields::Apply(SearchSession& session) const {
  session.SetEnumeration(ToWindows1252(enumerationEdit_->text()));
  session.SetWithLetters(ToWindows1252(withEdit_->text()));
  session.SetWithoutLetters(ToWindows1252(withoutEdit_->text()));
  session.SetLetterVariables(variablesBox_->isChecked());
  session.SetWords(wordsBox_->value());
}

// The Meaning and Words controls are not in this list: KeepApart sets them from enabled_ and from
// each other. Disabling greys them all; enabling restores whichever the other does not exclude.
void FilterFields::SetEnabled(bool enabled) {
  enabled_ = enabled;
  for (QWidget* control : std::initializer_list<QWidget*>{enumerationLabel_, enumerationEdit_, withLabel_, withEdit_,
                                                          withoutLabel_, withoutEdit_, variablesBox_}) {
    control->setEnabled(enabled);
  }
  KeepApart();
}

void FilterFields::KeepApart() {
  // The Meaning text is trimmed, so a field of spaces does not grey the Words box. If a Meaning
  // text and a Words value above 1 are both present, for example after Show sets Words to 3 while
  // Meaning has text, both controls end up greyed.
  const bool meaning = !meaningEdit_->text().trimmed().isEmpty();
  const bool words = wordsBox_->value() > 1;
  meaningEdit_->setEnabled(enabled_ && !words);
  meaningLabel_->setEnabled(enabled_ && !words);
  meaningEdit_->setToolTip(QString::fromUtf8(words ? kMeaningApartTip : kMeaningTip));
  wordsBox_->setEnabled(enabled_ && !meaning);
  wordsLabel_->setEnabled(enabled_ && !meaning);
  wordsBox_->setToolTip(QString::fromUtf8(meaning ? kWordsApartTip : kWordsTip));
}

}  // namespace lom
