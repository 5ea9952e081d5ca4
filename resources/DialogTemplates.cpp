/*
 * Keeps the dialog templates in one static table and finds them by id. Only the main view lists
 * controls: a child window with no caption, placed by hand in dialog units, in tab order. The
 * properties dialog and the About box give just a caption and font.
 */
#include "resources/DialogTemplates.h"

namespace lom {
namespace {

using K = ControlKind;

// The main view's caption is null because it is a child window without caption or border.
const DialogTemplate kTemplates[] = {
    {kMainViewTemplate,
     nullptr,
     "MS Sans Serif",
     8,
     134,
     240,
     {
         {kNoId, K::Label, "P&attern:", 2, 5, 28, 10, false},
         {view::kPatternBox, K::PatternBox, "", 30, 4, 66, 71, true},
         {view::kStartButton, K::DefaultButton, "S&tart", 96, 4, 36, 12, true},
         {view::kProgressBar, K::OwnerDrawn, "", 2, 22, 107, 8, false},
         {view::kLengthDisplay, K::Label, "", 114, 22, 15, 8, false},
         {view::kMatchesGroup, K::GroupBox, "Matche&s", 2, 31, 130, 207, false},
         {view::kMatchList, K::ListBox, "", 4, 41, 126, 182, true},
         {view::kLookupButton, K::PushButton, "&Lookup", 5, 222, 34, 12, true},
         {view::kPrintButton, K::PushButton, "&Print...", 52, 222, 34, 12, true},
         {view::kCopyButton, K::PushButton, "&Copy", 96, 222, 33, 12, true},
     }},
    // The properties dialog and the About box lay themselves out with Qt's
    // layouts: their templates give only the caption.
    {kPropertiesTemplate, "LOM Properties", "MS Sans Serif", 8, 0, 0, {}},
    {kAboutTemplate, "About LOM", "MS Sans Serif", 8, 0, 0, {}},
};

}  // namespace

// Returns a pointer into the static table, so it stays valid for the whole run.
const DialogTemplate* FindDialogTemplate(int id) {
  for (const DialogTemplate& t : kTemplates) {
    if (t.id == id) return &t;
  }
  // Any other id, a control id for instance, gives null, which callers must check.
  return nullptr;
}

}  // namespace lom
