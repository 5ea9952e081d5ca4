// The object names of the controls of ControlIds.h.
#include "resources/ControlIds.h"

namespace lom {
namespace {

// Pairs a control id from ControlIds.h with its object name; kNoId has no entry of its own.
struct NamedControl {
  int id;
  const char* name;
};

// Holds the three shared dialog ids and every id of the view and properties namespaces, 36 entries
// in all, with no id repeated. A control added to a template needs an entry here as well, or
// ControlName gives it "label" and it cannot be told apart from the labels by name.
const NamedControl kNames[] = {
    {kIdOk, "okButton"},
    {kIdCancel, "cancelButton"},
    {kIdHelp, "helpButton"},

    {view::kPatternBox, "patternBox"},
    {view::kStartButton, "startButton"},
    {view::kProgressBar, "progressBar"},
    {view::kLengthDisplay, "lengthDisplay"},
    {view::kMatchesGroup, "matchesGroup"},
    {view::kMatchList, "matchList"},
    {view::kLookupButton, "lookupButton"},
    {view::kPrintButton, "printButton"},
    {view::kCopyButton, "copyButton"},

    {properties::kDictionaryGroup, "dictionaryGroup"},
    {properties::kFileEdit, "fileEdit"},
    {properties::kChangeButton, "changeButton"},
    {properties::kDescriptionEdit, "descriptionEdit"},
    {properties::kEntriesEdit, "entriesEdit"},
    {properties::kShortestEdit, "shortestEdit"},
    {properties::kLongestEdit, "longestEdit"},
    {properties::kLengthGroup, "lengthGroup"},
    {properties::kMinimumEdit, "minimumEdit"},
    {properties::kMaximumEdit, "maximumEdit"},
    {properties::kMinimumArrows, "minimumArrows"},
    {properties::kMaximumArrows, "maximumArrows"},
    {properties::kExpansionsGroup, "expansionsGroup"},
    {properties::kAtEdit, "atEdit"},
    {properties::kHashEdit, "hashEdit"},
    {properties::kFontsGroup, "fontsGroup"},
    {properties::kPatternLabel, "patternLabel"},
    {properties::kPatternFontButton, "patternFontButton"},
    {properties::kMatchesLabel, "matchesLabel"},
    {properties::kMatchesFontButton, "matchesFontButton"},
    {properties::kOrderGroup, "orderGroup"},
    {properties::kSortedBox, "sortedBox"},
    {properties::kLiveResultsBox, "liveResultsBox"},
    {properties::kSaveDefaultsButton, "saveDefaultsButton"},
};

}  // namespace

// Walks the table in order and returns the first entry whose id matches.
const char* ControlName(int id) {
  for (const NamedControl& control : kNames) {
    if (control.id == id) return control.name;
  }
  // kNoId (-1) matches no entry, so ControlName(kNoId) and ControlName(9999) both come out as
  // "label".
  return "label";
}

}  // namespace lom
