// lom-define: shows the meanings of a word from the WordNet database in a
// window, for LOM Word Search's Lookup and for anyone who types a word.
//
//   lom-define [--database DIR] [--] [WORD...]
//
// One lom-define runs at a time: a second one hands its word to the first
// over the session bus and exits (DefinitionService).
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>
#include <cstdio>
#include <cstring>

#include "tools/common/UncaughtErrors.h"
#include "tools/define/DefinitionService.h"
#include "tools/define/DefinitionWindow.h"
#include "wordnet/WordNetDatabase.h"

namespace {

// Where the database is: --database, else WordNet's own variable for it,
// else where Debian's wordnet-base puts it.
QString DatabaseFolder(const QCommandLineParser& parser, const QCommandLineOption& option) {
  if (parser.isSet(option)) return parser.value(option);
  const QString fromEnvironment = qEnvironmentVariable("WNSEARCHDIR");
  if (!fromEnvironment.isEmpty()) return fromEnvironment;
  return QString::fromUtf8(lom::kDefaultWordNetFolder);
}

int Define(int argc, char* argv[]) {
  // Qt reads options of its own (-style, -reverse, ...) from the command
  // line, so it sees only what comes before "--": LOM passes the word after
  // it, and a word is never taken for an option.
  int qtArgc = 0;
  while (qtArgc < argc && std::strcmp(argv[qtArgc], "--") != 0) ++qtArgc;
  QStringList words;
  for (int i = qtArgc + 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);

  QApplication application(qtArgc, argv);
  QApplication::setApplicationName(QStringLiteral("lom-define"));
  // Matches lom-define.desktop, for the desktop's name and icon of the window.
  QGuiApplication::setDesktopFileName(QStringLiteral("lom-define"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Shows the meanings of a word from the WordNet database."));
  parser.addHelpOption();
  const QCommandLineOption databaseOption(
      {QStringLiteral("d"), QStringLiteral("database")},
      QStringLiteral("The WordNet database folder (default: $WNSEARCHDIR, else %1).")
          .arg(QString::fromUtf8(lom::kDefaultWordNetFolder)),
      QStringLiteral("DIR"));
  parser.addOption(databaseOption);
  parser.addPositionalArgument(QStringLiteral("word"),
                               QStringLiteral("The word to look up; several make one (piece of cake)."),
                               QStringLiteral("[--] [WORD...]"));
  parser.process(QCoreApplication::arguments());
  words = parser.positionalArguments() + words;
  const QString word = words.join(u' ');

  const QString folder = DatabaseFolder(parser, databaseOption);
  lom::DefinitionWindow window{lom::WordNetDatabase(folder.toStdString())};
  lom::DefinitionService service(&window);
  if (lom::StartOnBus(service, word) == lom::BusStart::HandedOver) return 0;

  const QString problem = window.CheckDatabase();
  if (!problem.isEmpty()) std::fprintf(stderr, "lom-define: %s\n", problem.toUtf8().constData());
  window.ShowWord(word);
  window.Present();
  return QApplication::exec();
}

}  // namespace

int main(int argc, char* argv[]) {
  return lom::RunReportingUncaughtErrors("lom-define", [&] { return Define(argc, argv); });
}
