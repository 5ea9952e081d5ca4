// The dialog templates the windows are built from: each dialog's caption and,
// for a window placed by hand, each control's id, kind, text and rectangle in
// dialog units, in template order, which is also the tab order. A dialog unit is a quarter of the dialog font's average
// character width across, and an eighth of its height down, so a dialog keeps its proportions whatever the font. The
// controls' ids are named in ControlIds.h.
#ifndef LOM_RESOURCES_DIALOGTEMPLATES_H
#define LOM_RESOURCES_DIALOGTEMPLATES_H

#include <vector>

#include "resources/ControlIds.h"

namespace lom {

inline constexpr int kMainViewTemplate = 4250;
inline constexpr int kPropertiesTemplate = 4310;
inline constexpr int kAboutTemplate = 4010;

enum class ControlKind {
  Label,       // static text; an & names the key that moves to the next control
  PatternBox,  // editable drop-down combo box with a history
  PushButton,
  DefaultButton,  // the push button Enter presses
  OwnerDrawn,     // a control the window makes itself
  GroupBox,
  ListBox,  // multiple selection, notifying, vertical scroll bar
};

struct ControlTemplate {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, width, height;  // dialog units
  bool tabStop;
};

struct DialogTemplate {
  int id;
  const char* caption;  // null for a child window without caption or border
  const char* fontFace;
  int pointSize;
  int width, height;  // dialog units
  std::vector<ControlTemplate> controls;
};

// The template of that id; null when there is none.
const DialogTemplate* FindDialogTemplate(int id);

}  // namespace lom

#endif
