// The controls of the dialog templates, each named once: its id, which the
// templates (DialogTemplates.cpp) and the windows use, and its object name
// (ControlName), by which the widget built from it can be found, in tests
// among others.
#ifndef LOM_RESOURCES_CONTROLIDS_H
#define LOM_RESOURCES_CONTROLIDS_H

namespace lom {

// The ids dialogs give OK, Cancel and Help.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdHelp = 1530;
// Labels and decoration that nothing refers to.
inline constexpr int kNoId = -1;

// The main search view.
namespace view {
inline constexpr int kPatternBox = 4270;
inline constexpr int kStartButton = 4280;
inline constexpr int kProgressBar = 4420;
inline constexpr int kLengthDisplay = 4430;
inline constexpr int kMatchesGroup = 4750;
inline constexpr int kMatchList = 4260;
inline constexpr int kLookupButton = 4740;
inline constexpr int kPrintButton = 4290;
inline constexpr int kCopyButton = 4730;
}  // namespace view

// The properties dialog.
namespace properties {
inline constexpr int kDictionaryGroup = 781;
inline constexpr int kFileEdit = 2270;
inline constexpr int kChangeButton = 2260;
inline constexpr int kDescriptionEdit = 4400;
inline constexpr int kEntriesEdit = 4410;
inline constexpr int kShortestEdit = 4610;
inline constexpr int kLongestEdit = 4620;
inline constexpr int kLengthGroup = 1531;
inline constexpr int kMinimumEdit = 4380;
inline constexpr int kMaximumEdit = 4370;
inline constexpr int kMinimumArrows = 4360;
inline constexpr int kMaximumArrows = 4350;
inline constexpr int kExpansionsGroup = 1532;
inline constexpr int kAtEdit = 4320;
inline constexpr int kHashEdit = 4330;
inline constexpr int kFontsGroup = 102;
inline constexpr int kPatternLabel = 4810;
inline constexpr int kPatternFontButton = 4790;
inline constexpr int kMatchesLabel = 4800;
inline constexpr int kMatchesFontButton = 4780;
inline constexpr int kOrderGroup = 1533;
inline constexpr int kSortedBox = 4390;
inline constexpr int kLiveResultsBox = 4391;
inline constexpr int kSaveDefaultsButton = 4340;
}  // namespace properties

// The object name of the control of that id ("startButton"); "label" for
// kNoId, and for an id no template has.
const char* ControlName(int id);

}  // namespace lom

#endif
