// DefinitionWindow: lom-define's one window, "LOM Definitions". A search field
// at the top takes a word; the page below shows its definition
// (DefinitionPage) from the WordNet database. Words also arrive from LOM Word
// Search's Lookup, over the session bus (DefinitionService) or on the command
// line, and a synonym on the page is a link that looks it up. Back and
// Forward, as in a browser, go through the words looked up, however they
// came; the title names the word shown.
#ifndef LOM_TOOLS_DEFINE_DEFINITIONWINDOW_H
#define LOM_TOOLS_DEFINE_DEFINITIONWINDOW_H

#include <QString>
#include <QStringList>
#include <QWidget>
#include <string>

#include "wordnet/WordNetDatabase.h"

class QLineEdit;
class QTextBrowser;
class QToolButton;

namespace lom {

inline constexpr char kDefinitionWindowTitle[] = "LOM Definitions";

class DefinitionWindow : public QWidget {
  Q_OBJECT

 public:
  explicit DefinitionWindow(WordNetDatabase database, QWidget* parent = nullptr);

  // Looks `word` up and shows the result; an empty word shows the first
  // page again. Returns the lookup's status.
  LookupStatus ShowWord(const QString& word);

  // The word before or after the one shown, in the order they were looked
  // up; nothing happens at either end.
  void GoBack();
  void GoForward();

  // Shows the window, restored if it was minimised, and brings it to the
  // front.
  void Present();

  // What is wrong with the database, for standard error; empty when it can
  // be used.
  QString CheckDatabase() const;

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void ShowTypedWord();
  // Shows a word without adding it to the words looked up.
  LookupStatus Display(const QString& word);
  void ShowPage(const QString& html);
  void ShowInHistory(int index);
  void UpdateNavigation();
  // The mouse's back and forward side buttons; false for any other button.
  bool NavigateWith(Qt::MouseButton button);

  const WordNetDatabase database_;
  QLineEdit* word_;        // owned by the window
  QToolButton* back_;      // owned by the window
  QToolButton* forward_;   // owned by the window
  QTextBrowser* page_;     // owned by the window
  QString html_;           // the page shown, kept to show it again in new colours
  QStringList history_;    // the words looked up, oldest first
  int historyIndex_ = -1;  // the one shown; -1 before the first
};

// The word as the database should see it: accents dropped (an "é" from LOM's
// list is an "e") and typographic apostrophes made plain.
std::string WordForLookup(const QString& word);

}  // namespace lom

#endif
