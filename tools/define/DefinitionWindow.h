// DefinitionWindow: lom-define's one window, "LOM Definitions". A search field
// at the top takes a word; the page below shows its definition
// (DefinitionPage) from the WordNet database. Words also arrive from LOM Word
// Search's Lookup, over the session bus (DefinitionService) or on the command
// line, and a synonym on the page is a link that looks it up.
#ifndef LOM_TOOLS_DEFINE_DEFINITIONWINDOW_H
#define LOM_TOOLS_DEFINE_DEFINITIONWINDOW_H

#include <QString>
#include <QWidget>
#include <string>

#include "wordnet/WordNetDatabase.h"

class QLineEdit;
class QTextBrowser;

namespace lom {

inline constexpr char kDefinitionWindowTitle[] = "LOM Definitions";

class DefinitionWindow : public QWidget {
  Q_OBJECT

 public:
  explicit DefinitionWindow(WordNetDatabase database, QWidget* parent = nullptr);

  // Looks `word` up and shows the result; an empty word shows the first
  // page again. Returns the lookup's status.
  LookupStatus ShowWord(const QString& word);

  // Shows the window, restored if it was minimised, and brings it to the
  // front.
  void Present();

  // What is wrong with the database, for standard error; empty when it can
  // be used.
  QString CheckDatabase() const;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ShowTypedWord();
  void ShowPage(const QString& html);

  const WordNetDatabase database_;
  QLineEdit* word_;     // owned by the window
  QTextBrowser* page_;  // owned by the window
  QString html_;        // the page shown, kept to show it again in new colours
};

// The word as the database should see it: accents dropped (an "é" from LOM's
// list is an "e") and typographic apostrophes made plain.
std::string WordForLookup(const QString& word);

}  // namespace lom

#endif
