// lom-find's command run in the test's process (see FindRun.h).
#include "tests/find/FindRun.h"

#include "tools/find/FindCommand.h"

namespace lom::test {

std::string ReadAll(std::FILE* f) {
  std::string text;
  // The run leaves the position at the file's end, so rewinding is what lets the loop read
  // everything written to it.
  std::rewind(f);
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  return text;
}

FindRun Find(const std::vector<std::string>& arguments, const std::string& profile, const std::string& wordnetFolder) {
  FindOptions options;
  std::string error;
  // Refused arguments never reach the search: the result is status -1 with the parser's message as
  // err and nothing printed.
  if (!ParseFindArguments(arguments, profile, options, error)) return {-1, "", error};
  if (!wordnetFolder.empty()) options.wordnetFolder = wordnetFolder;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  // A braced initialiser evaluates its items left to right, so both files are read only after
  // RunFind has finished writing them.
  FindRun run{RunFind(options, out, err), ReadAll(out), ReadAll(err)};
  std::fclose(out);
  std::fclose(err);
  return run;
}

}  // namespace lom::test
