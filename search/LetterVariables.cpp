// Finds the letter variables of a pattern and their places (LetterVariables.h).
// The scan follows the compiler's reading of the pattern's top level: what
// takes one letter, and what may take any number (a `*`, a sub-pattern).
#include "search/LetterVariables.h"

namespace lom {
namespace {

constexpr const char* kVariableNested =
    "Letter variables cannot stand in a sub-pattern ( ), a choice list [ ] or an anagram part (after ;)";
constexpr const char* kVariableUnplaced =
    "A letter variable needs a fixed place: not with a * or a sub-pattern both before and after it";

bool IsVariable(char c) { return c >= '1' && c <= '9'; }

// Where the sub-pattern opened just before `i` closes, at its `)`, or the
// text's end; whether it holds a digit, which would be a variable.
std::size_t SkipGroup(std::string_view text, std::size_t i, bool& holdsDigit) {
  int depth = 1;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\') {
      ++i;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return i;
    } else if (IsVariable(c)) {
      holdsDigit = true;
    }
  }
  return i;
}

// Where the choice list opened just before `i` stops, as the compiler ends
// it: after its `]`, or at the character that ends it unclosed.
std::size_t SkipChoiceList(std::string_view text, std::size_t i, const Alphabet& alphabet, bool& holdsDigit) {
  if (i < text.size() && text[i] == '^') ++i;
  auto letter = [&](char c) { return alphabet.letterCodes[static_cast<unsigned char>(c)] != kNotALetter; };
  while (i < text.size()) {
    char c = text[i];
    if (c == ']') return i + 1;
    if (c == '\\' && i + 1 < text.size()) {
      c = text[++i];
      if (!letter(c)) return c == ']' ? i + 1 : i;
    } else if (!letter(c)) {
      if (IsVariable(c)) holdsDigit = true;
      return i;
    }
    ++i;
  }
  return i;
}

}  // namespace

LetterVariables FindLetterVariables(std::string_view pattern, const Alphabet& alphabet) {
  LetterVariables found;
  found.pattern.assign(pattern);
  int place = 0;                  // letters from the start, while they are counted
  bool startKnown = true;         // no variable element yet
  std::size_t sinceVariable = 0;  // the variables found after the last variable element
  int placeSinceVariable = 0;     // letters since the last variable element
  std::size_t i = 0;
  auto refuse = [&](const char* why) {
    found.variables.clear();
    found.error = why;
    return found;
  };
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == ';') {
      // The anagram part runs to the end: a digit there has no place.
      for (std::size_t k = i + 1; k < pattern.size(); ++k) {
        if (IsVariable(pattern[k]) && pattern[k - 1] != '\\') return refuse(kVariableNested);
      }
      break;
    }
    if (c == ')') break;  // unmatched: the compiler says so
    if (c == '*' || c == '(') {
      bool holdsDigit = false;
      if (c == '(') i = SkipGroup(pattern, i + 1, holdsDigit);
      if (holdsDigit) return refuse(kVariableNested);
      // The variables since the last such element had their places from the
      // start; those after this one will count from the end.
      if (!startKnown && sinceVariable < found.variables.size()) return refuse(kVariableUnplaced);
      startKnown = false;
      sinceVariable = found.variables.size();
      placeSinceVariable = 0;
      ++i;
      continue;
    }
    if (c == '[') {
      bool holdsDigit = false;
      i = SkipChoiceList(pattern, i + 1, alphabet, holdsDigit);
      if (holdsDigit) return refuse(kVariableNested);
    } else if (c == '\\' && i + 1 < pattern.size()) {
      i += 2;
    } else {
      if (IsVariable(c)) {
        found.variables.push_back({c - '0', startKnown ? place : placeSinceVariable, startKnown});
        found.pattern[i] = '.';
      }
      ++i;
    }
    ++place;
    ++placeSinceVariable;
  }
  // Those after the last variable element count back from the end.
  if (!startKnown) {
    for (std::size_t v = sinceVariable; v < found.variables.size(); ++v) {
      found.variables[v].place = placeSinceVariable - found.variables[v].place;
      found.variables[v].fromStart = false;
    }
  }
  return found;
}

}  // namespace lom
