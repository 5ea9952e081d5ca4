// The whole desktop program in-process, for the tests that drive it as a user
// would: Application on fake desktop services (or a real help viewer, when
// one is given), in a temporary program directory of its own that holds a
// copy of the test dictionary as words.qdx and, when one is given, the
// profile.
#ifndef LOM_TESTS_UI_TESTPROGRAM_H
#define LOM_TESTS_UI_TESTPROGRAM_H

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "services/AppServices.h"
#include "settings/SettingsKeys.h"
#include "settings/SettingsUpdate.h"
#include "tests/services/FakeDesktop.h"
#include "ui/Application.h"
#include "ui/MainWindow.h"
#include "ui/SearchView.h"

namespace lom::test {

class TestProgram {
 public:
  TestProgram(const QString& dictionary, const QByteArray& profile, HelpViewer* help = nullptr)
      : app(Directory(), DesktopServices{desktop, desktop, help ? *help : desktop, desktop}) {
    ready_ = dir_.isValid() && QFile::copy(dictionary, QString::fromStdString(app.DefaultDictionaryPath()));
    if (!profile.isEmpty()) {
      QFile file(QString::fromStdString(app.SettingsPath()));
      ready_ = ready_ && file.open(QIODevice::WriteOnly) && file.write(profile) == profile.size();
    }
  }

  bool Ready() const { return ready_; }
  void Start() {
    app.BuildWindows();
    app.ShowWindows();
  }

  MainWindow& Frame() const { return *app.Frame(); }
  SearchView& View() const { return *app.View(); }

  // The placement in the profile; a width of -1 when none was written.
  Placement Written() const {
    const std::string& profile = app.SettingsPath();
    return {ReadSettingInt(profile, keys::kView, keys::kWindowX, -1),
            ReadSettingInt(profile, keys::kView, keys::kWindowY, -1),
            ReadSettingInt(profile, keys::kView, keys::kWindowW, -1),
            ReadSettingInt(profile, keys::kView, keys::kWindowH, -1)};
  }

 private:
  // Declared before `app`, which is made in it.
  QTemporaryDir dir_;
  bool ready_ = false;

  std::string Directory() const { return dir_.path().toStdString() + "/"; }

 public:
  // The program's directory, where its files are looked for.
  QString Folder() const { return dir_.path(); }

  FakeDesktop desktop;
  Application app;
};

}  // namespace lom::test

#endif
