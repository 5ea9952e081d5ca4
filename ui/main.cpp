// lom, the desktop program: the word search in a window. Everything it needs
// (its settings lom.ini, its help lom.hlp, its dictionary words.qdx) sits in
// the directory of the executable; Application does the rest.
#include <QApplication>

#include "ui/Application.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("LOM Word Search"));
  // Matches lom.desktop, so the desktop shows the program under its own
  // launcher and icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("lom"));
  lom::Application program;
  return program.Run();
}
