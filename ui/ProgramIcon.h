// The program's icon: three crossword squares holding L, O and M, with a
// magnifying glass over them, drawn at every size it is asked for.
#ifndef LOM_UI_PROGRAMICON_H
#define LOM_UI_PROGRAMICON_H

#include <QIcon>
#include <QImage>

namespace lom {

QIcon ProgramIcon();
// The icon drawn at one size, for the desktop file's PNG.
QImage DrawProgramIcon(int size);

}  // namespace lom

#endif
