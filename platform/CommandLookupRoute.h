// The command route of the dictionary lookup: starts a dictionary program
// from a configured command line in which %s stands for the word.
#ifndef LOM_PLATFORM_COMMANDLOOKUPROUTE_H
#define LOM_PLATFORM_COMMANDLOOKUPROUTE_H

#include <string>
#include <string_view>

namespace lom {

class CommandLookupRoute {
 public:
  // Splits `commandLine` (UTF-8) into the program and its arguments as a
  // shell splits words (SplitCommandLine), replaces every %s in the arguments
  // with the word (UTF-8) and starts the program detached, directly, never
  // through a shell. True when the program started; false for an empty or
  // unbalanced command line, or a program that cannot be started.
  bool Start(const std::string& commandLine, std::string_view word) const;
};

}  // namespace lom

#endif
