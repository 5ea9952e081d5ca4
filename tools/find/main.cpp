// lom-find: searches a dictionary for the words that fit a pattern.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/find/FindCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  lom::FindOptions options;
  std::string error;
  if (!lom::ParseFindArguments(arguments, options, error)) {
    std::fprintf(stderr, "lom-find: %s\n%s", error.c_str(), lom::FindUsage());
    return lom::kFindFailed;
  }
  if (options.help) return lom::PrintUsage(stdout, stderr);
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  return lom::RunFind(options, stdout, stderr);
}
