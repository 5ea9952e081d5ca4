// The patterns whose matching costs the most, in two figures each:
//  - the time a whole search of the default dictionary takes on one core,
//    the figure a user waits for: the search core over the dictionary's word
//    store, decoded once before any timing. Every accepted pattern should
//    stay within a second; the worst is printed last.
//  - for the shapes that are costly per word, the time per word on the
//    31-letter word that costs them most: stars and variable sub-patterns
//    that must try every share of the slack before failing, choice lists and
//    sub-patterns of an anagram part that must try every assignment. These
//    bound what a strange dictionary can cost.
// Patterns the compiler refuses are shown with its message.
//
//   build/bin/worst_case_benchmark [SECONDS_PER_CASE] [DICTIONARY]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/StoreScan.h"
#include "dictionary/Dictionary.h"
#include "pattern/MatchEngine.h"
#include "search/WordStore.h"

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
  std::string word;  // 31 letters; empty: searched over the dictionary only
};

std::vector<Case> Cases() {
  const std::string a31(31, 'a');
  std::string ab31;
  for (int i = 0; i < 31; ++i) ab31 += "ab"[i % 2];
  std::string abc31;
  for (int i = 0; i < 31; ++i) abc31 += "abc"[i % 3];
  const std::string all26 = "[abcdefghijklmnopqrstuvwxyz]";
  return {
      {"stars before a missing letter", Repeat("*a", 15) + "*b", a31},
      {"98 stars in a row", Repeat("*", 98) + "b", a31},
      {"100 stars in a row", Repeat("*", 100) + "b", a31},
      {"variable sub-patterns", Repeat("(a*)", 10) + "b", a31},
      {"stars in variable sub-patterns", Repeat("(*a*)", 8) + "b", a31},
      {"nested stars", "((((a*)*)*)*)*b", a31},
      {"stars nested 6 deep", "(*(*(*(*(*(*z))))))", a31},
      {"stars nested 11 deep", Repeat("(*", 10) + "(*a*)" + Repeat("*)", 10), a31},
      {"stars nested 45 deep", Repeat("(*", 44) + "(*a*)" + Repeat("*)", 44), a31},
      {"(**) 33 times", Repeat("(**)", 33) + "q", a31},
      {"(*) 49 times", Repeat("(*)", 49) + "b", a31},
      // Sub-patterns nested as deep as allowed, each variable through the one inside.
      {"deepest variable sub-patterns", Repeat("(", 98) + "*)" + Repeat(")", 97) + "b", a31},
      {"deepest, placed in an anagram", ";" + Repeat("(", 98) + "*)b" + Repeat(")", 97), a31},
      {"deep, beside an empty sub-pattern", ";[^]c()" + Repeat("(", 34) + "*" + Repeat(")", 34), a31},
      {"optional letters", Repeat("(*;.)", 10) + "b", a31},
      {"optional letters, 20 times", Repeat("(*;.)", 20) + "b", a31},
      {"stars and anagrams nested", "(*(*(*(*(*(*z;.);.);.);.);.);.)", a31},
      {"bounded sub-pattern, repeated", "(.*;ab)*", ab31},
      {"bounded sub-pattern after a star", "*(.*;ab)", ab31},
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
      {"costliest accepted placements", ";(...)" + Repeat("(.;..)", 3) + std::string(24, '.') + "z", a31},
      {"anagram inside a sub-pattern", "(;a(b*c))", abc31},
      {"anagram after a letter", "x(;a(b*))", abc31},
      {"anagram sub-pattern, repeated", "(;(a*)b)*", ab31},
      {"two variable sub-patterns", ";(a*)(b*)", ab31},
      {"two longer variable sub-patterns", ";(ab*)(cd*)", ab31},
      {"a variable and two fixed", ";(a*)(bc)(de)", abc31},
      {"two variable and a letter", ";(a*)(b*)c", ab31},
      {"three variable, twelve letters", std::string(12, '.') + ";(a*)(b*)(c*)", ""},
      {"choice lists and variable sub-patterns", ";[ab][bc][ca](a*)(b*)", abc31},
      {"nested pair with a letter, repeated", "(;(.*)(.*)e)*", ""},
      {"three variable sub-patterns", ";(a*)(b*)(c*)", abc31},
      {"nested pair on every stretch", "*(;(a*)(b*))*", ab31},
  };
}

// Processor time of the fastest of up to three searches, so that other work
// on the machine counts as little as it can.
double SearchSeconds(const std::shared_ptr<const lom::WordStore>& store, const std::string& pattern, long& matches) {
  double best = 1e9;
  double spent = 0;
  for (int run = 0; run < 3 && spent < 2; ++run) {
    const std::clock_t start = std::clock();
    lom::bench::CountingSink sink;
    lom::bench::ScanStore(store, pattern, 1, sink);
    matches = sink.matches;
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    best = seconds < best ? seconds : best;
    spent += seconds;
  }
  return best;
}

double WordMilliseconds(lom::MatchEngine& engine, const std::vector<lom::LetterCode>& word, double budget,
                        bool& matched, long& calls) {
  const Clock::time_point start = Clock::now();
  double seconds = 0;
  calls = 0;
  do {
    matched = engine.MatchWord(word.data());
    ++calls;
    seconds = std::chrono::duration<double>(Clock::now() - start).count();
  } while (seconds < budget && calls < 1000000);
  return seconds * 1000 / static_cast<double>(calls);
}

}  // namespace

int main(int argc, char** argv) {
  const double budget = argc > 1 ? std::atof(argv[1]) : 1.0;
  const char* dictionary = argc > 2 ? argv[2] : LOM_DEFAULT_DICTIONARY;
  std::string failure;
  const std::shared_ptr<const lom::WordStore> store = lom::bench::LoadStore(dictionary, failure);
  if (!store) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  const lom::Alphabet letters = Letters();
  std::printf("%-40s %10s %8s   %s\n", "", "search", "matches", "31-letter word");
  double worst = 0;
  std::string worstName;
  for (const Case& c : Cases()) {
    lom::MatchEngine engine;
    engine.Compile(c.pattern, store->Letters());
    if (!engine.IsCompiled()) {
      std::printf("%-40s refused: %s\n", c.name.c_str(), engine.ErrorText());
      continue;
    }
    long matches = 0;
    const double seconds = SearchSeconds(store, c.pattern, matches);
    if (seconds > worst) {
      worst = seconds;
      worstName = c.name;
    }
    std::printf("%-40s %8.3f s %8ld", c.name.c_str(), seconds, matches);
    std::fflush(stdout);

    // Per word, against a plain a to z alphabet.
    engine.Compile(c.pattern, letters);
    std::vector<lom::LetterCode> word;
    for (char ch : c.word) word.push_back(letters.letterCodes[static_cast<unsigned char>(ch)]);
    const int length = static_cast<int>(word.size());
    word.push_back(lom::kCodeWordEnd);
    if (c.word.empty() || length < engine.LowestLength() || length > engine.HighestLength()) {
      std::printf("   -\n");
      continue;
    }
    engine.SetLength(length);
    bool matched = false;
    long calls = 0;
    const double milliseconds = WordMilliseconds(engine, word, budget, matched, calls);
    std::printf("   %s %9.4f ms (%ld calls)\n", matched ? "match" : "none ", milliseconds, calls);
    std::fflush(stdout);
  }
  std::printf("worst search: %.3f s (%s)\n", worst, worstName.c_str());
  return 0;
}
