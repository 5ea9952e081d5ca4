// lom-find: searches a dictionary for the words that fit a pattern.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/common/UncaughtErrors.h"
#include "tools/find/FindCommand.h"
#include "tools/find/FindOutput.h"
#include "tools/find/TerminalText.h"

namespace {

int Find(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  lom::FindOptions options;
  std::string error;
  const bool parsed = lom::ParseFindArguments(arguments, options, error);
  // Both may name a file: the settings' path, or an argument.
  if (!options.settingsWarning.empty()) {
    std::fprintf(stderr, "lom-find: warning: %s\n", lom::EscapeForTerminal(options.settingsWarning).c_str());
  }
  if (!parsed) {
    std::fprintf(stderr, "lom-find: %s\n%s", lom::EscapeForTerminal(error).c_str(), lom::FindUsage());
    return lom::kFindFailed;
  }
  if (options.help) return lom::PrintUsage(stdout, stderr);
  if (options.version) {
    // LOM_VERSION is the project's version, given by the build.
    lom::FindOutput out(stdout);
    out.Printf("lom-find %s\n", LOM_VERSION);
    return out.Finish(stderr, lom::kFoundMatches);
  }
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  options.cacheInBackground = true;
  // Where WordNet's own programs look for the database.
  if (const char* folder = std::getenv("WNSEARCHDIR"); folder && *folder) options.wordnetFolder = folder;
  return lom::RunFind(options, stdout, stderr);
}

}  // namespace

int main(int argc, char** argv) {
  return lom::RunReportingUncaughtErrors("lom-find", [&] { return Find(argc, argv); });
}
