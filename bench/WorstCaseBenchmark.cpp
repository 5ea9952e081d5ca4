// The patterns whose matching costs the most per word, on the 31-letter words
// that cost them most: stars and variable sub-patterns that must try every
// share of the slack before failing, choice lists and sub-patterns of an
// anagram part that must try every assignment. Prints the time per word, or
// the compiler's refusal. Every accepted pattern should stay within a few
// milliseconds.
//
//   build/bin/worst_case_benchmark [SECONDS_PER_CASE]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pattern/MatchEngine.h"

namespace {

using Clock = std::chrono::steady_clock;

lom::Alphabet Letters() {
  lom::Alphabet alphabet;
  for (auto& code : alphabet.letterCodes) code = lom::kNotALetter;
  for (int i = 0; i < 26; ++i) {
    alphabet.letterCodes['a' + i] = static_cast<lom::LetterCode>(i);
    alphabet.letterCodes['A' + i] = static_cast<lom::LetterCode>(i);
  }
  alphabet.alphabetSize = alphabet.anagramBound = 26;
  return alphabet;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct Case {
  std::string name;
  std::string pattern;
  std::string word;  // 31 letters
};

}  // namespace

int main(int argc, char** argv) {
  const double budget = argc > 1 ? std::atof(argv[1]) : 2.0;
  const std::string a31(31, 'a');
  std::string ab31;
  for (int i = 0; i < 31; ++i) ab31 += "ab"[i % 2];
  std::string alphabet31 = "abcdefghijklmnopqrstuvwxyzabcde";
  const std::string all26 = "[abcdefghijklmnopqrstuvwxyz]";
  const std::vector<Case> cases = {
      {"stars before a missing letter", Repeat("*a", 15) + "*b", a31},
      {"the most stars", Repeat("*", 98) + "b", a31},
      {"variable sub-patterns", Repeat("(a*)", 10) + "b", a31},
      {"stars in variable sub-patterns", Repeat("(*a*)", 8) + "b", a31},
      {"nested stars", "((((a*)*)*)*)*b", a31},
      // Sub-patterns nested as deep as allowed, each variable through the one inside.
      {"deepest variable sub-patterns", Repeat("(", 98) + "*)" + Repeat(")", 97) + "b", a31},
      {"deepest, placed in an anagram", ";" + Repeat("(", 98) + "*)b" + Repeat(")", 97), a31},
      {"deep, beside an empty sub-pattern", ";[^]c()" + Repeat("(", 34) + "*" + Repeat(")", 34), a31},
      {"choice lists in an anagram", std::string(31, '.') + ";" + Repeat("[ab]", 30) + "c", ab31},
      {"negated lists in an anagram", std::string(31, '.') + ";" + Repeat("[^z]", 30) + "z", ab31},
      {"wide lists in an anagram", ";" + Repeat(all26, 30) + "[z]", a31},
      {"identical sub-patterns in an anagram", ";" + Repeat("(.)", 4) + std::string(26, '.') + "z", a31},
      {"one more identical sub-pattern", ";" + Repeat("(.)", 5) + std::string(25, '.') + "z", a31},
      {"distinct sub-patterns in an anagram", ";(.)(..)(...)" + std::string(24, '.') + "z", a31},
      {"one more distinct sub-pattern", ";(.)(..)(...)(....)" + std::string(20, '.') + "z", a31},
      {"variable sub-patterns in an anagram", ";" + Repeat("(a*)", 2) + std::string(27, '.') + "z", a31},
      {"variable sub-patterns, wide spare", ";(a*)(.*)z", a31},
      {"sub-patterns in nested anagrams", ";" + Repeat("(;(.)(.)z)", 2) + "*", a31},
      // The costliest placements found among the accepted patterns of up to
      // five sub-patterns.
      {"costliest accepted placements", ";(...)" + Repeat("(.;..)", 3) + std::string(24, '.') + "z", a31},
      {"most variable sub-patterns", Repeat("(*)", 49) + "b", a31},
  };
  const lom::Alphabet alphabet = Letters();
  for (const Case& c : cases) {
    lom::MatchEngine engine;
    engine.Compile(c.pattern, alphabet);
    if (!engine.IsCompiled()) {
      std::printf("%-36s refused: %s\n", c.name.c_str(), engine.ErrorText());
      continue;
    }
    std::vector<lom::LetterCode> word;
    for (char ch : c.word) word.push_back(alphabet.letterCodes[static_cast<unsigned char>(ch)]);
    const int length = static_cast<int>(word.size());
    word.push_back(lom::kCodeWordEnd);
    if (length < engine.LowestLength() || length > engine.HighestLength()) {
      std::printf("%-36s length %d not searched\n", c.name.c_str(), length);
      continue;
    }
    engine.SetLength(length);
    long calls = 0;
    bool matched = false;
    const Clock::time_point start = Clock::now();
    double seconds = 0;
    do {
      matched = engine.MatchWord(word.data());
      ++calls;
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < budget && calls < 1000000);
    std::printf("%-36s %s %10.4f ms a word (%ld calls)\n", c.name.c_str(), matched ? "match" : "none ",
                seconds * 1000 / calls, calls);
    std::fflush(stdout);
  }
  return 0;
}
