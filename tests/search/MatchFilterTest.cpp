// The tests on whole matches: enumerations, letters held or not held, and
// letter variables, read from their texts and applied by the search core to
// the store and to the file alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "dictionary/Windows1252.h"
#include "search/Enumeration.h"
#include "search/LetterVariables.h"
#include "search/MatchFilter.h"
#include "search/SearchCore.h"
#include "tests/search/StoreFixture.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

// Each case must either parse to its letter counts or be refused. Refused are zeros, a separator
// at either end, a doubled separator, ';', an inner blank, unbalanced parentheses, words and a
// total over the limit: 20+13 = 33 letters against 31.
TEST(EnumerationTest, ReadsTheUsualFormsAndRefusesOthers) {
  const struct {
    const char* text;
    // `breaks` lists the separators between the counts in order, one fewer than the counts:
    // "4,1-3" gives ",-".
    std::vector<int> letters;  // empty: refused
    const char* breaks;
  } cases[] = {
      {"5,2,4", {5, 2, 4}, ",,"},
      {"(5,2,4)", {5, 2, 4}, ",,"},
      {" (6,4) ", {6, 4}, ","},
      {"5-4", {5, 4}, "-"},
      {"3'1", {3, 1}, "'"},
      {"7", {7}, ""},
      {"4,1-3", {4, 1, 3}, ",-"},
      {"", {}, ""},
      {"()", {}, ""},
      {"5,", {}, ""},
      {",5", {}, ""},
      {"5,,4", {}, ""},
      {"5;4", {}, ""},
      {"5 4", {}, ""},
      {"0", {}, ""},
      {"3,0", {}, ""},
      {"five", {}, ""},
      {"(5,4", {}, ""},
      {"20,13", {}, ""},
      {"-3", {}, ""},
  };
  // A fresh Enumeration per case, so no letters from an earlier case can stand in the check of a
  // refused one.
  for (const auto& c : cases) {
    Enumeration enumeration;
    std::string error;
    EXPECT_EQ(ParseEnumeration(c.text, enumeration, error), !c.letters.empty()) << c.text;
    EXPECT_EQ(enumeration.letters, c.letters) << c.text;
    if (c.letters.empty()) {
      // `rfind(prefix, 0) == 0` is a starts-with test. A refusal's message must open with the
      // quoted text, whatever explanation follows.
      EXPECT_EQ(error.rfind(std::string("the enumeration '") + c.text + "'", 0), 0u) << error;
    } else {
      EXPECT_EQ(enumeration.breaks, c.breaks) << c.text;
    }
  }
  // Only the over-limit refusal is checked word for word. It names the limit of 31.
  Enumeration tooLong;
  std::string error;
  EXPECT_FALSE(ParseEnumeration("20,13", tooLong, error));
  EXPECT_EQ(error, "the enumeration '20,13' has more letters than any word (limit is 31)");
}

// Only a–z are letters here, with codes 0–25. Every other byte, accented letters and punctuation
// among them, is kNotALetter, so it can only be a separator or be skipped.
Alphabet LowerCaseLetters() {
  Alphabet alphabet;
  std::fill(std::begin(alphabet.letterCodes), std::end(alphabet.letterCodes), kNotALetter);
  for (int c = 'a'; c <= 'z'; ++c) alphabet.letterCodes[c] = static_cast<LetterCode>(c - 'a');
  alphabet.alphabetSize = alphabet.anagramBound = 26;
  return alphabet;
}

// A text fits only if each group has exactly its count of letters and each break is the listed
// kind. "go-cart" fails 2,3 because '-' is not ','. "st. louis" fits 2,5, so the full stop is
// passed over. Outer blanks are ignored, and the Windows-1252 closing quote 0x92 counts as an
// apostrophe.
TEST(EnumerationTest, FitsTheTextsOfPhrases) {
  const Alphabet alphabet = LowerCaseLetters();
  const struct {
    const char* enumeration;
    const char* text;
    bool fits;
  } cases[] = {
      {"5,2,4", "piece of cake", true},
      {"5,2,4", "piece-of-cake", false},
      {"5,6", "piece of cake", false},
      {"11", "piece of cake", false},
      {"4-5", "well-known", true},
      {"4,5", "well-known", false},
      {"3'1", "don't", true},
      {"3'1", "don\x92t", true},
      {"4", "don't", false},
      {"4,1,4", "rock 'n' roll", true},
      {"2,5", "st. louis", true},
      {"5", " louis ", true},
      {"2,3", "go-cart", false},
      {"3", "cat", true},
      {"3", "cats", false},
      {"3,3", "cat", false},
  };
  for (const auto& c : cases) {
    Enumeration enumeration;
    std::string error;
    // ASSERT, so a bad enumeration text ends the test instead of testing Fits on an empty
    // enumeration.
    ASSERT_TRUE(ParseEnumeration(c.enumeration, enumeration, error)) << error;
    EXPECT_EQ(enumeration.Fits(c.text, alphabet), c.fits) << c.enumeration << " " << c.text;
  }
}

// Where each digit stands, or why it cannot be a variable.
TEST(LetterVariablesTest, PlacesDigitsWhereTheirPlacesAreFixed) {
  // Each digit compiles to '.' and keeps a place counted from the start (+0 first) until the first
  // * or sub-pattern, and from the end after it (-1 last). An escaped digit such as \2 stays
  // literal but still takes a place. In "10", only the 1 is a variable.
  const Alphabet alphabet = LowerCaseLetters();
  const struct {
    const char* pattern;
    const char* compiled;  // null: refused
    const char* places;    // digit@place, + from the start, - from the end
  } cases[] = {
      {"1221", "....", "1@+0 2@+1 2@+2 1@+3"},
      {"c1t1", "c.t.", "1@+1 1@+3"},
      {"[ab]1\\2*1", "[ab].\\2*.", "1@+1 1@-1"},
      {"*1a2", "*.a.", "1@-3 2@-1"},
      {"1*2", ".*.", "1@+0 2@-1"},
      {"(ab)1", "(ab).", "1@-1"},
      {"10", ".0", "1@+0"},
      {"1;abc", ".;abc", "1@+0"},
      {"12*(;ab)3", "..*(;ab).", "1@+0 2@+1 3@-1"},
      {"1*2(;ab)", nullptr, ""},
      {"*1*", nullptr, ""},
      {"(1)", nullptr, ""},
      {"[a1]", nullptr, ""},
      {";ab1", nullptr, ""},
      {"ab;\\1", "ab;\\1", ""},
  };
  for (const auto& c : cases) {
    const LetterVariables found = FindLetterVariables(c.pattern, alphabet);
    // A refusal is a non-null `error`, and it must occur exactly for the cases without a compiled
    // form.
    EXPECT_EQ(found.error == nullptr, c.compiled != nullptr) << c.pattern;
    if (!c.compiled) continue;
    EXPECT_EQ(found.pattern, c.compiled);
    std::string places;
    // Renders the variables in order as "digit@sign place", the form of `places`.
    for (const LetterVariable& v : found.variables) {
      if (!places.empty()) places += ' ';
      places += std::to_string(v.digit) + "@" + (v.fromStart ? "+" : "-") + std::to_string(v.place);
    }
    EXPECT_EQ(places, c.places) << c.pattern;
  }
  EXPECT_STREQ(FindLetterVariables("(1)", alphabet).error,
               "Letter variables cannot stand in a sub-pattern ( ), a choice list [ ] or an anagram part (after ;)");
  EXPECT_STREQ(FindLetterVariables("*1*", alphabet).error,
               "A letter variable needs a fixed place: not with a * or a sub-pattern both before and after it");
}

// Four-letter words with repeated letters, phrases with each kind of break, an accented word and
// the one-letter "a". These let every filter both keep and drop something.
std::vector<std::string> FilterWords() {
  return {"abba",  "deed",          "noon", "cete",   "cate",          "aaaa",       "abca",
          "tee",   "eel",           "élan", "seesaw", "piece of cake", "dirty room", "well-known",
          "don't", "rock 'n' roll", "cat",  "eerie",  "greenhouse",    "a"};
}

// `with` asks for each letter as many times as it is listed, and `without` rejects any listed
// letter. Both are UTF-8 and are converted in OptionsOf.
struct FilterCase {
  const char* pattern;
  const char* enumeration;  // "": none
  const char* with;
  const char* without;
  bool variables;
  std::vector<std::string> expected;  // sorted
};

// "1221" without variables keeps every four-letter entry, "don't" among them since its apostrophe
// is no letter; the variables do all the narrowing. "ÉB" rejects "cate" and "abba", so excluded
// letters ignore case and accents; likewise "e" keeps "élan". "noon" is the only result of the
// last case because "don't" fails the enumeration 4.
std::vector<FilterCase> FilterCases() {
  return {
      {"1221", "", "", "", true, {"abba", "deed", "noon"}},
      {"1221", "", "", "", false, {"aaaa", "abba", "abca", "cate", "cete", "deed", "don't", "noon", "élan"}},
      {"c1t1", "", "", "", true, {"cete"}},
      {"1111", "", "", "", true, {"aaaa"}},
      {"1*1", "", "", "", true, {"aaaa", "abba", "abca", "deed", "eerie", "noon"}},
      {"*", "5,2,4", "", "", false, {"piece of cake"}},
      {"*", "(5,4)", "", "", false, {"dirty room"}},
      {"*", "4-5", "", "", false, {"well-known"}},
      {"*", "3'1", "", "", false, {"don't"}},
      {"*", "4,1,4", "", "", false, {"rock 'n' roll"}},
      {"*", "3", "", "", false, {"cat", "eel", "tee"}},
      {"p*e", "5,2,4", "", "", false, {"piece of cake"}},
      {"d*", "5,4", "", "", false, {"dirty room"}},
      {"*", "9", "", "", false, {}},
      {"*", "", "ee", "", false, {"cete", "deed", "eel", "eerie", "greenhouse", "piece of cake", "seesaw", "tee"}},
      {"*", "", "eee", "", false, {"eerie", "greenhouse", "piece of cake"}},
      {"....", "", "e", "", false, {"cate", "cete", "deed", "élan"}},
      {"....", "", "", "e", false, {"aaaa", "abba", "abca", "don't", "noon"}},
      {"....", "", "", "ÉB", false, {"aaaa", "don't", "noon"}},
      {"....", "", "", "z", false, {"aaaa", "abba", "abca", "cate", "cete", "deed", "don't", "noon", "élan"}},
      {"....", "", "z", "", false, {}},
      {"1221", "", "a", "", true, {"abba"}},
      {"*", "4", "o", "e", false, {"noon"}},
  };
}

// A failure names its case, not the case's bytes.
void PrintTo(const FilterCase& c, std::ostream* out) {
  *out << c.pattern << " -e '" << c.enumeration << "' --with '" << c.with << "' --without '" << c.without << "'"
       << (c.variables ? " --variables" : "");
}

class MatchFilterSearchTest : public ::testing::TestWithParam<FilterCase> {
 protected:
  // The store is written once and shared by every parameter, and it lives from suite setup to
  // teardown.
  static void SetUpTestSuite() {
    store_ = new std::shared_ptr<const WordStore>(StoreOf(WriteTestDictionary(FilterWords())));
  }
  static void TearDownTestSuite() { delete store_; }
  static std::shared_ptr<const WordStore>* store_;

  // The filtered search of the store lists `expected` (sorted, UTF-8), and
  // the search of the file the same words in the same order.
  static void ExpectFromStoreAndFile(const std::string& pattern, const MatchFilterOptions& options, int threads,
                                     const std::vector<std::string>& expected);
};

std::shared_ptr<const WordStore>* MatchFilterSearchTest::store_ = nullptr;

// An empty enumeration text leaves the default, no enumeration. EXPECT rather than ASSERT, because
// gtest's ASSERT macros need a function returning void.
MatchFilterOptions OptionsOf(const FilterCase& c) {
  MatchFilterOptions options;
  std::string error;
  if (*c.enumeration) {
    EXPECT_TRUE(ParseEnumeration(c.enumeration, options.enumeration, error)) << error;
  }
  options.withLetters = Utf8ToWindows1252Lossy(c.with);
  options.withoutLetters = Utf8ToWindows1252Lossy(c.without);
  options.letterVariables = c.variables;
  return options;
}

// Takes a copy, converts it to UTF-8 and sorts it bytewise, so the comparison ignores the order of
// the store search. The `expected` lists are sorted the same way.
std::vector<std::string> Utf8(std::vector<std::string> texts) {
  for (std::string& text : texts) text = Windows1252ToUtf8(text);
  std::sort(texts.begin(), texts.end());
  return texts;
}

void MatchFilterSearchTest::ExpectFromStoreAndFile(const std::string& pattern, const MatchFilterOptions& options,
                                                   int threads, const std::vector<std::string>& expected) {
  SearchRequest request;
  request.store = *store_;
  request.pattern = pattern;
  request.filter = options;
  SearchCore core(request);
  // An ASSERT here returns only from this helper, so the caller still goes on to its next thread
  // count.
  ASSERT_TRUE(core.Compiled()) << core.ErrorText();
  RecordingSink sink;
  EXPECT_TRUE(core.Run(sink, threads));
  EXPECT_EQ(Utf8(sink.Texts(**store_)), expected) << pattern << " on " << threads;

  const FileSearch file(**store_);
  // The file's request carries only the pattern. The filter is copied in so that both searches
  // apply the same tests.
  SearchRequest reading = file.Request(request.pattern);
  reading.filter = request.filter;
  SearchCore fromFile(reading);
  RecordingSink read;
  EXPECT_TRUE(fromFile.Run(read, threads));
  // Ids, not texts, and in order: reading the file must yield exactly the store's matches in the
  // store's order.
  EXPECT_EQ(read.ids, sink.ids) << pattern << " on " << threads;
}

// The same answers from the store and from the file, on one thread or three.
TEST_P(MatchFilterSearchTest, KeepsTheMatchesThatPass) {
  ASSERT_TRUE(*store_);
  const FilterCase& c = GetParam();
  for (int threads : {1, 3}) {
    ExpectFromStoreAndFile(Utf8ToWindows1252Lossy(c.pattern), OptionsOf(c), threads, c.expected);
  }
}

// One test instance for each entry of FilterCases.
INSTANTIATE_TEST_SUITE_P(Cases, MatchFilterSearchTest, ::testing::ValuesIn(FilterCases()));

// A test of the text from outside (the window's meaning) sees each match's
// display text, alone or beside the other tests, in the store and the file.
TEST_F(MatchFilterSearchTest, AnOutsideTestOfTheTextKeepsWhatItAccepts) {
  ASSERT_TRUE(*store_);
  // A blank is the only test of the text itself. Together with "y" only "dirty room" remains, and
  // "p*" leaves only "piece of cake".
  const auto hasBlank = [](std::string_view text) { return text.find(' ') != std::string_view::npos; };
  const struct {
    const char* pattern;
    const char* with;
    std::vector<std::string> expected;
  } cases[] = {
      {"*", "", {"dirty room", "piece of cake", "rock 'n' roll"}},
      {"*", "y", {"dirty room"}},
      {"p*", "", {"piece of cake"}},
  };
  for (const auto& c : cases) {
    for (int threads : {1, 3}) {
      MatchFilterOptions options;
      options.withLetters = c.with;
      options.textTest = hasBlank;
      ExpectFromStoreAndFile(c.pattern, options, threads, c.expected);
    }
  }
}

// A refused pattern reports the fixed-place message, yet Run still returns true and the sink stays
// empty.
TEST(MatchFilterSearchErrorTest, DigitsWithoutAFixedPlaceAreRefused) {
  const std::shared_ptr<const WordStore> store = StoreOf(WriteTestDictionary({"abba", "cat"}));
  ASSERT_TRUE(store);
  SearchRequest request;
  request.store = store;
  request.pattern = "*1*";
  request.filter.letterVariables = true;
  SearchCore core(request);
  EXPECT_FALSE(core.Compiled());
  EXPECT_STREQ(core.ErrorText(),
               "A letter variable needs a fixed place: not with a * or a sub-pattern both before and after it");
  RecordingSink sink;
  EXPECT_TRUE(core.Run(sink, 2));
  EXPECT_TRUE(sink.ids.empty());
}

// Over many pieces of one length, on several threads, from the store and
// from the file: the words a plain test of each text keeps, in the order of
// the file.
TEST(MatchFilterOrderTest, ManyPiecesKeepTheReadersOrder) {
  std::vector<std::string> words;
  const char letters[] = "acdort";
  // 46656 is 6^6: every six-letter word over "acdort". The word's letters are i's base-6 digits,
  // lowest first; i = 7 gives 'c', 'c', then four 'a's: "ccaaaa".
  for (int i = 0; i < 46656; ++i) {
    std::string word;
    for (int k = 0, n = i; k < 6; ++k, n /= 6) word += letters[n % 6];
    words.push_back(word);
  }
  const std::shared_ptr<const WordStore> store = StoreOf(WriteTestDictionary(words));
  ASSERT_TRUE(store);
  // No o anywhere, two t's at least; with the variables, also 1 and 2
  // different letters at places 0, 5 and 2, 3.
  const auto holds = [](const std::string& w) {
    return w.find('o') == std::string::npos && std::count(w.begin(), w.end(), 't') >= 2;
  };
  // Variable 1 at places 0 and 5 and variable 2 at places 2 and 3 must be different letters. On
  // six-letter words each * spans exactly one letter, so all three patterns select alike.
  const auto keeps = [&](const std::string& w) { return holds(w) && w[0] == w[5] && w[2] == w[3] && w[0] != w[2]; };
  const struct {
    const char* pattern;
    bool variables;
  } cases[] = {{"1.22.1", true}, {"1*22.1", true}, {"1.22*1", true}, {"*", false}};
  for (const auto& c : cases) {
    std::vector<std::string> expected;
    // Expected words come in file order, not sorted, because the search must keep the reader's
    // order across pieces and threads.
    for (const std::string& w : DecodedMatches(store->Source(), "*")) {
      if (c.variables ? keeps(w) : holds(w)) expected.push_back(w);
    }
    // Guards against a pass over an empty expectation.
    ASSERT_FALSE(expected.empty());
    for (int threads : {1, 4}) {
      SearchRequest request;
      request.store = store;
      request.pattern = c.pattern;
      request.filter.letterVariables = c.variables;
      request.filter.withoutLetters = "o";
      request.filter.withLetters = "tt";
      SearchCore core(request);
      ASSERT_TRUE(core.Compiled()) << core.ErrorText();
      RecordingSink sink;
      EXPECT_TRUE(core.Run(sink, threads));
      EXPECT_EQ(sink.Texts(*store), expected) << c.pattern << " on " << threads;

      const FileSearch file(*store);
      SearchRequest reading = file.Request(c.pattern);
      reading.filter = request.filter;
      SearchCore fromFile(reading);
      RecordingSink read;
      EXPECT_TRUE(fromFile.Run(read, threads));
      EXPECT_EQ(read.ids, sink.ids) << c.pattern << " on " << threads;
    }
  }
}

}  // namespace
}  // namespace lom::test
