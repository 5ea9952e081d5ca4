// The patterns whose matching costs the most, in three figures each:
//  - the time a whole search of the default dictionary takes on one core,
//    the figure a user waits for: the search core over the dictionary's word
//    store, decoded once before any timing. Every accepted pattern must stay within a
//    second; the worst is printed last, and any over it is marked.
//  - the compiler's estimate of that search, in steps (MatchCost.h), and
//    the time a step of it took: the estimate's limit stands for a second
//    only while no step takes much longer than the others.
//  - for the shapes that are costly per word, the time per word on the
//    31-letter word that costs them most: stars and variable sub-patterns
//    after which every position is open, choice lists and sub-patterns of an
//    anagram part that must try every assignment. These bound what a strange
//    dictionary can cost.
// Besides fixed patterns it searches families: a core wrapped in a prefix and
// a suffix again and again, as deep as the compiler takes them. A family that
// grows costlier with depth than the estimate counts shows as a search over
// a second at its deepest.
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
#include "pattern/MatchCost.h"
#include "pattern/MatchEngine.h"
#include "pattern/PatternCompiler.h"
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
  int longest = 32;  // the longest words searched (-l)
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
      // Anagram parts that end at their first placement, or that few words
      // get far into, and the lengths a search reads.
      {"two stretches of any letters", ";(.*)(.*)", ab31},
      {"two stars then a letter", ";(*.)(*.)", ab31},
      {"three alike", ";(a*)(a*)(a*)", a31},
      {"eight optional letters", ";" + Repeat("(*;.)", 8), a31},
      {"three variable, up to eleven letters", ";(a*)(b*)(c*)", "", 11},
      // Sub-patterns nested 49 deep after and before stars: levels of
      // wildcards alone fold away, levels with a test are worked out at
      // every start of every word.
      {"49 levels of wildcards around two letters", Repeat("*(", 49) + "*ee;ze" + Repeat(")*;.", 49), a31},
      {"49 levels of wildcards around a letter", Repeat("*(", 49) + "*e;z" + Repeat(")*;.", 49), a31},
      {"49 levels of wildcards before stars", Repeat("(*", 49) + "*z" + Repeat(";.)", 49), a31},
      {"49 levels of letters", Repeat("*(", 49) + "*ee;ze" + Repeat(")*;e", 49), a31},
      {"49 levels of choice lists", Repeat("*(", 49) + "*e;z" + Repeat(")*;[ae]", 49), a31},
      {"nested anagrams after the last star", "*a*" + Repeat("(;(", 49) + "a" + Repeat("))", 49), a31},
  };
}

// A core wrapped in `prefix` and `suffix` `depth` times.
struct Family {
  std::string name;
  std::string prefix;
  std::string core;
  std::string suffix;
  std::string around;  // put before the whole

  std::string Pattern(int depth) const { return around + Repeat(prefix, depth) + core + Repeat(suffix, depth); }
};

std::vector<Family> Families() {
  return {
      {"letters at each level after stars", "*(", "*e;e", ")*;e", ""},
      {"letters at each level before stars", "(*", "*s", ";e)", ""},
      {"lists at each level", "*(", "*e;z", ")*;[ae]", ""},
      {"variable letters at each level", "(*", "[aeiou]*", ";a*)", ""},
      {"placements at each level", "*(", "*e;z", ")*;(.)", ""},
      {"two placements at each level", "*(", "*e;z", ")*;(.)(a*)", ""},
      {"anagram parts inside anagram parts", ";(", "*a", ")", ""},
      {"anagrams after the last star", "(;(", "a", "))", "*a*"},
      {"anagrams after a star", "(;(", "a", "))", "*a*b*"},
      {"bounded sub-patterns", "(.*;a", "", "b)", ""},
      {"variable sub-patterns in anagram parts", "(;(a*)", "e", ")", "*"},
  };
}

// Processor time of the fastest of up to three searches, so that other work
// on the machine counts as little as it can.
double SearchSeconds(const std::shared_ptr<const lom::WordStore>& store, const std::string& pattern, int longest,
                     long& matches) {
  double best = 1e9;
  double spent = 0;
  for (int run = 0; run < 3 && spent < 2; ++run) {
    const std::clock_t start = std::clock();
    lom::bench::CountingSink sink;
    lom::bench::ScanStore(store, pattern, 1, sink, longest);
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

// The deepest wrapping of the family the compiler takes (acceptance falls
// with depth), or 0.
int DeepestAccepted(const Family& family, const lom::Alphabet& alphabet) {
  lom::MatchEngine engine;
  int deepest = 0;
  for (int depth = 1; depth <= lom::kMaxNesting; ++depth) {
    engine.Compile(family.Pattern(depth), alphabet);
    if (!engine.IsCompiled()) break;
    deepest = depth;
  }
  return deepest;
}

struct Worst {
  double seconds = 0;
  std::string name;
  double nanosecondsPerStep = 0;
  std::string stepName;
  int overBudget = 0;
};

// Searches the dictionary with the pattern and prints its line; false when
// the compiler refuses it.
bool TimeSearch(const std::shared_ptr<const lom::WordStore>& store, const std::string& name, const std::string& pattern,
                int longest, Worst& worst, lom::MatchEngine& engine) {
  engine.SetMaximumLetters(longest);
  engine.Compile(pattern, store->Letters());
  if (!engine.IsCompiled()) {
    std::printf("%-44s refused: %s\n", name.c_str(), engine.ErrorText());
    return false;
  }
  long matches = 0;
  const double seconds = SearchSeconds(store, pattern, longest, matches);
  const double steps = engine.Cost().SearchSteps(engine.LowestLength(), engine.HighestLength());
  if (seconds > worst.seconds) {
    worst.seconds = seconds;
    worst.name = name;
  }
  // Below a few million steps, reading the words costs more than matching.
  const double perStep = steps > 0 ? seconds * 1e9 / steps : 0;
  if (steps >= 1e7 && perStep > worst.nanosecondsPerStep) {
    worst.nanosecondsPerStep = perStep;
    worst.stepName = name;
  }
  const bool over = seconds > 1.0;
  worst.overBudget += over;
  std::printf("%-44s %8.3f s %8ld %10.3g %6.2f ns%s", name.c_str(), seconds, matches, steps, perStep,
              over ? "  OVER A SECOND" : "");
  std::fflush(stdout);
  return true;
}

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
  std::printf("%-44s %10s %8s %10s %9s   %s\n", "", "search", "matches", "estimate", "per step", "31-letter word");
  Worst worst;
  for (const Case& c : Cases()) {
    lom::MatchEngine engine;
    if (!TimeSearch(store, c.name, c.pattern, c.longest, worst, engine)) continue;

    // Per word, against a plain a to z alphabet.
    engine.Compile(c.pattern, letters);
    std::vector<lom::LetterCode> word;
    for (char ch : c.word) word.push_back(letters.letterCodes[static_cast<unsigned char>(ch)]);
    const int length = static_cast<int>(word.size());
    word.push_back(lom::kCodeWordEnd);
    if (c.word.empty() || !engine.IsCompiled() || length < engine.LowestLength() || length > engine.HighestLength()) {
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
  std::printf("\nfamilies, as deep as the compiler takes them:\n");
  for (const Family& family : Families()) {
    const int depth = DeepestAccepted(family, store->Letters());
    const std::string name = family.name + " (" + std::to_string(depth) + ")";
    if (depth == 0) {
      std::printf("%-44s refused at every depth\n", name.c_str());
      continue;
    }
    lom::MatchEngine engine;
    if (TimeSearch(store, name, family.Pattern(depth), 32, worst, engine)) std::printf("\n");
  }
  std::printf("worst search: %.3f s (%s); slowest step of an estimate: %.2f ns (%s)\n", worst.seconds,
              worst.name.c_str(), worst.nanosecondsPerStep, worst.stepName.c_str());
  if (worst.overBudget > 0) std::printf("%d searches took over a second\n", worst.overBudget);
  return worst.overBudget > 0 ? 2 : 0;
}
