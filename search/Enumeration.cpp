// Reads an enumeration, and tests a display text against it (Enumeration.h).
#include "search/Enumeration.h"

#include <algorithm>
#include <numeric>

#include "dictionary/QdxFormat.h"

namespace lom {
namespace {

bool IsBreak(char c) { return c == ',' || c == '-' || c == '\''; }

// The break a run of separating characters makes, or 0 for none.
char BreakOf(unsigned char c) {
  if (c == ' ') return ',';
  if (c == '-') return '-';
  // The typographic apostrophe too: a dictionary may keep either.
  if (c == '\'' || c == 0x92) return '\'';
  return 0;
}

char Stronger(char a, char b) {
  if (a == ',' || b == ',') return ',';
  if (a == '-' || b == '-') return '-';
  return a ? a : b;
}

}  // namespace

int Enumeration::TotalLetters() const { return std::accumulate(letters.begin(), letters.end(), 0); }

bool Enumeration::Fits(std::string_view text, const Alphabet& alphabet) const {
  std::size_t word = 0;
  int inWord = 0;    // letters of the current word so far
  char pending = 0;  // the break since the last letter
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (alphabet.letterCodes[byte] == kNotALetter) {
      if (inWord > 0) pending = Stronger(pending, BreakOf(byte));
      continue;
    }
    if (pending) {
      // A word ends: it must be the one the enumeration gives here, followed
      // by the break it gives.
      if (word + 1 >= letters.size() || letters[word] != inWord || breaks[word] != pending) return false;
      ++word;
      inWord = 0;
      pending = 0;
    }
    ++inWord;
  }
  return word + 1 == letters.size() && letters[word] == inWord;
}

bool ParseEnumeration(std::string_view text, Enumeration& enumeration, std::string& error) {
  enumeration = Enumeration{};
  const std::string given(text);
  auto fail = [&](const std::string& why) {
    enumeration = Enumeration{};
    error = "the enumeration '" + given + "' " + why;
    return false;
  };
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
  Enumeration read;
  std::size_t i = 0;
  for (;;) {
    if (i == text.size() || text[i] < '0' || text[i] > '9') {
      return fail("is not letter counts with , - or ' between them (as 5,2,4 or 5-4 or 3'1)");
    }
    int count = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      count = std::min(count * 10 + (text[i] - '0'), 1000);
      ++i;
    }
    if (count == 0) return fail("has a word of no letters");
    read.letters.push_back(count);
    if (i == text.size()) break;
    if (!IsBreak(text[i])) return fail("is not letter counts with , - or ' between them (as 5,2,4 or 5-4 or 3'1)");
    read.breaks += text[i++];
  }
  if (read.TotalLetters() > qdx::kMaxWordLetters) {
    return fail("has more letters than any word (limit is " + std::to_string(qdx::kMaxWordLetters) + ")");
  }
  enumeration = std::move(read);
  return true;
}

}  // namespace lom
