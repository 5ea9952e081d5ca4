// The patterns and words the pattern tests check the engine on against the
// reference matcher: every word of a tiny alphabet up to a few letters, every
// short pattern of single tokens, random longer ones, random anagram parts
// and random nests of sub-patterns. Each generator is seeded, so a test sees
// the same patterns at every run.
#ifndef LOM_TESTS_PATTERN_RANDOMPATTERNS_H
#define LOM_TESTS_PATTERN_RANDOMPATTERNS_H

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dictionary/LetterCode.h"
#include "tests/pattern/ReferenceMatcher.h"

namespace lom::test {

// The reference's view of an engine alphabet.
ReferenceAlphabet ToReference(const Alphabet& alphabet);

// Every word of 1 to `longest` letters from the first `letters` letter codes,
// shortest first.
std::vector<std::vector<LetterCode>> AllWords(int letters, int longest);

// Calls `check` with every pattern of up to `tokens` tokens, the empty one
// first, until it returns false.
void ForEachTokenPattern(int tokens, const std::function<bool(const std::string&)>& check);

// Patterns of five to nine tokens.
class RandomTokenPatterns {
 public:
  explicit RandomTokenPatterns(unsigned seed) : rng_(seed) {}
  std::string Pattern();

 private:
  std::mt19937 rng_;
};

// Anagram parts dense in what the matcher solves rather than searches: choice
// lists (a matching of lists to letters), nested sub-patterns with identical
// neighbours (placed in one order only), and variable ones.
class RandomAnagramParts {
 public:
  explicit RandomAnagramParts(unsigned seed) : rng_(seed) {}
  std::string Pattern();

 private:
  std::mt19937 rng_;
};

// Random patterns built from nested sub-patterns, most with an anagram part of
// their own, so that the shapes single tokens rarely build are common: a
// sub-pattern whose anagram part bounds its length, nested beside or inside
// stars, other sub-patterns and anagram parts.
class NestedPatterns {
 public:
  explicit NestedPatterns(unsigned seed) : rng_(seed) {}

  std::string Pattern() { return Part(0) + (Below(3) == 0 ? ";" + Anagram(0) : ""); }

 private:
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  std::string Element(int depth);
  std::string Part(int depth);
  std::string Anagram(int depth);

  std::mt19937 rng_;
};

}  // namespace lom::test

#endif
