// The pattern tests' generators (see RandomPatterns.h).
#include "tests/pattern/RandomPatterns.h"

namespace lom::test {
namespace {

// Each token is added whole, so "(" and ")" appear singly and many enumerated patterns are
// unbalanced or otherwise not patterns.
const std::vector<std::string> kTokens = {"a",    "b",  "B",   ".", "?", "*", "[ab]",
                                          "[^a]", "[]", "[^]", "(", ")", ";", "\\a"};

// Depth first: `check` sees each prefix before any of its extensions. A false from `check` unwinds
// the whole enumeration, not just this branch. Up to 2 tokens this visits 1 + 14 + 196 = 211 token
// sequences.
bool EnumeratePatterns(const std::string& prefix, int tokensLeft,
                       const std::function<bool(const std::string&)>& check) {
  if (!check(prefix)) return false;
  if (tokensLeft == 0) return true;
  for (const std::string& token : kTokens) {
    if (!EnumeratePatterns(prefix + token, tokensLeft - 1, check)) return false;
  }
  return true;
}

}  // namespace

ReferenceAlphabet ToReference(const Alphabet& alphabet) {
  ReferenceAlphabet reference;
  // All 256 entries are copied, so characters that are not letters keep their not-a-letter code.
  for (int c = 0; c < 256; ++c) reference.letterCode[c] = alphabet.letterCodes[c];
  reference.alphabetSize = alphabet.alphabetSize;
  return reference;
}

std::vector<std::vector<LetterCode>> AllWords(int letters, int longest) {
  // `shorter` starts as one empty word, so the first pass yields each single letter.
  std::vector<std::vector<LetterCode>> words, shorter = {{}};
  for (int length = 1; length <= longest; ++length) {
    std::vector<std::vector<LetterCode>> longer;
    for (const auto& stem : shorter) {
      for (int letter = 0; letter < letters; ++letter) {
        longer.push_back(stem);
        longer.back().push_back(static_cast<LetterCode>(letter));
      }
    }
    // Each length's words follow the previous length's, in code order by stem then last letter; 2
    // letters up to length 3 give 2 + 4 + 8 = 14 words.
    words.insert(words.end(), longer.begin(), longer.end());
    shorter = longer;
  }
  return words;
}

void ForEachTokenPattern(int tokens, const std::function<bool(const std::string&)>& check) {
  EnumeratePatterns("", tokens, check);
}

std::string RandomTokenPatterns::Pattern() {
  const int tokens = std::uniform_int_distribution<int>(5, 9)(rng_);
  std::string pattern;
  for (int i = 0; i < tokens; ++i) {
    pattern += kTokens[std::uniform_int_distribution<std::size_t>(0, kTokens.size() - 1)(rng_)];
  }
  return pattern;
}

std::string RandomAnagramParts::Pattern() {
  static const std::vector<std::string> kElements = {"a",   "b",    ".",   "[ab]", "[bc]", "[^a]", "[^bc]",
                                                     "(a)", "(ab)", "(.)", "(a*)", "(.*)", "*",    "(;ab)"};
  // One pattern in four starts with "a" before the `;`, giving an ordered part ahead of the
  // anagram part.
  std::string pattern = std::uniform_int_distribution<int>(0, 3)(rng_) == 0 ? "a" : "";
  pattern += ";";
  const int count = std::uniform_int_distribution<int>(1, 6)(rng_);
  for (int i = 0; i < count; ++i) {
    const std::string& element = kElements[std::uniform_int_distribution<std::size_t>(0, kElements.size() - 1)(rng_)];
    // Repeat some elements so identical neighbours are common.
    const int copies = std::uniform_int_distribution<int>(0, 3)(rng_) == 0 ? 2 : 1;
    for (int c = 0; c < copies; ++c) pattern += element;
  }
  return pattern;
}

std::string NestedPatterns::Element(int depth) {
  static const char* const kSimple[] = {"a", "b", ".", "*", "[ab]", "[^a]", "()"};
  // Groups appear with chance one in three, and only above depth 3, which caps the nesting; a
  // group gets an anagram part with chance two in three.
  if (depth < 3 && Below(3) == 0) {
    std::string group = "(" + Part(depth + 1);
    if (Below(3) != 0) group += ";" + Anagram(depth + 1);
    return group + ")";
  }
  return kSimple[Below(7)];
}

std::string NestedPatterns::Part(int depth) {
  std::string part;
  // Zero to three elements, so a part can be empty and a group can come out as "()" or "(;...)".
  for (int n = Below(4); n > 0; --n) part += Element(depth);
  return part;
}

std::string NestedPatterns::Anagram(int depth) {
  static const char* const kElements[] = {"a", "b", "c", ".", "[bc]", "*"};
  std::string part;
  // Above depth 3, one element in five is a full Element, which may itself be a nested group
  // inside the anagram part.
  for (int n = Below(4); n > 0; --n) part += depth < 3 && Below(5) == 0 ? Element(depth) : kElements[Below(6)];
  return part;
}

}  // namespace lom::test
