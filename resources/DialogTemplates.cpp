#include "resources/DialogTemplates.h"

namespace lom {
namespace {

using K = ControlKind;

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
    {kPropertiesTemplate,
     "LOM Properties",
     "MS Sans Serif",
     8,
     313,
     168,
     {
         {properties::kDictionaryGroup, K::GroupBox, "Dictionary", 4, 1, 254, 58, false},
         {kNoId, K::Label, "File:", 8, 11, 45, 10, false},
         {properties::kFileEdit, K::ReadOnlyEdit, "", 55, 10, 156, 12, false},
         {properties::kChangeButton, K::PushButton, "Ch&ange...", 211, 10, 44, 12, true},
         {kNoId, K::Label, "Description:", 8, 27, 45, 10, false},
         {properties::kDescriptionEdit, K::ReadOnlyEdit, "", 55, 26, 200, 12, false},
         {kNoId, K::Label, "Entries:", 8, 43, 44, 10, false},
         {properties::kEntriesEdit, K::ReadOnlyEdit, "", 55, 42, 52, 12, false},
         {kNoId, K::Label, "Shortest:", 131, 43, 36, 10, false},
         {properties::kShortestEdit, K::ReadOnlyEdit, "", 168, 42, 18, 12, false},
         {kNoId, K::Label, "Longest:", 201, 43, 36, 10, false},
         {properties::kLongestEdit, K::ReadOnlyEdit, "", 238, 42, 17, 12, false},
         {properties::kLengthGroup, K::GroupBox, "Length range searched", 3, 63, 120, 48, false},
         {kNoId, K::Label, "Minimum letters:", 8, 79, 84, 8, false},
         {properties::kMinimumEdit, K::Edit, "", 92, 77, 16, 12, true},
         {properties::kMinimumArrows, K::Arrows, "", 108, 77, 12, 12, false},
         {kNoId, K::Label, "Maximum letters:", 8, 97, 84, 8, false},
         {properties::kMaximumEdit, K::Edit, "", 92, 95, 16, 12, true},
         {properties::kMaximumArrows, K::Arrows, "", 108, 95, 12, 12, false},
         {properties::kExpansionsGroup, K::GroupBox, "Pattern expansions", 133, 63, 125, 48, false},
         {kNoId, K::Label, "@ becomes:", 138, 78, 45, 8, false},
         {properties::kAtEdit, K::Edit, "", 183, 75, 72, 14, true},
         {kNoId, K::Label, "# becomes:", 138, 97, 45, 8, false},
         {properties::kHashEdit, K::Edit, "", 183, 94, 72, 14, true},
         {properties::kFontsGroup, K::GroupBox, "Fonts", 3, 115, 120, 48, false},
         {properties::kPatternLabel, K::Label, "Pattern:", 8, 128, 45, 8, false},
         {properties::kPatternFontButton, K::OwnerDrawn, "", 56, 124, 64, 16, true},
         {properties::kMatchesLabel, K::Label, "Matches:", 8, 148, 45, 8, false},
         {properties::kMatchesFontButton, K::OwnerDrawn, "", 56, 144, 64, 16, true},
         {properties::kOrderGroup, K::GroupBox, "Matches", 133, 115, 125, 35, false},
         {properties::kSortedBox, K::CheckBox, "Sorted", 138, 126, 118, 9, true},
         {properties::kLiveResultsBox, K::CheckBox, "&Live results as I type", 138, 137, 118, 9, true},
         {properties::kSaveDefaultsButton, K::PushButton, "&Save As Defaults", 190, 152, 65, 12, true},
         {kIdOk, K::PushButton, "&OK", 261, 4, 50, 12, true},
         {kIdCancel, K::PushButton, "&Cancel", 261, 20, 50, 12, true},
         {kIdHelp, K::PushButton, "&Help", 261, 152, 50, 12, true},
     }},
    {kAboutTemplate,
     "About LOM for Windows",
     "MS Sans Serif",
     8,
     216,
     162,
     {
         {kNoId, K::Icon, "", 100, 8, 16, 16, false},
         {kNoId, K::CenteredLabel, "LOM Word Search, the pattern and anagram finder", 4, 29, 208, 8, false},
         {kNoId, K::CenteredLabel, "Written for crossword solvers and word-game players", 4, 39, 208, 8, false},
         {kNoId, K::CenteredLabel, "Questions and reports: see the README beside the program", 4, 54, 208, 8, false},
         {kNoId, K::CenteredLabel, "Help: press F1 in any window", 4, 64, 208, 8, false},
         {kNoId, K::CenteredLabel, "Version 1.2  (32 bit), 1 November 1996", 4, 116, 208, 10, false},
         {kIdOk, K::DefaultButton, "Ok", 84, 144, 48, 14, true},
     }},
};

}  // namespace

const DialogTemplate* FindDialogTemplate(int id) {
  for (const DialogTemplate& t : kTemplates) {
    if (t.id == id) return &t;
  }
  return nullptr;
}

}  // namespace lom
