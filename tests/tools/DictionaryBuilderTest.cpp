// Tests of lom-mkdict: the file it encodes, the code it chooses, the words it
// keeps and skips, and the program's command line. Every dictionary written
// here is read back through the real reader (LoadDictionary, WordReader),
// since being readable by it is the point of the builder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/DecodingTree.h"
#include "dictionary/Dictionary.h"
#include "dictionary/Windows1252.h"
#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"
#include "tests/support/TestDictionaries.h"
#include "tools/mkdict/DictionaryAlphabet.h"
#include "tools/mkdict/DictionaryBuilder.h"
#include "tools/mkdict/HuffmanCode.h"
#include "tools/mkdict/PackedWords.h"
#include "tools/mkdict/QdxWriter.h"
#include "tools/mkdict/SymbolTable.h"

namespace lom::test {
namespace {

std::string Latin(const std::string& utf8) { return Utf8ToWindows1252Lossy(utf8); }

std::vector<std::string> ToUtf8(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (const std::string& w : words) out.push_back(Windows1252ToUtf8(w));
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

bool FileExists(const std::string& path) { return std::ifstream(path).good(); }

// The worked example: end mark 0, a = 10, b = 11, and "ab" alone in slot 2.
QdxContents WorkedExample() {
  QdxContents c;
  c.description = "ab";
  c.slotCount = 3;
  c.alphabetSize = 2;
  c.anagramBound = 2;
  c.records[0] = {0, 1, -1, 0};
  c.records['a'] = {'a', 2, 0, 2};
  c.records['b'] = {'b', 2, 1, 3};
  c.words[2] = {"ab"};
  return c;
}

TEST(QdxWriterTest, EncodesTheWorkedExampleByteForByte) {
  const std::string le2162("\x72\x08\x00\x00", 4);  // every block offset: the end of the header
  std::string expected = std::string("QDX0\x03\x00", 6) + le2162 + le2162 + le2162;
  expected += std::string("\0\0\0\0\0\0\0\0\x01\0\0\0", 12);
  expected += "ab" + std::string(78, '\0');
  expected += std::string("\x02\x00\x02\x00", 4);
  for (int j = 0; j < 256; ++j) {
    if (j == 0) {
      expected += std::string("\x00\x01\xFF\xFF\x00\x00\x00\x00", 8);
    } else if (j == 'a') {
      expected += std::string("a\x02\x00\x00\x02\x00\x00\x00", 8);
    } else if (j == 'b') {
      expected += std::string("b\x02\x01\x00\x03\x00\x00\x00", 8);
    } else {
      expected += std::string("\x00\x00\xFF\xFF\x00\x00\x00\x00", 8);
    }
  }
  // 1,0 (a) 1,1 (b) 0 (end) 0 (the empty closing word), from bit 0 up.
  expected += std::string("\x0D\x00", 2);

  EXPECT_EQ(EncodeQdx(WorkedExample()), expected);
}

// The hand-made example and the builder given only "ab" choose the same code,
// so both must end in the same block and read back the same way.
TEST(QdxWriterTest, WorkedExampleReadsBackThroughTheReader) {
  const std::string paths[] = {WriteTestContents(WorkedExample()), WriteTestDictionary({"ab"})};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // The builder ends the file with its checksum record.
    const std::string file = ReadFile(path);
    const bool built = path == paths[1];
    const std::string bytes = built ? file.substr(0, file.size() - qdx::kChecksumRecordSize) : file;
    ASSERT_EQ(bytes.size(), static_cast<std::size_t>(qdx::HeaderSize(3) + 2));
    EXPECT_EQ(bytes.substr(bytes.size() - 2), std::string("\x0D\x00", 2));

    const std::shared_ptr<const Dictionary> d = LoadTestDictionary(path);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->WordCount(2), 1);
    auto matcher = std::make_unique<MatchEngine>();
    matcher->Compile("*", d->alphabet);
    matcher->SetLength(2);
    const auto matches = [&matcher](const LetterCode* word) { return matcher->MatchWord(word); };
    WordReader reader(*d);
    EXPECT_FALSE(reader.SeekLength(1));
    ASSERT_TRUE(reader.SeekLength(2));
    ASSERT_EQ(reader.NextMatch(matches), WordReader::Result::Matched);
    EXPECT_STREQ(reader.MatchText(), "ab");
    EXPECT_EQ(reader.MatchCodeWord()[0], 0);
    EXPECT_EQ(reader.MatchCodeWord()[1], 1);
    EXPECT_EQ(reader.MatchCodeWord()[2], kCodeWordEnd);
    EXPECT_EQ(reader.NextMatch(matches), WordReader::Result::EndOfBlock);
    EXPECT_EQ(reader.WordsRead(), 1);
  }
}

TEST(DictionaryBuilderTest, RoundTripKeepsEveryWordInOrderWithItsText) {
  struct Entry {
    const char* word;
    int letters;
  };
  const Entry entries[] = {
      {"Café", 4},
      {"o'clock", 6},
      {"rock 'n' roll", 9},
      {"jack-in-the-box", 12},
      {"St. Ives", 6},
      {"CAFE", 4},
      {"Æsop", 4},
      {"smörgåsbord", 11},
      {"straße", 6},
      {"naïve", 5},
      {"café", 4},
      {"a", 1},
      {"Œuvre", 5},
      {"Café", 4},
      {"I", 1},
      {"€uro", 3},
      {"dichlorodiphenyltrichloroethane", 31},
      {"Þór", 3},
      {"ÉLAN", 4},
  };
  std::vector<std::string> words;
  std::map<int, std::vector<std::string>> expected;
  for (const Entry& e : entries) {
    words.push_back(e.word);
    expected[e.letters].push_back(e.word);
  }
  const std::string path = WriteTestDictionary(words);
  const std::shared_ptr<const Dictionary> d = LoadTestDictionary(path);
  ASSERT_NE(d, nullptr);
  const DictionaryWords read = ReadDictionaryWords(*d);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(d->slotCount, 32);
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(ToUtf8(read.byLength[length]), expected[length]);
    EXPECT_EQ(d->WordCount(length), static_cast<int>(expected[length].size()));
  }
}

TEST(DictionaryBuilderTest, LettersShareCodesByBaseLetterAndCase) {
  const std::string path = WriteTestDictionary({"Café", "Æsop"});
  const std::shared_ptr<const Dictionary> loaded = LoadTestDictionary(path);
  ASSERT_NE(loaded, nullptr);
  const Dictionary& d = *loaded;
  EXPECT_EQ(d.alphabet.alphabetSize, 36);
  EXPECT_EQ(d.alphabet.anagramBound, 36);

  struct Case {
    const char* character;  // UTF-8
    int letterCode;         // kNotALetter for a stored non-letter
    const char* display;    // the character shown for the code, UTF-8
  };
  const Case cases[] = {
      // a-z, their capitals and their accented forms.
      {"a", 0, "a"},
      {"A", 0, "a"},
      {"Å", 0, "a"},
      {"e", 4, "e"},
      {"E", 4, "e"},
      {"é", 4, "e"},
      {"È", 4, "e"},
      {"ë", 4, "e"},
      {"Ÿ", 24, "y"},
      {"š", 18, "s"},
      // Letters not in the list still have their codes.
      {"q", 16, "q"},
      {"Q", 16, "q"},
      {"z", 25, "z"},
      // Letters without a base letter, in the order of their lower-case bytes.
      {"ƒ", 26, "ƒ"},
      {"Œ", 27, "œ"},
      {"ª", 28, "ª"},
      {"µ", 29, "µ"},
      {"º", 30, "º"},
      {"ß", 31, "ß"},
      {"Æ", 32, "æ"},
      {"ð", 33, "ð"},
      {"Ø", 34, "ø"},
      {"þ", 35, "þ"},
      // Stored characters that are not letters.
      {"'", kNotALetter, ""},
      {"-", kNotALetter, ""},
      {" ", kNotALetter, ""},
      {".", kNotALetter, ""},
      {"€", kNotALetter, ""},
      {"1", kNotALetter, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.character);
    const unsigned char byte = static_cast<unsigned char>(Latin(c.character)[0]);
    EXPECT_EQ(d.LetterCodeOf(byte), c.letterCode);
    if (c.letterCode != kNotALetter) {
      EXPECT_EQ(Windows1252ToUtf8(std::string(1, d.DisplayCharacter(c.letterCode))), c.display);
    }
  }
}

TEST(DictionaryBuilderTest, ClassifiesWords) {
  const std::string letters31 = "abcdefghijklmnopqrstuvwxyzabcde";
  struct Case {
    std::string word;  // UTF-8
    WordResult expected;
  };
  const Case cases[] = {
      {"cat", WordResult::Added},
      {"Café au lait", WordResult::Added},
      {letters31, WordResult::Added},
      {letters31 + "f", WordResult::TooManyLetters},
      {Repeat("é", 31), WordResult::Added},  // 62 bytes of UTF-8, 31 stored
      {Repeat("é", 32), WordResult::TooManyLetters},
      {letters31 + std::string(218, '-'), WordResult::Added},  // 249 bytes
      {"a" + std::string(249, '-'), WordResult::TooLong},      // 250 bytes, 1 letter
      {"tab\there", WordResult::BadCharacter},
      {"del\x7f", WordResult::BadCharacter},
      {"c\xC2\x81t", WordResult::BadCharacter},  // U+0081, a C1 control
      {"日本", WordResult::BadCharacter},        // not in Windows-1252
      {"caf\xE9", WordResult::BadCharacter},     // a Latin-1 byte: invalid UTF-8
      {"---", WordResult::NoLetters},
      {"€ 100", WordResult::NoLetters},
      {"", WordResult::Blank},
      {"  \t ", WordResult::Blank},
  };
  DictionaryBuilder builder;
  std::map<int, std::vector<std::string>> kept;
  long expectedCounts[kWordResultCount] = {};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(builder.AddUtf8Word(c.word), c.expected);
    ++expectedCounts[static_cast<int>(c.expected)];
    if (c.expected == WordResult::Added) {
      int letters = 0;
      for (unsigned char ch : Latin(c.word)) letters += IsLetter1252(ch) ? 1 : 0;
      kept[letters].push_back(c.word);
    }
  }
  // Blank lines are not counted at all.
  expectedCounts[static_cast<int>(WordResult::Blank)] = 0;
  for (int r = 0; r < kWordResultCount; ++r) {
    EXPECT_EQ(builder.CountWords(static_cast<WordResult>(r)), expectedCounts[r]) << "result " << r;
  }

  const std::string path = MakeTempPath("classified.qdx");
  const WriteResult written = builder.Write(path, "");
  ASSERT_TRUE(written.written) << written.error;
  const DictionaryWords read = ReadDictionaryWords(path);
  ASSERT_EQ(read.error, "");
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    EXPECT_EQ(ToUtf8(read.byLength[length]), kept[length]) << "length " << length;
  }
}

TEST(DictionaryBuilderTest, ReadsWordListsAndReportsSkips) {
  struct Case {
    std::string list;
    std::vector<std::string> words;  // what the dictionary holds, UTF-8, shortest first
    std::string report;
  };
  const Case cases[] = {
      {"ab\n", {"ab"}, "wrote 1 word to out.qdx"},
      {"ab", {"ab"}, "wrote 1 word to out.qdx"},  // no final line end
      {"\xEF\xBB\xBF"
       "cat\r\ndog\r\n\r\n  \n-\nbird\ncaf\xE9\nabcdefghijklmnopqrstuvwxyzabcdef\n",
       {"cat", "dog", "bird"},
       "wrote 3 words to out.qdx; skipped 1 longer than 31 letters, "
       "1 with a character a dictionary cannot hold, 1 without letters"},
      {"", {}, "wrote 0 words to out.qdx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    DictionaryBuilder builder;
    std::istringstream in(c.list);
    ASSERT_TRUE(builder.AddWordList(in));
    EXPECT_EQ(builder.ReportCounts("out.qdx"), c.report);

    const std::string path = MakeTempPath("list.qdx");
    const WriteResult written = builder.Write(path, "");
    ASSERT_TRUE(written.written) << written.error;
    const DictionaryWords read = ReadDictionaryWords(path);
    ASSERT_EQ(read.error, "");
    std::vector<std::string> all;
    for (const auto& words : read.byLength) all.insert(all.end(), words.begin(), words.end());
    EXPECT_EQ(ToUtf8(all), c.words);
  }
}

// The cost of a code, and the cheapest code found by trying every set of lengths.
std::uint64_t Cost(const std::vector<std::uint64_t>& f, const std::vector<int>& lengths) {
  std::uint64_t cost = 0;
  for (std::size_t s = 0; s < f.size(); ++s) cost += f[s] * static_cast<std::uint64_t>(lengths[s]);
  return cost;
}

std::uint64_t CheapestCost(const std::vector<std::uint64_t>& f, int maxLength) {
  std::vector<int> lengths(f.size(), 0);
  std::uint64_t best = ~std::uint64_t{0};
  // Kraft sums in units of 2^-maxLength.
  auto search = [&](auto& self, std::size_t s, std::uint64_t kraft) -> void {
    if (kraft > (std::uint64_t{1} << maxLength)) return;
    if (s == f.size()) {
      best = std::min(best, Cost(f, lengths));
      return;
    }
    if (f[s] == 0) {
      lengths[s] = 0;
      self(self, s + 1, kraft);
      return;
    }
    for (int l = 1; l <= maxLength; ++l) {
      lengths[s] = l;
      self(self, s + 1, kraft + (std::uint64_t{1} << (maxLength - l)));
    }
  };
  search(search, 0, 0);
  return best;
}

// Kraft sum in units of 2^-32.
std::uint64_t KraftSum(const std::vector<int>& lengths) {
  std::uint64_t sum = 0;
  for (int l : lengths) sum += l > 0 ? std::uint64_t{1} << (32 - l) : 0;
  return sum;
}

TEST(HuffmanCodeTest, GivesTheCheapestCodeWithinTheLimit) {
  struct Case {
    std::vector<std::uint64_t> frequencies;
    int maxLength;
  };
  const Case cases[] = {
      {{5}, 4},  // alone: still one bit
      {{0, 7, 0}, 4},
      {{1, 1}, 4},
      {{1, 1, 2, 3, 5, 8}, 6},  // the limit does not bind
      {{1, 1, 2, 3, 5, 8}, 3},  // it does
      {{10, 1, 1, 1, 1, 1, 0}, 3},
      {{1, 2, 4, 8, 16, 32, 64}, 4},
      {{3, 3, 3, 3, 3}, 3},
      {{1, 1, 1, 1, 1, 1, 1, 1}, 3},  // exactly full
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.frequencies) + " within " + std::to_string(c.maxLength));
    std::vector<int> lengths;
    ASSERT_TRUE(ComputeCodeLengths(c.frequencies, c.maxLength, lengths));
    ASSERT_EQ(lengths.size(), c.frequencies.size());
    int used = 0;
    for (std::size_t s = 0; s < lengths.size(); ++s) {
      EXPECT_EQ(lengths[s] == 0, c.frequencies[s] == 0) << "symbol " << s;
      EXPECT_LE(lengths[s], c.maxLength);
      used += c.frequencies[s] != 0;
    }
    EXPECT_EQ(KraftSum(lengths), used == 1 ? std::uint64_t{1} << 31 : std::uint64_t{1} << 32);
    EXPECT_EQ(Cost(c.frequencies, lengths), CheapestCost(c.frequencies, c.maxLength));
  }
  std::vector<int> lengths;
  EXPECT_FALSE(ComputeCodeLengths(std::vector<std::uint64_t>(9, 1), 3, lengths));
}

TEST(HuffmanCodeTest, CanonicalCodesArePrefixFreeAndOrdered) {
  // Lengths 1,2,3,3 at symbols in mixed order: shorter codes first, then symbol order.
  const std::vector<int> lengths = {3, 0, 1, 3, 2};
  const std::vector<std::uint32_t> expected = {0b110, 0, 0b0, 0b111, 0b10};
  EXPECT_EQ(AssignCanonicalCodes(lengths), expected);
  // 32-bit codes are computed without overflow: the last one is all ones.
  std::vector<int> deep;
  for (int l = 1; l <= 32; ++l) deep.push_back(l);
  deep.push_back(32);
  EXPECT_EQ(AssignCanonicalCodes(deep).back(), 0xFFFFFFFFu);
}

// Forty-one symbols with Fibonacci frequencies: a plain Huffman code would be
// 40 bits deep. The most frequent is the end mark, the rarest the first listed.
const char* const kSkewedCharacters[] = {"ß", "'", "ø", "-", "q", "z", "æ", " ", "x", "j", "ñ", "é", "k", "v",
                                         ".", "ç", "ü", "b", "y", "w", "å", "g", "è", "f", "p", "m", "h", "ö",
                                         "c", "u", "d", "l", "t", "o", "r", "n", "s", "i", "a", "e"};

std::vector<std::uint64_t> SkewedFrequencies() {
  std::vector<std::uint64_t> f(256, 0);
  std::uint64_t previous = 1, current = 1;
  for (const char* c : kSkewedCharacters) {
    f[static_cast<unsigned char>(Latin(c)[0])] = current;
    const std::uint64_t next = previous + current;
    previous = current;
    current = next;
  }
  f[0] = current;
  return f;
}

TEST(HuffmanCodeTest, SkewedFrequenciesStayWithin32Bits) {
  const std::vector<std::uint64_t> f = SkewedFrequencies();
  std::vector<int> unlimited, limited;
  ASSERT_TRUE(ComputeCodeLengths(f, 64, unlimited));
  EXPECT_EQ(*std::max_element(unlimited.begin(), unlimited.end()), 40);
  ASSERT_TRUE(ComputeCodeLengths(f, 32, limited));
  EXPECT_EQ(*std::max_element(limited.begin(), limited.end()), 32);
  EXPECT_EQ(KraftSum(limited), std::uint64_t{1} << 32);
}

TEST(DictionaryBuilderTest, SkewedCodeOf32BitsDecodes) {
  const DictionaryAlphabet alphabet;
  QdxContents c;
  std::string error;
  ASSERT_TRUE(MakeSymbolTable(alphabet, SkewedFrequencies(), c.records, error)) << error;
  EXPECT_EQ(c.records[static_cast<unsigned char>(Latin("ß")[0])].codeLength, 32);

  // Every word of one slot: nine letters and a character that is not one,
  // drawn round the skewed characters so that the rarest come again and again
  // and the block runs past several of the reader's pieces.
  std::vector<std::string> letters, others;
  for (const char* ch : kSkewedCharacters) {
    const std::string b = Latin(ch);
    (alphabet.IsLetter(static_cast<unsigned char>(b[0])) ? letters : others).push_back(b);
  }
  for (int i = 0; i < 6000; ++i) {
    std::string word;
    for (int k = 0; k < 9; ++k) word += letters[(i * 7 + k * 5) % letters.size()];
    word.insert(static_cast<std::size_t>(i % 10), others[i % others.size()]);
    c.words[9].push_back(word);
  }
  c.description = "skewed";
  c.slotCount = 10;
  c.alphabetSize = c.anagramBound = alphabet.CountLetterCodes();
  const std::string path = WriteTestContents(c);
  EXPECT_GT(ReadFile(path).size(), static_cast<std::size_t>(qdx::HeaderSize(10) + 3 * WordReader::kReadSize));

  const DictionaryWords read = ReadDictionaryWords(path);
  ASSERT_EQ(read.error, "");
  EXPECT_EQ(read.byLength[9], c.words[9]);
}

// A complete code of 256 symbols: one code each of 1 to 23 bits, then 23 of
// 30 bits and 210 of 31. Where the short codes come first in record order the
// reader's tree holds it; where they come last, every chain node numbers a
// child that a short code later takes, and the 255 node numbers run out.
std::vector<int> OverflowLengths(bool shortCodesFirst) {
  std::vector<int> byRank;
  for (int l = 1; l <= 23; ++l) byRank.push_back(l);
  for (int i = 0; i < 23; ++i) byRank.push_back(30);
  for (int i = 0; i < 210; ++i) byRank.push_back(31);
  if (!shortCodesFirst) std::reverse(byRank.begin(), byRank.end());
  return byRank;
}

TEST(SymbolTableTest, RefusesATableTheReaderCannotHold) {
  struct Case {
    bool shortCodesFirst;
    TreeResult tree;
  };
  const Case cases[] = {{true, TreeResult::Built}, {false, TreeResult::Overflow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shortCodesFirst);
    const std::vector<int> lengths = OverflowLengths(c.shortCodesFirst);
    const std::vector<std::uint32_t> codes = AssignCanonicalCodes(lengths);
    QdxContents contents;
    for (int j = 0; j < 256; ++j) {
      contents.records[j] = {static_cast<std::uint8_t>(j), static_cast<std::uint8_t>(lengths[j]), -1, codes[j]};
    }
    contents.records['a'].letterCode = 0;
    contents.slotCount = 2;
    contents.alphabetSize = contents.anagramBound = 1;
    contents.words[1] = {"a"};

    auto tree = std::make_unique<DecodingTree>();
    ASSERT_EQ(BuildDecodingTree(contents.records, *tree), c.tree);
    std::string error;
    EXPECT_EQ(CheckSymbolTable(contents.records, error), c.tree == TreeResult::Built);
    if (c.tree != TreeResult::Built) {
      EXPECT_NE(error.find("decoding-tree nodes"), std::string::npos) << error;
    }
    // The check answers as the reader does. (This table codes every byte, the
    // control characters too, which the reader refuses for their own sake.)
    const std::string path = WriteTestContents(contents);
    const DictionaryLoad load = LoadDictionary(path);
    EXPECT_EQ(load.result != LoadResult::BadSymbolTable, c.tree == TreeResult::Built) << load.Describe();
  }
}

TEST(DictionaryBuilderTest, DescriptionMustFit79Characters) {
  struct Case {
    std::string description;  // Windows-1252
    const char* error;        // a part of the error, or null when accepted
  };
  const Case cases[] = {
      {"", nullptr},
      {std::string(79, 'x'), nullptr},
      {std::string(79, '\xE9'), nullptr},  // é: one byte each in Windows-1252
      {std::string(80, 'x'), "at most 79"},
      {"two\nlines", "control character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    DictionaryBuilder builder;
    builder.AddWord("word");
    const std::string path = MakeTempPath("described.qdx");
    const WriteResult result = builder.Write(path, c.description);
    if (c.error) {
      EXPECT_FALSE(result.written);
      EXPECT_NE(result.error.find(c.error), std::string::npos) << result.error;
      EXPECT_FALSE(FileExists(path));
    } else {
      ASSERT_TRUE(result.written) << result.error;
      const std::shared_ptr<const Dictionary> d = LoadTestDictionary(path);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(std::string(d->description), c.description);
    }
  }
}

// The packed words: every one back in order, and the views Add gave still
// showing it after many chunks more (the builder keeps them to find repeats).
TEST(PackedWordsTest, KeepsEveryWordInOrderAndItsViewsValid) {
  PackedWords store;
  std::vector<std::string> words[qdx::kMaxSlots];
  std::vector<std::pair<std::string_view, std::string>> views;
  for (int i = 0; i < 200000; ++i) {
    const int letters = 1 + i % qdx::kMaxWordLetters;
    std::string word(static_cast<std::size_t>(letters), static_cast<char>('a' + i % 26));
    if (i % 1000 == 0) word += std::string(200, '-');  // long words too, across chunk ends
    views.emplace_back(store.Add(letters, word), word);
    words[letters].push_back(word);
  }
  std::uint64_t bytes = 0;
  for (int letters = 1; letters <= qdx::kMaxWordLetters; ++letters) {
    std::vector<std::string> stored;
    store.ForEach(letters, [&](std::string_view word) { stored.emplace_back(word); });
    EXPECT_EQ(stored, words[letters]) << letters;
    EXPECT_EQ(store.Count(letters), words[letters].size());
    for (const std::string& word : words[letters]) bytes += word.size() + 1;
  }
  EXPECT_EQ(store.Bytes(), bytes);
  for (const auto& [view, word] : views) ASSERT_EQ(view, word);
}

// The program itself: arguments, lists, messages and exit status.
TEST(LomMkdictTest, RunsFromTheCommandLine) {
  const std::string list = MakeTempPath("list.txt");
  std::ofstream(list, std::ios::binary) << "zebra\r\nApfel\n";
  const std::string input = MakeTempPath("stdin.txt");
  std::ofstream(input, std::ios::binary) << "cat\ncaf\xC3\xA9\n---\n";

  struct Case {
    std::string arguments;  // @OUT@ stands for a fresh output path
    int status;
    std::string message;  // a part of standard error (or, for --help, output)
    bool writes;
  };
  const Case cases[] = {
      {"-o @OUT@", 0, "lom-mkdict: wrote 2 words to @OUT@; skipped 1 without letters\n", true},
      {"-o @OUT@ --description 'Caf\xC3\xA9 list' " + list + " -", 0, "wrote 4 words to @OUT@;", true},
      {"--output=@OUT@ " + list, 0, "lom-mkdict: wrote 2 words to @OUT@\n", true},
      {"", 2, "usage: lom-mkdict -o OUT.qdx", false},
      {"-o @OUT@ --frobnicate", 2, "unknown option --frobnicate", false},
      {"-o @OUT@ " + list + " " + list + ".missing", 2, "cannot open " + list + ".missing", false},
      {"-o @OUT@ --description " + std::string(80, 'x'), 2, "at most 79", false},
      {"-o @OUT@ --description '\xE6\x97\xA5'", 2, "Windows-1252", false},
      {"-o " + MakeTempPath("missing") + "/x.qdx", 2, "cannot create", false},
      {"--help", 0, "usage: lom-mkdict", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string out = MakeTempPath("out.qdx");
    const std::string messages = MakeTempPath("messages.txt");
    std::string arguments = c.arguments, expected = c.message;
    for (std::string* s : {&arguments, &expected}) {
      for (std::size_t at; (at = s->find("@OUT@")) != std::string::npos;) s->replace(at, 5, out);
    }
    const std::string command = std::string(LOM_MKDICT) + " " + arguments + " <" + input + " >" + messages + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_NE(ReadFile(messages).find(expected), std::string::npos) << ReadFile(messages);
    EXPECT_EQ(FileExists(out), c.writes);
  }
  // The description arrives converted, and the lists in the order named.
  const std::string out = MakeTempPath("described.qdx");
  const std::string command =
      std::string(LOM_MKDICT) + " -o " + out + " --description 'Caf\xC3\xA9 list' " + list + " - <" + input;
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::shared_ptr<const Dictionary> d = LoadTestDictionary(out);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(std::string(d->description), "Caf\xE9 list");
  const DictionaryWords read = ReadDictionaryWords(*d);
  EXPECT_EQ(ToUtf8(read.byLength[3]), std::vector<std::string>{"cat"});
  EXPECT_EQ(ToUtf8(read.byLength[4]), std::vector<std::string>{"café"});
  EXPECT_EQ(ToUtf8(read.byLength[5]), (std::vector<std::string>{"zebra", "Apfel"}));
}

// The names in a folder, to see that no temporary file is left behind.
std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// A write that fails part way, for a full disk or a file size limit, leaves
// the old dictionary byte for byte and nothing else behind.
TEST(LomMkdictTest, AFailedWriteLeavesTheOldDictionaryWhole) {
  const std::string folder = MakeTempPath("rebuild");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string old = folder + "/words.qdx";
  const std::string small = MakeTempPath("small.txt");
  std::ofstream(small, std::ios::binary) << "cat\ndog\n";
  ASSERT_EQ(std::system((std::string(LOM_MKDICT) + " -o " + old + " " + small + " 2>/dev/null").c_str()), 0);
  ::chmod(old.c_str(), 0640);
  const std::string oldBytes = ReadFile(old);
  const std::vector<std::string> before = FolderEntries(folder);

  // About 200 KB of dictionary.
  const std::string big = MakeTempPath("big.txt");
  {
    std::ofstream list(big, std::ios::binary);
    for (int i = 0; i < 40000; ++i) list << char('a' + i % 26) << char('a' + i / 26 % 26) << "word" << i << "\n";
  }
  auto rebuild = [&](const std::string& limits, const std::string& error) {
    SCOPED_TRACE(limits);
    const std::string messages = MakeTempPath("messages.txt");
    const std::string command =
        "bash -c '" + limits + "; exec " + LOM_MKDICT + " -o " + old + " " + big + "' >" + messages + " 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile(messages), "lom-mkdict: cannot write " + old + ": " + error + "\n");
    EXPECT_EQ(ReadFile(old), oldBytes);
    EXPECT_EQ(FolderEntries(folder), before);
  };
  // ulimit -f counts blocks of 1024 bytes.
  rebuild("ulimit -f 100", "File too large");
  // A small file system of its own, where the system lets the test mount one.
  if (std::system(("mount -t tmpfs -o size=128k tmpfs " + folder + " 2>/dev/null").c_str()) == 0) {
    std::ofstream(old, std::ios::binary) << oldBytes;
    ::chmod(old.c_str(), 0640);
    rebuild("true", "No space left on device");
    EXPECT_EQ(std::system(("umount " + folder).c_str()), 0);
  } else {
    std::printf("no tmpfs could be mounted: the full disk is shown by the file size limit only\n");
  }

  // A rebuild that succeeds replaces the file, keeping its permission bits,
  // and a link to the dictionary stays a link.
  const std::string link = folder + "/link.qdx";
  ASSERT_EQ(::symlink("words.qdx", link.c_str()), 0);
  ASSERT_EQ(std::system((std::string(LOM_MKDICT) + " -o " + link + " " + big + " 2>/dev/null").c_str()), 0);
  struct stat status;
  ASSERT_EQ(::lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(::stat(old.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_GT(ReadFile(old).size(), oldBytes.size());

  // A pipe has nothing to keep and no folder to rename in: it is written as it is.
  const std::string piped = MakeTempPath("piped.qdx");
  ASSERT_EQ(
      std::system((std::string(LOM_MKDICT) + " -o /dev/stdout " + small + " 2>/dev/null | cat >" + piped).c_str()), 0);
  EXPECT_EQ(ReadFile(piped), oldBytes);
}

// A link to a dictionary not built yet is written through, as a link to one
// that exists is, and stays a link; a dictionary made read-only is left alone.
TEST(LomMkdictTest, WritesThroughALinkToADictionaryNotBuiltYet) {
  const std::string folder = MakeTempPath("ahead");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string link = folder + "/link.qdx";
  ASSERT_EQ(::symlink("words.qdx", link.c_str()), 0);
  const std::string list = MakeTempPath("list.txt");
  std::ofstream(list, std::ios::binary) << "cat\ndog\n";
  const std::string messages = MakeTempPath("messages.txt");
  const std::string command = std::string(LOM_MKDICT) + " -o " + link + " " + list + " >" + messages + " 2>&1";

  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(messages);
  struct stat status;
  ASSERT_EQ(::lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  EXPECT_EQ(ToUtf8(ReadDictionaryWords(folder + "/words.qdx").byLength[3]), (std::vector<std::string>{"cat", "dog"}));

  ASSERT_EQ(::chmod((folder + "/words.qdx").c_str(), 0444), 0);
  const std::string before = ReadFile(folder + "/words.qdx");
  std::ofstream(list, std::ios::binary) << "bird\n";
  const int refused = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(refused));
  EXPECT_EQ(WEXITSTATUS(refused), 2);
  EXPECT_EQ(ReadFile(messages), "lom-mkdict: cannot write " + link + ": the file is read-only\n");
  EXPECT_EQ(ReadFile(folder + "/words.qdx"), before);
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"link.qdx", "words.qdx"}));
}

// Memory that runs out is reported with what a build needs, and the old
// dictionary stays as it was, with nothing left beside it: an uncaught
// std::bad_alloc aborted the program.
TEST(LomMkdictTest, OutOfMemoryIsReportedAndLeavesTheOldDictionaryWhole) {
#ifdef LOM_SANITIZED
  GTEST_SKIP() << "a memory limit leaves AddressSanitizer no room";
#endif
  const std::string folder = MakeTempPath("memory");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  const std::string old = folder + "/words.qdx";
  const std::string small = MakeTempPath("small.txt");
  std::ofstream(small, std::ios::binary) << "cat\ndog\n";
  ASSERT_EQ(std::system((std::string(LOM_MKDICT) + " -o " + old + " " + small + " 2>/dev/null").c_str()), 0);
  const std::string oldBytes = ReadFile(old);
  const std::vector<std::string> before = FolderEntries(folder);

  // 16 MB of words against 8 MB of memory.
  const std::string big = MakeTempPath("big.txt");
  {
    std::ofstream list(big, std::ios::binary);
    for (int i = 0; i < 1600000; ++i)
      list << char('a' + i % 26) << char('a' + i / 26 % 26) << "word" << i % 1000 << "\n";
  }
  const std::string messages = MakeTempPath("messages.txt");
  const int status = std::system(("bash -c 'ulimit -d 8192; exec " + std::string(LOM_MKDICT) + " -o " + old + " " +
                                  big + "' >" + messages + " 2>&1")
                                     .c_str());
  ASSERT_TRUE(WIFEXITED(status)) << ReadFile(messages);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  const std::string message = ReadFile(messages);
  EXPECT_EQ(message.rfind("lom-mkdict: out of memory after ", 0), 0u) << message;
  const std::string end =
      " MB of words (a build needs about twice the size of its word lists); " + old + " is left as it was\n";
  EXPECT_TRUE(message.size() > end.size() && message.substr(message.size() - end.size()) == end) << message;
  EXPECT_EQ(ReadFile(old), oldBytes);
  EXPECT_EQ(FolderEntries(folder), before);
}

// Like every other mode, --help and --version say when their output cannot
// be written, and fail.
TEST(LomMkdictTest, AFailedWriteOfTheHelpOrVersionFails) {
  for (const char* option : {"--help", "--version"}) {
    SCOPED_TRACE(option);
    const std::string messages = MakeTempPath("messages.txt");
    const int status = std::system((std::string(LOM_MKDICT) + " " + option + " >/dev/full 2>" + messages).c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(ReadFile(messages), "lom-mkdict: cannot write the output: No space left on device\n");
  }
}

}  // namespace
}  // namespace lom::test
