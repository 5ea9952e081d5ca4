// The command route (see CommandLookupRoute.h). The command line is split
// before the word goes in, and the program gets its arguments as a list, so
// whatever the word holds (blanks, quotes, ";", "$(...)") it stays inside the
// argument it was put in and nothing reads it as syntax. The program name is
// left as configured: a word never chooses what runs.
#include "platform/CommandLookupRoute.h"

#include <QProcess>
#include <QStringList>

#include "platform/CommandLineWords.h"
#include "platform/QtText.h"

namespace lom {

bool CommandLookupRoute::Start(const std::string& commandLine, std::string_view word) const {
  std::vector<std::string> words;
  if (!SplitCommandLine(commandLine, words) || words.empty() || words.front().empty()) return false;
  const QString program = FromUtf8Bytes(words.front());
  words.erase(words.begin());
  QStringList arguments;
  for (const std::string& argument : SubstituteWord(std::move(words), word)) arguments << FromUtf8Bytes(argument);
  return QProcess::startDetached(program, arguments);
}

}  // namespace lom
