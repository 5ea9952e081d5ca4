// The words of a configured command line, split as a shell splits words, with
// nothing else a shell does: blanks separate words; single quotes keep
// everything up to the next single quote; double quotes keep everything up to
// the next unescaped double quote, a backslash escaping \ " $ and `; outside
// quotes a backslash keeps the next character. No variables, no globbing, no
// commands: the result is handed to the program as its arguments.
#ifndef LOM_PLATFORM_COMMANDLINEWORDS_H
#define LOM_PLATFORM_COMMANDLINEWORDS_H

#include <string>
#include <string_view>
#include <vector>

namespace lom {

// False when a quote is left open or the line ends in a lone backslash.
bool SplitCommandLine(std::string_view line, std::vector<std::string>& words);

// The arguments with every %s replaced by the word; the word is inserted as
// it is and never scanned again, so it stays inside its argument.
std::vector<std::string> SubstituteWord(std::vector<std::string> arguments, std::string_view word);

}  // namespace lom

#endif
