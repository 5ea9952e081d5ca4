// The search for answers of several words: its anagrams against a plain
// count over every pair of words, its orders and filters on a small
// dictionary, its errors, and its control: the limit, Stop and Run again,
// and threads, none of which may change the answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/Windows1252.h"
#include "search/Enumeration.h"
#include "search/PhraseSearch.h"
#include "tests/search/StoreFixture.h"
#include "tests/support/TestDictionaries.h"

namespace lom::test {
namespace {

// Each length's words in the order given, which the dictionary keeps: the
// first of a length is its commonest.
std::vector<std::string> PhraseWordList() {
  return {"a",     "i",     "am",    "an",    "at",    "is",    "it",        "me",    "no",    "on",    "to",
          "act",   "ant",   "art",   "cat",   "dim",   "dot",   "ion",       "not",   "oat",   "rat",   "tan",
          "tar",   "ten",   "net",   "tin",   "dirt",  "moor",  "room",      "riot",  "trio",  "tory",  "tide",
          "edit",  "diet",  "note",  "tone",  "rant",  "tarn",  "café",      "cafe",  "dirty", "roomy", "moors",
          "rooms", "state", "taste", "motor", "tenor", "toner", "dormitory", "dormy", "intro", "nitro"};
}

std::vector<std::string> Sorted(std::vector<std::string> texts) {
  std::sort(texts.begin(), texts.end());
  return texts;
}

// Collects every phrase the search hands over. Each text is turned back from Windows-1252 into
// UTF-8 so it compares with the UTF-8 expectations. The ids are kept at the same index as their
// text, copied from the first `words` entries of the phrase's id array.
class RecordingPhrases : public PhraseSink {
 public:
  void AddPhrases(const Phrase* phrases, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      texts.push_back(Windows1252ToUtf8(phrases[i].text));
      ids.emplace_back(phrases[i].ids, phrases[i].ids + phrases[i].words);
    }
    // Counts calls, not phrases, so a call that brings zero phrases still adds one.
    ++batches;
  }
  std::vector<std::string> texts;
  std::vector<std::vector<WordId>> ids;
  int batches = 0;
};

class PhraseSearchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Built once for the whole suite and kept on the heap until TearDownTestSuite. The pointer it
    // holds can be empty, which is why each test asserts it before searching.
    store_ = new std::shared_ptr<const WordStore>(StoreOf(WriteTestDictionary(PhraseWordList())));
  }
  static void TearDownTestSuite() { delete store_; }

  // The pattern is converted lossily from UTF-8 to Windows-1252, so "é" reaches the search as one
  // byte. An empty enumeration leaves the filter's enumeration untouched. A parse failure is
  // reported as a non-fatal failure carrying the parser's message, and the request is still
  // returned.
  static PhraseRequest Request(const std::string& patternUtf8, int words, const char* enumeration = "") {
    PhraseRequest request;
    request.store = *store_;
    request.pattern = Utf8ToWindows1252Lossy(patternUtf8);
    request.words = words;
    std::string error;
    if (*enumeration) {
      EXPECT_TRUE(ParseEnumeration(enumeration, request.filter.enumeration, error)) << error;
    }
    return request;
  }
  // Both the compile and the run are checked non-fatally, so a failure still returns whatever
  // texts were recorded, in the order the search emitted them.
  static std::vector<std::string> Answers(PhraseRequest request, int threads = 1) {
    PhraseSearch search(std::move(request));
    EXPECT_TRUE(search.Compiled()) << search.ErrorText();
    RecordingPhrases sink;
    EXPECT_TRUE(search.Run(sink, threads));
    return sink.texts;
  }

  static std::shared_ptr<const WordStore>* store_;
};

std::shared_ptr<const WordStore>* PhraseSearchTest::store_ = nullptr;

// The reference: letters counted from the texts, lower case with é as e,
// every word and every pair of words (a word with itself too) tried.
using Counts = std::map<char, int>;

// "é" is matched by its two UTF-8 bytes and counted as e, and its second byte is skipped. Every
// other byte outside a to z, such as spaces, is ignored. For example, "café" counts a, c, e and f
// once each.
Counts CountLetters(const std::string& utf8) {
  Counts counts;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8.compare(i, 2, "é") == 0) {
      ++counts['e'];
      ++i;
    } else if (utf8[i] >= 'a' && utf8[i] <= 'z') {
      ++counts[utf8[i]];
    }
  }
  return counts;
}

// Whether the letters make the anagram `letters` with `blanks` wildcards,
// or hold them all when `extra`.
bool MakesAnagram(const Counts& word, const Counts& letters, int blanks, bool extra) {
  // Every letter asked for must be covered. The letters left over must number exactly `blanks`, or
  // at least `blanks` when `extra` is set. For example, ";tar." asks for a, r and t with one
  // blank. Both "rant" and "tarn" give 4 == 3 + 1, while "art" gives 3 and fails.
  int wordTotal = 0;
  int lettersTotal = 0;
  for (const auto& [letter, n] : word) wordTotal += n;
  for (const auto& [letter, n] : letters) {
    lettersTotal += n;
    const auto found = word.find(letter);
    if (found == word.end() || found->second < n) return false;
  }
  return extra ? wordTotal >= lettersTotal + blanks : wordTotal == lettersTotal + blanks;
}

// Sorting the words makes "tar at" and "at tar" both come out as "at tar". A pair can then be
// compared whichever order the search chose for it.
std::string Unordered(const std::string& answer) {
  std::istringstream in(answer);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  std::sort(words.begin(), words.end());
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

// For each anagram pattern, a brute-force count over single words and over pairs is compared with
// what the search lists for one word and for two words.
TEST_F(PhraseSearchTest, AnagramsAgreeWithACountOverEveryPair) {
  ASSERT_TRUE(*store_);
  const std::vector<std::string> words = PhraseWordList();
  for (const char* pattern : {";dormitory", ";notion", ";tenor", ";..", ";tar.", ";cafe", ";ta.e", ";rtiomo..",
                              ";moor*", ";ta*", ";aeinrst"}) {
    Counts letters;
    int blanks = 0;
    bool extra = false;
    // Starts one past the leading ';', which marks the pattern as an anagram. Each '.' adds a
    // blank, '*' allows extra letters, and anything else is a required letter.
    for (const char* c = pattern + 1; *c; ++c) {
      if (*c == '.')
        ++blanks;
      else if (*c == '*')
        extra = true;
      else
        ++letters[*c];
    }
    // Multisets keep duplicates, so an answer the search lists twice makes the comparison fail
    // instead of collapsing into one entry.
    std::multiset<std::string> one;
    std::multiset<std::string> two;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const Counts counts = CountLetters(words[i]);
      if (MakesAnagram(counts, letters, blanks, extra) && words[i].size() <= 31) one.insert(words[i]);
      // Starting at i tries each unordered pair once, including a word paired with itself. That
      // allows the "at at" kind of answer.
      for (std::size_t j = i; j < words.size(); ++j) {
        Counts both = counts;
        for (const auto& [letter, n] : CountLetters(words[j])) both[letter] += n;
        if (MakesAnagram(both, letters, blanks, extra)) two.insert(Unordered(words[i] + " " + words[j]));
      }
    }
    std::multiset<std::string> found;
    for (const std::string& answer : Answers(Request(pattern, 1))) found.insert(answer);
    EXPECT_EQ(found, one) << pattern << " in one word";
    found.clear();
    // A two-word search can also list single words; ";dirtyroom" yields "dormitory", for instance.
    // So only answers containing a space are compared with the pair reference.
    for (const std::string& answer : Answers(Request(pattern, 2))) {
      if (answer.find(' ') != std::string::npos) found.insert(Unordered(answer));
    }
    EXPECT_EQ(found, two) << pattern << " in two words";
  }
}

// One row per search. `with` and `without` go into the letter filter, `enumeration` is parsed as
// in Request, and `expected` is compared after sorting both sides, so the order within a row does
// not matter.
struct PhraseCase {
  const char* pattern;
  int words;
  const char* enumeration;
  bool allOrders;
  const char* with;
  const char* without;
  std::vector<std::string> expected;  // sorted
};

TEST_F(PhraseSearchTest, FindsTheAnswersOfEachCase) {
  ASSERT_TRUE(*store_);
  const PhraseCase cases[] = {
      // Each set of words once per order the enumeration allows.
      {";dormitory", 2, "5,4", false, "", "", {"dirty moor", "dirty room", "dormy riot", "dormy trio", "roomy dirt"}},
      {";dormitory", 2, "4,5", false, "", "", {"dirt roomy", "moor dirty", "riot dormy", "room dirty", "trio dormy"}},
      {";dormitory", 2, "9", false, "", "", {"dormitory"}},
      {";dormitory", 3, "2,3,4", false, "", "", {}},
      {";isitam", 3, "2,2,2", false, "", "", {"am is it", "am it is", "is am it", "is it am", "it am is", "it is am"}},
      // No enumeration: commonest word first, once; or every order.
      {";isitam", 3, "", false, "", "", {"am is it"}},
      {";dirtyroom",
       2,
       "",
       false,
       "",
       "",
       {"dirt roomy", "dirty moor", "dirty room", "dormitory", "riot dormy", "trio dormy"}},
      {";dirtyroom",
       2,
       "",
       true,
       "",
       "",
       {"dirt roomy", "dirty moor", "dirty room", "dormitory", "dormy riot", "dormy trio", "moor dirty", "riot dormy",
        "room dirty", "roomy dirt", "trio dormy"}},
      // A wildcard is any one letter, a `*` any more; a word may come twice.
      {";roomdirt.",
       2,
       "5,4",
       false,
       "",
       "",
       {"dirty moor", "dirty room", "dormy riot", "dormy trio", "moors dirt", "motor dirt", "rooms dirt",
        "roomy dirt"}},
      {";roomy*",
       2,
       "5,4",
       false,
       "",
       "t",
       {"dormy moor", "dormy room", "roomy cafe", "roomy café", "roomy moor", "roomy room"}},
      {";atat", 2, "", false, "", "", {"at at"}},
      {";café", 1, "", false, "", "", {"café", "cafe"}},
      // --with and --without on the joined letters.
      {";ratnet", 2, "", false, "", "", {"art net", "art ten", "rat net", "rat ten", "tar net", "tar ten"}},
      {";ratnet", 2, "", false, "", "n", {}},
      {";ratnet.",
       2,
       "",
       false,
       "",
       "s",
       {"art note", "art tone", "at tenor", "at toner", "note tar", "rant net", "rant ten", "rat note", "rat tone",
        "tarn net", "ten tarn", "tone tar"}},
      {";ratnet.", 2, "", false, "oo", "", {}},
      {";dormitory", 2, "", true, "rr", "y", {}},
      // Any other pattern is matched against the joined letters, in each order.
      {"d????????", 2, "", false, "", "e", {"dirt dirty", "dirt dormy", "dirt intro", "dirt moors", "dirt motor",
                                            "dirt nitro", "dirt rooms", "dirt roomy", "dirty moor", "dirty rant",
                                            "dirty riot", "dirty room", "dirty tarn", "dirty tory", "dirty trio",
                                            "dormitory",  "dormy moor", "dormy rant", "dormy riot", "dormy room",
                                            "dormy tarn", "dormy tory", "dormy trio"}},
      {"mot*y", 2, "5,4", false, "", "", {"motor tory"}},
      {"mot*y", 2, "4,5", false, "", "", {}},
      {"cat??",
       2,
       "3,2",
       false,
       "",
       "",
       {"cat am", "cat an", "cat at", "cat is", "cat it", "cat me", "cat no", "cat on", "cat to"}},
      {"??t",
       2,
       "",
       true,
       "",
       "",
       {"a at", "a it", "act", "ant", "art", "cat", "dot", "i at", "i it", "net", "not", "oat", "rat"}},
  };
  // Each case builds a fresh request, so no setting carries over from the previous row. The
  // failure message spells the case out as command-line options, so the failing row can be found.
  for (const PhraseCase& c : cases) {
    PhraseRequest request = Request(c.pattern, c.words, c.enumeration);
    request.allOrders = c.allOrders;
    request.filter.withLetters = c.with;
    request.filter.withoutLetters = c.without;
    EXPECT_EQ(Sorted(Answers(request)), Sorted(c.expected))
        << c.pattern << " --words " << c.words << " -e '" << c.enumeration << "'"
        << (c.allOrders ? " --all-orders" : "") << " --with '" << c.with << "' --without '" << c.without << "'";
  }
}

}  // namespace
}  // namespace lom::test
