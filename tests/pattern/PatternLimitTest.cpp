// Patterns at the limits of the pattern code: the 32000-byte code buffer, the
// nesting depth, the element count of an anagram part and the run positions.
// Each pattern just inside a limit compiles and answers correctly, each one
// just outside is refused with its text. The limits PatternErrorTest already
// pins on either side are not repeated here.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pattern/MatchEngine.h"
#include "pattern/PatternErrors.h"
#include "tests/pattern/PatternTestSupport.h"
#include "tests/pattern/ReferenceMatcher.h"

namespace lom::test {
namespace {

// `count` letters taken from the first `letters` of the alphabet over and
// over, so that long runs and lists are not one letter repeated.
std::string Cycle(int count, int letters = 26) {
  std::string out;
  for (int i = 0; i < count; ++i) out += static_cast<char>('a' + i % letters);
  return out;
}

// The bytes of the compiled code, its OP_STOP included. Data bytes stay below
// the opcodes, so the first OP_STOP is the end.
int CodeBytes(const MatchEngine& engine) {
  const PatternByte* code = engine.PatternCode();
  int n = 0;
  while (n < MatchEngine::kCodeSize && code[n] != OP_STOP) ++n;
  return n + 1;
}

struct LimitCase {
  const char* name;
  std::string pattern;
  const char* error = nullptr;   // null: compiles
  int codeBytes = 0;             // the compiled code's size; 0: not checked
  bool searchesNothing = false;  // no word length can match: nothing is read
  std::vector<std::string> matches = {};
  std::vector<std::string> misses = {};
  bool asWritten = false;  // compiled without folding it first
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

class PatternLimitTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(PatternLimitTest, CompilesOrIsRefusedAndNeverAnswersWrongly) {
  const LimitCase& c = GetParam();
  const Alphabet alphabet = LowerCaseAlphabet();
  MatchEngine engine;
  if (c.asWritten) {
    engine.CompileAsWritten(c.pattern, alphabet);
  } else {
    engine.Compile(c.pattern, alphabet);
  }
  if (c.error) {
    EXPECT_FALSE(engine.IsCompiled());
    EXPECT_STREQ(engine.ErrorText(), c.error);
    return;
  }
  ASSERT_TRUE(engine.IsCompiled()) << engine.ErrorText();
  if (c.codeBytes != 0) {
    EXPECT_EQ(CodeBytes(engine), c.codeBytes);
  }
  EXPECT_EQ(engine.LowestLength() > engine.HighestLength(), c.searchesNothing)
      << "lengths " << engine.LowestLength() << ".." << engine.HighestLength();
  for (const std::string& word : c.matches) {
    EXPECT_TRUE(EngineMatches(engine, word, alphabet)) << word;
  }
  for (const std::string& word : c.misses) {
    EXPECT_FALSE(EngineMatches(engine, word, alphabet)) << word;
  }
}

// Thirty-one letters, the longest word a dictionary holds.
const std::string kLongWord = Cycle(31);

// The code buffer. As written, each "()" writes GROUP 0 END (3 bytes) and adds no length;
// each "(a)" writes GROUP 1, RUN 1 0 a, END, END (8 bytes). A choice list in a
// run writes its entry, its count and its letters after the run's MIXED_RUN R;
// in an anagram part, CHOICE k and its letters. Around them the whole pattern
// writes its header (2 bytes), its ENDs and the final STOP.
INSTANTIATE_TEST_SUITE_P(
    CodeBuffer, PatternLimitTest,
    ::testing::Values(
        // 2 + 3 * 10662 + (4 + 5) + END END STOP = 32000, and it still searches.
        LimitCase{"EmptySubPatternsFillTheBuffer",
                  Repeat("()", 10662) + "[aeiou]",
                  nullptr,
                  32000,
                  false,
                  {"e", "u"},
                  {"b", "z"},
                  true},
        LimitCase{"EmptySubPatternsAndOneMoreListedLetter",
                  Repeat("()", 10662) + "[aeiouy]",
                  errors::kPatternTooLong,
                  0,
                  false,
                  {},
                  {},
                  true},
        // Folded, they take no code at all: GROUP 1, MIXED_RUN 1, the list
        // entry, its count and letters, END, END, STOP.
        LimitCase{
            "EmptySubPatternsFoldAway", Repeat("()", 20000) + "[aeiouy]", nullptr, 15, false, {"e", "y"}, {"b", "z"}},
        // Each "([...])" of 239 letters writes GROUP 1, MIXED_RUN 1, the
        // entry, the count, the letters, END, END: 247 bytes.
        // 2 + 247 * 129 + (4 + 128) + 3 = 32000.
        LimitCase{"SubPatternsFillTheBuffer", Repeat("([" + Cycle(239) + "])", 129) + "[" + Cycle(128) + "]", nullptr,
                  32000, true},
        LimitCase{"SubPatternsAndOneMoreListedLetter", Repeat("([" + Cycle(239) + "])", 129) + "[" + Cycle(129) + "]",
                  errors::kPatternTooLong},
        // STAR_GROUP 0, LAST_STAR 0, END, END, ANAGRAM 133 (10 bytes with the
        // closing END and STOP), 132 lists of 2 + 239 bytes and one of 2 + 176:
        // 32000. No list holds z.
        LimitCase{"AnagramChoiceListsFillTheBuffer",
                  "*;" + Repeat("[" + Cycle(239, 25) + "]", 132) + "[" + Cycle(176, 25) + "]",
                  nullptr,
                  32000,
                  false,
                  {"yes", "abc"},
                  {"z", "zz"}},
        LimitCase{"AnagramChoiceListsAndOneMoreListedLetter",
                  "*;" + Repeat("[" + Cycle(239, 25) + "]", 132) + "[" + Cycle(177, 25) + "]", errors::kPatternTooLong},
        // Wildcards write nothing: the code is the header, an empty run, two
        // ENDs and STOP. But their number is a length the code holds.
        LimitCase{"Wildcards239", std::string(239, '.'), nullptr, 7, true},
        LimitCase{"HundredThousandWildcards", std::string(100000, '.'), errors::kTooManyLetters},
        // Lists past the positions one mixed run can hold go on in another:
        // GROUP 60, MIXED_RUN 48 and 48 entries of 4 bytes, MIXED_RUN 12 and
        // 12 entries, END, END, STOP.
        LimitCase{"ListsPastOneMixedRun", Repeat("[ab]", 60), nullptr, 2 + 2 + 48 * 4 + 2 + 12 * 4 + 3, true}),
    [](const ::testing::TestParamInfo<LimitCase>& testCase) { return std::string(testCase.param.name); });

// Nesting: 100 levels below the whole pattern. Each sub-pattern, and the rest
// of an ordered part after each `*` (parsed and matched one level deeper),
// adds one; stars side by side count once.
INSTANTIATE_TEST_SUITE_P(
    Nesting, PatternLimitTest,
    ::testing::Values(
        LimitCase{"DeepestSubPatterns", Repeat("(", 100) + "a" + Repeat(")", 100), nullptr, 0, false, {"a"}, {"b"}},
        LimitCase{"DeepestStars", Repeat("*a", 50) + Repeat("*b", 50), nullptr, 0, true},
        LimitCase{"StarsOneLevelMore", "*" + Repeat("*a", 50) + Repeat("*b", 50), nullptr, 0, true},
        LimitCase{"StarsOneLevelMoreApart", "*c" + Repeat("*a", 50) + Repeat("*b", 50), errors::kNestedTooDeeply},
        LimitCase{
            "AThousandStarsInARow", Repeat("*", 1000) + "a", nullptr, 0, false, {"a", "ba", "cba"}, {"b", "ab", "abc"}},
        LimitCase{"DeepestAnagramSubPatterns",
                  Repeat(";(", 100) + "a" + Repeat(")", 100),
                  nullptr,
                  0,
                  false,
                  {"a"},
                  {"b", "ab"}},
        LimitCase{"AnagramSubPatternsOneLevelMore", Repeat(";(", 101) + "a" + Repeat(")", 101),
                  errors::kNestedTooDeeply},
        // Two stars take a level each; each "(;(" a sub-pattern and one in its anagram part.
        LimitCase{"DeepestMixed",
                  "*a*" + Repeat("(;(", 49) + "a" + Repeat("))", 49),
                  nullptr,
                  0,
                  false,
                  {"aa", "aba", "bacca"},
                  {"a", "ab", "baab"}},
        LimitCase{"MixedOneLevelMore", "*a*a*" + Repeat("(;(", 49) + "a" + Repeat("))", 49), errors::kNestedTooDeeply}),
    [](const ::testing::TestParamInfo<LimitCase>& testCase) { return std::string(testCase.param.name); });

// The element count of an anagram part, kept in a data byte: letters,
// wildcards, choice lists and the fixed lengths of sub-patterns all count.
INSTANTIATE_TEST_SUITE_P(
    AnagramElements, PatternLimitTest,
    ::testing::Values(
        LimitCase{"Wildcards239", "*;" + std::string(239, '.'), nullptr, 0, false, {"a", "zyx", kLongWord}},
        LimitCase{"Wildcards240", "*;" + std::string(240, '.'), errors::kTooManyElements},
        LimitCase{"ChoiceLists239", "*;" + Repeat("[ab]", 239), nullptr, 0, false, {"a", "ab", "bba"}, {"c", "ca"}},
        LimitCase{"NegatedChoiceLists239", "*;" + Repeat("[^a]", 239), nullptr, 0, false, {"b", "bcd"}, {"a", "ba"}},
        // 3 + 100 + 100 + 36: words that hold the block "abc".
        LimitCase{"EveryKind239",
                  "*;(abc)" + Repeat("[ab]", 100) + std::string(100, '.') + Repeat("\\a", 36),
                  nullptr,
                  0,
                  false,
                  {"abc", "xxabcyy"},
                  {"ab", "acb"}},
        LimitCase{"EveryKind240", "*;(abc)" + Repeat("[ab]", 100) + std::string(101, '.') + Repeat("\\a", 36),
                  errors::kTooManyElements}),
    [](const ::testing::TestParamInfo<LimitCase>& testCase) { return std::string(testCase.param.name); });

// Letters stand at run positions 0 to 239, and a pattern needs at most 239
// letters: its length, like every length the code holds, is a data byte.
INSTANTIATE_TEST_SUITE_P(
    Runs, PatternLimitTest,
    ::testing::Values(LimitCase{"RunOf239Letters", Cycle(239), nullptr, 0, true},
                      LimitCase{"RunOf240Letters", Cycle(240), errors::kTooManyLetters},
                      LimitCase{"ChoiceListAnd238Letters", "[ab]" + Cycle(238), nullptr, 0, true},
                      LimitCase{"ChoiceListAnd239Letters", "[ab]" + Cycle(239), errors::kTooManyLetters},
                      LimitCase{"ChoiceListAnd240Letters", "[ab]" + Cycle(240), errors::kTooManyCharacters},
                      // The same run inside an anagram part beside a `*`: the pattern is
                      // searched, and its sub-pattern of 239 letters fits no word, so it must
                      // be given up before any block of the word is considered for it (the
                      // sanitized run catches a block mask built wider than 64 bits).
                      LimitCase{"LongRunInASearchedAnagramPart",
                                "*;([ab]" + Cycle(238) + ")",
                                nullptr,
                                0,
                                false,
                                {},
                                {"ab", "abc", kLongWord}}),
    [](const ::testing::TestParamInfo<LimitCase>& testCase) { return std::string(testCase.param.name); });

// Large anagram parts whose answers are not plain at a glance, against the
// reference matcher. The words stay short: the reference tries every way to
// share a word among the elements.
TEST(PatternLimitReferenceTest, LargeAnagramPartsAnswerAsTheReference) {
  const Alphabet alphabet = LowerCaseAlphabet();
  ReferenceAlphabet reference;
  for (int c = 0; c < 256; ++c) reference.letterCode[c] = alphabet.letterCodes[c];
  reference.alphabetSize = alphabet.alphabetSize;

  // Cycle(200) holds a to r eight times and s to z seven times.
  const std::vector<std::string> patterns = {
      "*;" + Cycle(200),
      "*;(ab)" + Cycle(200),
      "*;" + Cycle(100) + Repeat("[^a]", 100) + Repeat("[xyz]", 39),
  };
  const std::vector<std::string> words = {"cab",  "zzz",      "jazz", "aaaaaaaa", "aaaaaaaaa",
                                          "xaby", "zzzzzzzz", "ba",   "quiz"};
  for (const std::string& pattern : patterns) {
    MatchEngine engine;
    engine.Compile(pattern, alphabet);
    ASSERT_TRUE(engine.IsCompiled()) << engine.ErrorText();
    for (const std::string& word : words) {
      const std::vector<LetterCode> codeWord = ToCodeWord(word, alphabet);
      const ReferenceResult expected =
          ReferenceMatch(pattern, reference, std::vector<unsigned char>(codeWord.begin(), codeWord.end()));
      ASSERT_NE(expected, ReferenceResult::Unsupported) << pattern.substr(0, 12);
      EXPECT_EQ(EngineMatchesCodeWord(engine, codeWord), expected == ReferenceResult::Match)
          << word << " against " << pattern.substr(0, 12) << "...";
    }
  }
}

}  // namespace
}  // namespace lom::test
