// lom-find's command run in the test's own process, as the program runs it,
// with what it printed and its exit status.
#ifndef LOM_TESTS_FIND_FINDRUN_H
#define LOM_TESTS_FIND_FINDRUN_H

#include <cstdio>
#include <string>
#include <vector>

namespace lom::test {

struct FindRun {
  int status;  // -1 when the arguments were refused, `err` then saying why
  std::string out;
  std::string err;
};

// The whole of a file from its start.
std::string ReadAll(std::FILE* f);

// Runs with the defaults of `profile`; with none, with the built-in ones, so
// that no lom.ini beside the test program changes the results. The search
// by meaning reads the WordNet database in `wordnetFolder` when one is given.
// The word stores go where FindCommandTest.cpp's environment sends them.
FindRun Find(const std::vector<std::string>& arguments, const std::string& profile = "",
             const std::string& wordnetFolder = "");

}  // namespace lom::test

#endif
