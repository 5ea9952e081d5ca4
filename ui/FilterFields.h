// FilterFields: the main window's controls for the tests on a whole match
// that a pattern cannot state: the Enumeration field ("(5,2,4)"), the With
// and Without fields (letters a match must hold, and must not), and the
// Variables check box (the pattern's digits stand for letters). They make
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

 signals:
  // The user changed a field's text or the check box.
  void Changed();

 private:
  QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& accessibleName, const QString& tip,
                      int leastCharacters);
  QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QLineEdit* buddy);

  // Owned by the parent widget.
  QLabel* enumerationLabel_ = nullptr;
  QLineEdit* enumerationEdit_ = nullptr;
  QLabel* withLabel_ = nullptr;
  QLineEdit* withEdit_ = nullptr;
  QLabel* withoutLabel_ = nullptr;
  QLineEdit* withoutEdit_ = nullptr;
  QCheckBox* variablesBox_ = nullptr;
};

}  // namespace lom

#endif
