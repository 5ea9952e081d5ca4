// The window keeps the decoded words of its dictionary in lom-find's cache
// folder, $XDG_CACHE_HOME/lom, and reads them back from there. A test
// program points that folder at a temporary one of its own before any window
// opens, so that no test reads or writes the user's cache.
#ifndef LOM_TESTS_UI_TEMPORARYCACHE_H
#define LOM_TESTS_UI_TEMPORARYCACHE_H

#include <QTemporaryDir>
#include <QtGlobal>

namespace lom::test {

// Points XDG_CACHE_HOME at a temporary folder, removed when the program
// ends; false when none could be made.
inline bool UseTemporaryCacheFolder() {
  static QTemporaryDir folder;
  if (!folder.isValid()) return false;
  return qputenv("XDG_CACHE_HOME", folder.path().toUtf8());
}

}  // namespace lom::test

#endif
