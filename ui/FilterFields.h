// FilterFields: the main window's controls for the tests on a whole match
// that a pattern cannot state: the Enumeration field ("(5,2,4)"), the With
// and Without fields (letters a match must hold, and must not), and the
// Variables check box (the pattern's digits stand for letters), and the
// Meaning field (only the words WordNet relates to a clue's definition,
// looked up by the view as it is typed), and the Words box (answers of up
// to that many words). A meaning and answers of several words do not go
// together: while one is set the other is greyed, its tool tip saying why.
// They make
// their labels and tool tips, hand what they hold to the search session
// (which keeps it for the settings too), and say when the user changed any of them; the view lays
// them out beside and under the pattern box.
#ifndef LOM_UI_FILTERFIELDS_H
#define LOM_UI_FILTERFIELDS_H

#include <QObject>

#include "search/SearchSession.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

namespace lom {

class FilterFields : public QObject {
  Q_OBJECT

 public:
  // The controls are made as children of `parent`, which owns them.
  explicit FilterFields(QWidget* parent);

  // Shows what the session holds, without a Changed.
  void Show(const SearchSession& session);
  // Hands the controls' values to the session.
  void Apply(SearchSession& session) const;
  // Greyed while a search runs, as the pattern box is.
  void SetEnabled(bool enabled);

  QLabel* EnumerationLabel() const { return enumerationLabel_; }
  QLineEdit* EnumerationEdit() const { return enumerationEdit_; }
  QLabel* WithLabel() const { return withLabel_; }
  QLineEdit* WithEdit() const { return withEdit_; }
  QLabel* WithoutLabel() const { return withoutLabel_; }
  QLineEdit* WithoutEdit() const { return withoutEdit_; }
  QCheckBox* VariablesBox() const { return variablesBox_; }
  QLabel* MeaningLabel() const { return meaningLabel_; }
  QLineEdit* MeaningEdit() const { return meaningEdit_; }
  QLabel* WordsLabel() const { return wordsLabel_; }
  QSpinBox* WordsBox() const { return wordsBox_; }

 signals:
  // The user changed a field's text or the check box.
  void Changed();
  // The user changed the Meaning field's text: a lookup, not a test the
  // session reads from the field itself.
  void MeaningEdited(const QString& text);

 private:
  QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& accessibleName, const QString& tip,
                      int leastCharacters);
  QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QWidget* buddy);
  // Greys the Meaning field or the Words box while the other is in use.
  void KeepApart();

  // Owned by the parent widget.
  QLabel* enumerationLabel_ = nullptr;
  QLineEdit* enumerationEdit_ = nullptr;
  QLabel* withLabel_ = nullptr;
  QLineEdit* withEdit_ = nullptr;
  QLabel* withoutLabel_ = nullptr;
  QLineEdit* withoutEdit_ = nullptr;
  QCheckBox* variablesBox_ = nullptr;
  QLabel* meaningLabel_ = nullptr;
  QLineEdit* meaningEdit_ = nullptr;
  QLabel* wordsLabel_ = nullptr;
  QSpinBox* wordsBox_ = nullptr;
  bool enabled_ = true;
};

}  // namespace lom

#endif
