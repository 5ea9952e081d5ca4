// A scan allocates nothing per word: with patterns that reach every part of
// the matcher, reading whole lengths makes no heap allocation at all.
//
// This test replaces the global operator new, so it has an executable of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"
#include "tests/support/TestDictionaries.h"

namespace {
std::atomic<long> allocations{0};
}

// These replace the global allocation functions as a pair; once they are
// inlined, GCC cannot tell that the free() in the replacement delete matches
// the malloc() in the replacement new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
void* Allocate(std::size_t size) noexcept {
  ++allocations;
  return std::malloc(size ? size : 1);
}
}  // namespace

// Every ordinary form, so that each allocation is counted and every pointer
// is freed the way it was allocated.
void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace lom::test {
namespace {

TEST(ScanAllocationTest, ReadingAndMatchingWordsAllocatesNothing) {
  std::vector<std::string> words;
  for (int i = 0; i < 4000; ++i) {
    std::string word;
    for (int n = i, k = 0; k < 3 + i % 6; ++k, n = n / 7 + k) word += "aceinrst"[n % 8];
    words.push_back(word);
  }
  const DictionaryLoad load = LoadDictionary(WriteTestDictionary(words));
  ASSERT_TRUE(load.Loaded()) << load.Describe();
  const Dictionary& dictionary = *load.dictionary;
  for (const char* pattern : {"c.t", "*", "a*e*s", ";est*", ";aeinrst", "(;ca)*[^e]?", "*(a*)s", ";(a*)[st]e*",
                              "...;[ab][^ce].", "(c*;tac)*"}) {
    MatchEngine matcher;
    matcher.Compile(pattern, dictionary.alphabet);
    ASSERT_TRUE(matcher.IsCompiled()) << pattern;
    WordReader reader(dictionary);
    long examined = 0;
    for (int length = matcher.LowestLength(); length <= matcher.HighestLength(); ++length) {
      if (!reader.SeekLength(length)) continue;
      matcher.SetLength(length);
      const long before = allocations;
      WordReader::Result result;
      do result = reader.NextMatch([&matcher](const LetterCode* word) { return matcher.MatchWord(word); });
      while (result == WordReader::Result::Matched || result == WordReader::Result::BatchDone);
      EXPECT_EQ(allocations - before, 0) << pattern << " at length " << length;
      examined += reader.WordsRead();
    }
    EXPECT_GT(examined, 0) << pattern;
  }
}

}  // namespace
}  // namespace lom::test
