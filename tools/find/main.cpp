// lom-find: searches a dictionary for the words that fit a pattern.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/find/FindCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  lom::FindOptions options;
  std::string error;
  const bool parsed = lom::ParseFindArguments(arguments, options, error);
  if (!options.settingsWarning.empty()) std::fprintf(stderr, "lom-find: warning: %s\n", options.settingsWarning.c_str());
  if (!parsed) {
    std::fprintf(stderr, "lom-find: %s\n%s", error.c_str(), lom::FindUsage());
    return lom::kFindFailed;
  }
  if (options.help) return lom::PrintUsage(stdout, stderr);
  // LOM_VERSION is the project's version, given by the build.
  if (options.version) return std::printf("lom-find %s\n", LOM_VERSION) < 0 ? lom::kFindFailed : lom::kFoundMatches;
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  return lom::RunFind(options, stdout, stderr);
}
