// What the search driver needs from the window it runs in. The desktop view
// binds these to its controls; the command-line search and the tests provide
// their own.
#ifndef LOM_SEARCH_SEARCHOBSERVER_H
#define LOM_SEARCH_SEARCHOBSERVER_H

#include <string>

namespace lom {

class SearchObserver {
 public:
  virtual ~SearchObserver() = default;

  // The application's check that a dictionary is loaded; when none is, it has
  // told the user before it returns false.
  virtual bool CheckDictionary() = 0;

  virtual void ShowStartButton(const char* caption, bool enabled) = 0;
  virtual void EnablePatternBox(bool enabled) = 0;
  // The pattern as typed goes to the top of the pattern box's history.
  virtual void AddToHistory(const std::string& pattern) = 0;
  // Empties the match list; with nothing selected the match buttons follow.
  virtual void ClearMatches() = 0;
  // Adds a match (Windows-1252 display text): at its place in alphabetical
  // order when `sorted`, else at the end.
  virtual void AddMatch(const char* text, bool sorted) = 0;
  // "(7)" while length 7 is searched; empty when no search runs.
  virtual void ShowLength(const std::string& text) = 0;
  virtual void ShowProgress(int position, int total) = 0;
  // Lets waiting window events run; other commands may run nested inside.
  virtual void ProcessEvents() = 0;
  virtual void FocusStartButton() = 0;
  // Gives the focus to the pattern box with all its text selected.
  virtual void FocusPatternBox() = 0;
  // Closes the view after a close request during a search; the application then ends.
  virtual void CloseView() = 0;
  // The block of one length could not be read whole (the reader's text says
  // why); the matches found before stand and the search goes on. A view that
  // shows nothing of it lists what was read, as ever.
  virtual void ReportDamage(int /*length*/, const std::string& /*text*/) {}
};

}  // namespace lom

#endif
