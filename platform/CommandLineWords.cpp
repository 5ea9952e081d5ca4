/*
 * Splits a command line into words the way a shell quotes them, and fills a word into argument
 * templates. Blanks end a word. Single quotes keep their text as written, and a backslash outside
 * quotes takes the next character. An unclosed quote or a trailing backslash returns false.
 */
#include "platform/CommandLineWords.h"

namespace lom {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool SplitCommandLine(std::string_view line, std::vector<std::string>& words) {
  words.clear();
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (IsBlank(c)) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      continue;
    }
    // This is set before any quote is read, so `''` alone still yields one empty word.
    inWord = true;
    if (c == '\'') {
      const std::size_t close = line.find('\'', i + 1);
      if (close == std::string_view::npos) return false;
      word.append(line.substr(i + 1, close - i - 1));
      i = close;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i >= line.size()) return false;
        if (line[i] == '"') break;
        if (line[i] == '\\' && i + 1 < line.size() &&
            std::string_view("\\\"$`").find(line[i + 1]) != std::string_view::npos)
          ++i;
        word += line[i];
      }
    } else if (c == '\\') {
      if (++i >= line.size()) return false;
      word += line[i];
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(word);
  return true;
}

std::vector<std::string> SubstituteWord(std::vector<std::string> arguments, std::string_view word) {
  for (std::string& argument : arguments) {
    std::string out;
    for (std::size_t i = 0; i < argument.size(); ++i) {
      // Each `%s` becomes the word, so `-w%s` with `cat` gives `-wcat`. Any other `%` is copied as
      // written.
      if (argument.compare(i, 2, "%s") == 0) {
        out += word;
        ++i;
      } else {
        out += argument[i];
      }
    }
    argument = out;
  }
  return arguments;
}

}  // namespace lom
