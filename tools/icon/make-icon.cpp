// lom-make-icon: writes the program's icon as a PNG at one size, for the
// desktop file (the icon is drawn in code, ui/ProgramIcon). It runs at build
// time, on Qt's offscreen platform: drawing the letters needs fonts, and
// fonts need a GUI application, but no display.
//
//   lom-make-icon SIZE OUTPUT.png
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>

#include "ui/ProgramIcon.h"

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  const QStringList arguments = QGuiApplication::arguments();
  bool sizeRead = false;
  const int size = arguments.size() == 3 ? arguments[1].toInt(&sizeRead) : 0;
  if (!sizeRead || size <= 0) {
    std::fputs("usage: lom-make-icon SIZE OUTPUT.png\n", stderr);
    return 2;
  }
  if (!lom::DrawProgramIcon(size).save(arguments[2], "PNG")) {
    std::fprintf(stderr, "lom-make-icon: cannot write %s\n", qPrintable(arguments[2]));
    return 1;
  }
  return 0;
}
