// fuzz_make_seeds: writes the seed inputs of the fuzz targets, the files
// under fuzz/corpus/, from the same cases the engines' tests use:
//
//   fuzz_make_seeds fuzz/corpus
//
// Dictionaries are built with the real builder or encoded from hand-made
// contents, some of them damaged the ways the reader's tests damage them;
// patterns are the tests' examples, each followed by a NUL and the letter
// codes of a word to try; settings files are lom.ini as people write it on
// Windows; word lists mix accents, apostrophes, long words and invalid UTF-8;
// a word store cache is the one written for the cache target's dictionary;
// WordNet databases hold a few synsets, found and damaged the ways the
// reader's tests find and damage them. The files are committed: run this
// again only to change the seeds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/QdxFormat.h"
#include "dictionary/Windows1252.h"
#include "fuzz/StoreCacheFixture.h"
#include "search/WordStoreCache.h"
#include "tests/settings/HandWrittenSettings.h"
#include "tests/support/CraftedDictionary.h"
#include "tools/mkdict/DictionaryBuilder.h"
#include "tools/mkdict/QdxWriter.h"

namespace lom::fuzz {
namespace {

namespace fs = std::filesystem;
using namespace lom::test;

// Truncates any earlier seed of the same name; the stream check after the write catches both a
// failed open and a failed write, and exit(1) stops the run before later seeds are written.
void WriteSeed(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "fuzz_make_seeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// ---- Dictionaries

std::string Build(const std::vector<std::string>& utf8Words, const fs::path& path) {
  // A fresh builder per call, so each seed holds only the words passed in.
  DictionaryBuilder builder;
  for (const std::string& word : utf8Words) builder.AddUtf8Word(word);
  // On failure the builder's error text is printed with the path, and the program stops with
  // status 1.
  const WriteResult result = builder.Write(path.string(), "seed");
  if (!result.written) {
    std::fprintf(stderr, "fuzz_make_seeds: %s: %s\n", path.c_str(), result.error.c_str());
    std::exit(1);
  }
  return path.string();
}

void WriteDictionaries(const fs::path& dir) {
  // Encoded straight from the test contents, without the builder, so the bytes match what the
  // reader's tests decode.
  WriteSeed(dir / "worked-example.qdx", EncodeQdx(WorkedExample()));

  Build({"cat", "act", "Café", "o'clock", "rock 'n' roll", "naïve", "straße", "Æsop", "smörgåsbord", "Œuvre", "€uro",
         "a", "I", "dichlorodiphenyltrichloroethane", "jack-in-the-box", "CAFE", "cafe"},
        dir / "built-small.qdx");

  // More than one batch of 500 words, and a long block.
  std::vector<std::string> many;
  // Each word is four letters from a to d, so there are only 256 distinct words among the 3600 and
  // most words come again many times; i = 0 gives (0 + k) % 4 for k = 0..3, "abcd", and i = 1
  // gives (7 + 2k) % 4 = 3, 1, 3, 1, "dbdb".
  for (int i = 0; i < 3600; ++i) {
    std::string word;
    for (int k = 0; k < 4; ++k) word += static_cast<char>('a' + (i * 7 + k * (i % 5 + 1)) % 4);
    many.push_back(word);
  }
  // Words of three and five letters beside the four-letter ones, so the file holds more than one
  // length.
  many.push_back("abc");
  many.push_back("abcde");
  Build(many, dir / "built-batches.qdx");

  // A grade table: grades in two lengths, ungraded words before them.
  {
    DictionaryBuilder builder;
    const std::pair<const char*, int> graded[] = {{"dog", 0},   {"cat", 10}, {"cut", 10},  {"coat", 10},    {"cot", 35},
                                                  {"taco", 35}, {"cit", 95}, {"ecad", 95}, {"give up", 100}};
    // The second member is the grade passed to AddUtf8Word; "give up" holds a space.
    for (const auto& [word, grade] : graded) builder.AddUtf8Word(word, grade);
    const WriteResult result = builder.Write((dir / "built-graded.qdx").string(), "seed");
    // A failed write stops the program with status 1, as in Build.
    if (!result.written) std::exit(1);
  }

  // Codes of 11 and 32 bits, crossing units and reads.
  WriteSeed(dir / "long-codes.qdx", EncodeQdx(LongCodesDictionary(150)));

  // Characters that show but are not letters.
  {
    // Each tuple gives the character, its code length and its code, as the damaged set below
    // spells out (a = 10 is {'a', 2, 0b10, 0}); the hyphen and apostrophe carry -1 in the last
    // place, like the entry for character 0.
    QdxContents contents =
        CraftDictionary({{0, 2, 0, -1}, {'a', 2, 1, 0}, {'b', 2, 2, 1}, {'-', 3, 6, -1}, {'\'', 3, 7, -1}}, 3);
    // Words are grouped by their count of letters: a-b, 'ab' and ba each have two once the hyphen
    // and apostrophes are left out.
    contents.words[2] = {"a-b", "'ab'", "ba"};
    WriteSeed(dir / "non-letters.qdx", EncodeQdx(contents));
  }

  // Shared letter codes: A shares a's code, E and e share another.
  {
    QdxContents contents = CraftDictionary({{0, 1, 0, -1}, {'a', 2, 2, 0}, {'A', 3, 6, 0}, {'e', 3, 7, 1}}, 3);
    // Records are indexed by the byte value, so the cast keeps characters above 127 from going
    // negative.
    contents.records[static_cast<unsigned char>('A')].character = 'a';
    contents.records[static_cast<unsigned char>('E')] = {'e', 0, 1, 0};
    contents.words[1] = {"a", "A", "e"};
    contents.words[2] = {"Ae", "ea"};
    WriteSeed(dir / "shared-codes.qdx", EncodeQdx(contents));
  }

  // An empty slot between two full ones, and a block of only its ending word.
  {
    // Derived from the worked example, so only the slot count and the words of slot 4 differ from
    // it.
    QdxContents contents = WorkedExample();
    contents.slotCount = 5;
    contents.words[4] = {"abab", "baba"};
    std::string file = EncodeQdx(contents);
    // Written before the block is appended, so empty-slot.qdx has no block at 3 and
    // only-ending-word.qdx is the same file plus that block.
    WriteSeed(dir / "empty-slot.qdx", file);
    BitStream block;
    // A single 0 bit.
    block.Put(1, 0);
    AppendBlock(file, 3, block.Bytes());
    WriteSeed(dir / "only-ending-word.qdx", file);
  }

  // Damaged streams after good words: a = 10, b = 110, - = 1110, end = 0; 1111 is no code.
  const QdxContents damaged =
      CraftDictionary({{0, 1, 0, -1}, {'a', 2, 0b10, 0}, {'b', 3, 0b110, 1}, {'-', 4, 0b1110, -1}}, 3);
  // Every damaged seed starts again from a fresh encoding of the same contents, and only the bits
  // that fill() writes differ between them.
  auto writeDamaged = [&](const char* name, auto fill) {
    std::string file = EncodeQdx(damaged);
    BitStream block;
    fill(block);
    AppendBlock(file, 2, block.Bytes());
    WriteSeed(dir / name, file);
  };
  writeDamaged("unassigned-branch.qdx", [&](BitStream& s) {
    s.PutWord(damaged, "ab");
    // Four 1 bits after a whole word, which match no code in the table.
    s.Put(4, 0b1111);
  });
  writeDamaged("end-of-file-inside-a-word.qdx", [&](BitStream& s) {
    s.PutWord(damaged, "ab");
    s.PutWord(damaged, "ba");
    // The 15 bits read as seven a's (10 each, 14 bits) and then a lone 1, which begins b or - but
    // is cut off by the end of the data.
    s.Put(15, 0b101010101010101);
  });
  writeDamaged("no-ending-word.qdx", [&](BitStream& s) {
    s.PutWord(damaged, "ba");
    // Two whole words and no end code after them.
    s.PutWord(damaged, "aab");
  });
  writeDamaged("display-text-of-250.qdx", [&](BitStream& s) {
    // 2 + 247 = 249 characters, one under the 250 of the next word, which is 2 + 248.
    s.PutWord(damaged, "ab" + std::string(247, '-'));
    s.PutWord(damaged, "ba" + std::string(248, '-'));
  });

  // Headers: offsets outside the file, a cut header, and refused fields.
  const std::string example = EncodeQdx(WorkedExample());
  {
    std::string file = example;
    // Points the patched offset 100 bytes past the end of the file.
    PatchI32(file, qdx::BlockOffsetsAt() + 8, static_cast<std::int32_t>(file.size() + 100));
    WriteSeed(dir / "offset-past-the-end.qdx", file);
    // Patches the same field of the same copy, so the negative-offset seed differs from the worked
    // example only there.
    PatchI32(file, qdx::BlockOffsetsAt() + 8, -8);
    WriteSeed(dir / "offset-negative.qdx", file);
  }
  // Seven bytes short of HeaderSize(3).
  WriteSeed(dir / "header-cut-short.qdx", example.substr(0, static_cast<std::size_t>(qdx::HeaderSize(3) - 7)));
  {
    std::string file = example;
    // Each refused-field seed patches a fresh copy of the example, so each seed carries only one
    // damage.
    PatchU16(file, qdx::SlotCountAt(), 33);
    WriteSeed(dir / "thirty-three-slots.qdx", file);
  }
  {
    std::string file = example;
    PatchU16(file, qdx::AlphabetSizeAt(3), 1);
    WriteSeed(dir / "alphabet-too-small.qdx", file);
  }
  {
    // c = 1 is a prefix of a = 10.
    std::string file = example;
    // The symbol table holds one fixed-size record per byte value; the record for 'c' starts at
    // 'c' times the record size.
    const long record = qdx::SymbolTableAt(3) + qdx::kSymbolRecordSize * 'c';
    // Per the comment above, byte 1 of the record is the code length and the 32-bit field at 4 is
    // the code, giving c the one-bit code 1.
    file[record + 1] = 1;
    PatchI32(file, record + 4, 1);
    WriteSeed(dir / "not-a-prefix-code.qdx", file);
  }
  {
    // One slot: no lengths at all.
    QdxContents contents = CraftDictionary({{0, 1, 0, -1}, {'a', 1, 1, 0}}, 1);
    WriteSeed(dir / "one-slot.qdx", EncodeQdx(contents));
  }
}

// ---- Patterns

struct PatternSeed {
  // The pattern text, which may hold any bytes but NUL.
  std::string pattern;
  const char* word;  // spelt in a..z; its letter codes follow the NUL
};

void WritePatterns(const fs::path& dir) {
  // Builds long patterns such as 99 opening brackets without spelling them out.
  auto repeat = [](const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  // A few of these hold Windows-1252 bytes (\xE9, \xDF, \xFC) rather than UTF-8.
  const std::vector<PatternSeed> seeds = {
      {"c.t", "cat"},
      {"c?t", "cut"},
      {"c t", "cot"},
      {"c@t", "cat"},
      {"c[aeiou]t", "cot"},
      {"c[^a]t", "cut"},
      {"*ing", "swing"},
      {"c*t", "caret"},
      {";tac", "act"},
      {";tac.", "taco"},
      {";act*", "catch"},
      {"*;tac", "at"},
      {"c*;tac", "cat"},
      {"....;ca", "arch"},
      {"(;tca)*", "tacit"},
      {"..;act", "at"},
      {";toot", "otto"},
      {"", "a"},
      {"[]", "a"},
      {"[^]", "q"},
      {"a*b*c", "axbyc"},
      {";[ab]c", "ca"},
      {";[^ab]c", "cx"},
      {".;ab", "b"},
      {";a(b*c)", "bxca"},
      {";x(;ab*)", "xbza"},
      {"\\c\\.t", "cat"},
      {"[\\a\\b]", "b"},
      {"(a*)b*", "abxy"},
      {"(a*)(b*)", "axbx"},
      {"a*(b*)", "axbx"},
      {"*(ab*)", "xabx"},
      {"(;ab*)c", "bxac"},
      {"....;(a*z).", "abzq"},
      {".....;(a*z).", "qabcz"},
      {"(ab)*", "abab"},
      {";[ab]c.", "cbq"},
      {"(a*;bc)(d*;ef)", "cbfe"},
      {"a(b(c)d);e", "abcde"},
      {"(c*)(;tac)", "cxact"},
      {".*;ab", "ba"},
      {"();ab", "ba"},
      {"abc;..", "abcxy"},
      {"ab[cd]", "abd"},
      {";ab\\c", "cab"},
      {"(;a\\b)[xy]", "bax"},
      {"[ab\\]c", "ac"},
      {"[]x[^]", "xx"},
      {"c?t @#", "cat"},
      {"CaT", "cat"},
      {"c\\*t", "cat"},
      {"caf\xE9", "cafe"},
      {";\xDF\xFC", "us"},
      // Limits and errors, which still exercise the compiler.
      {std::string(240, 'a'), "a"},
      {std::string(241, 'a'), "a"},
      {std::string(300, '.'), "a"},
      {"[" + std::string(239, 'a') + "]", "a"},
      {";" + std::string(239, 'a'), "a"},
      {"*;" + repeat("[ab]", 240), "ab"},
      {repeat("(", 99) + repeat(")", 99), "a"},
      {repeat("a*", 99), "aa"},
      {repeat(";(", 100), "a"},
      {"a)b", "ab"},
      {"a(b", "ab"},
      {"a]b", "ab"},
      {"a[bc", "ab"},
      {"[a.]", "a"},
      {";a;b", "ab"},
      {"ab\\", "ab"},
      {";[a?](b", "ab"},
  };
  // Seeds are named by position in the list from pattern-001 upward, so a seed added in the middle
  // renames every seed after it.
  int n = 0;
  for (const PatternSeed& seed : seeds) {
    std::string bytes = seed.pattern;
    bytes += '\0';
    // Letter codes are a = 0 up to z = 25, so "cat" adds the bytes 2, 0, 19; since a becomes a
    // zero byte, only the first NUL separates the pattern from the word.
    for (const char* c = seed.word; *c; ++c) bytes += static_cast<char>(*c - 'a');
    char name[32];
    std::snprintf(name, sizeof name, "pattern-%03d", ++n);
    // The name array of 32 bytes holds "pattern-" and at least three digits.
    WriteSeed(dir / name, bytes);
  }
}

// ---- Settings files

void WriteSettingsFiles(const fs::path& dir) {
  // Seeds here mix CRLF and LF, NULs, missing line endings and bare font lines, since the settings
  // target reads any bytes.
  WriteSeed(dir / "hand-written.ini", kHandWrittenSettings);
  // Every setting, as the program writes them.
  WriteSeed(dir / "every-setting.ini",
            "[Range]\r\nShortest=3\r\nLongest=15\r\n\r\n"
            "[Expansions]\r\nAt=[aeiou]\r\nHash=[^aeiou]\r\n\r\n"
            "[Fonts]\r\nPattern=0,0,0,-13,0,0,0,400,0,0,0,0,0,0,0,0,MS Sans Serif\r\n"
            "Output=255,128,1,-16,2,900,900,700,1,1,1,238,3,2,1,34,Courier New\r\n\r\n"
            "[View]\r\nSorted=0\r\nWindowX=-32000\r\nWindowY=120\r\nWindowW=640\r\nWindowH=480\r\n\r\n"
            "[Files]\r\nDictionary=C:\\Program Files\\Lom\\words.qdx\r\n\r\n"
            "[Lookup]\r\nDDEService1=WinWord\r\nDDETopic1=System\r\nMessageWindow1=\r\nMessageCommand1=273\r\n"
            "Command1=[FileOpen \"%s\"]\r\nDDEService2=\r\nMessageWindow2=Notepad\r\nMessageCommand2=-1\r\n"
            "Command2=\" spaced \"\r\nCommand3='quoted'\r\nCommand4=a=b=c\r\n");
  // LF only, no final line ending, odd lines.
  WriteSeed(dir / "odd-lines.ini",
            "stray=1\n[Range\nShortest=2\n[]\n=value\n[Range]  trailing\n  Longest = 2147483648\n"
            "[Fonts]\nPattern=1,,2\nOutput=261,-1,0,0,0,0,0,0,300,-1,256,0,0,0,0,0,X\n[View]\nSorted=+0x1");
  // The array keeps the embedded NUL and the unclosed quote after Dictionary=.
  const char nulInValue[] = "[Expansions]\nAt=a\0b\n[Files]\nDictionary=\"";
  // sizeof - 1 drops only the terminating NUL; building the string from the pointer alone would
  // stop at the NUL after At=a.
  WriteSeed(dir / "nul-in-value.ini", std::string(nulInValue, sizeof nulInValue - 1));
  WriteSeed(dir / "empty.ini", "");
  // A bare font line: sixteen numbers and a face name, with the fourth and fifth at the limits of
  // a 32-bit int.
  WriteSeed(dir / "font-line.ini", "255,255,255,-2147483648,2147483647,-900,0,1000,255,1,0,2,3,4,5,6,Times New Roman");
  // A face name of 40 letters followed by a further comma and field.
  WriteSeed(dir / "font-line-long-face.ini",
            "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,Abcdefghijklmnopqrstuvwxyzabcdefghijklmn,Bold");
}

// ---- Word lists

void WriteWordLists(const fs::path& dir) {
  // UTF-8 words, each with at least one letter outside ASCII except CAFE.
  WriteSeed(dir / "accents.txt", "Café\ncafé\nCAFE\nnaïve\nsmörgåsbord\nstraße\nÆsop\nŒuvre\nÞór\nÉLAN\n€uro\n");
  WriteSeed(dir / "apostrophes.txt", "o'clock\nrock 'n' roll\njack-in-the-box\nSt. Ives\nAl's\n'tis\n");
  // A # line first, a byte-order mark at the start of the second line rather than the file, an
  // empty and a blank line, and a last line with no line ending.
  WriteSeed(dir / "description-and-crlf.txt",
            "#Seed list — with a dash\r\n\xEF\xBB\xBFword\r\nanother\r\n\r\n  \r\nlast");
  // The literal is split so that the f of "first" is not read as part of the \xBF escape.
  WriteSeed(dir / "bom.txt",
            "\xEF\xBB\xBF"
            "first\nsecond\n");
  // The dashed words are 249 and 250 characters long, and the last is 202 characters with 200
  // spaces inside.
  WriteSeed(dir / "long-words.txt",
            "dichlorodiphenyltrichloroethane\n"
            "pneumonoultramicroscopicsilicovolcanoconiosis\n" +
                std::string(248, '-') + "a\n" + std::string(249, '-') + "a\n" + "a" + std::string(200, ' ') + "b\n");
  WriteSeed(dir / "invalid-utf8.txt",
            "good\n\xC3\n\xC0\xAF\nab\x80\x80\n\xED\xA0\x80\n\xF4\x90\x80\x80\nok\xE2\x82\n"
            "\xCE\xB1\xCE\xB2\n\xF0\x9F\x98\x80\nends\n");
  // Lines of digits, punctuation, a tab, a space, BEL (0x07) and DEL (0x7F), with letters on some
  // lines and none on others.
  WriteSeed(dir / "no-letters.txt", "123\n--\n\t\n \n'\nx\ttab\nbell\x07\n\x7F\nfine\n");
  // A # line of 91 characters in all.
  WriteSeed(dir / "bad-description.txt", "#" + std::string(90, 'd') + "\nword\n");
}

// ---- Word store caches

std::string ReadWhole(const fs::path& path) {
  // An unopened file reads as an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteStoreCaches(const fs::path& dir) {
  // The process id keeps concurrent runs from sharing one scratch directory.
  const fs::path scratch = fs::temp_directory_path() / ("lom-seeds-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  ::setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
  // The fixture dictionary is written under scratch; XDG_CACHE_HOME, set just above, points the
  // standard cache location there too, before any cache is written.
  const StoreCacheFixture fixture = MakeStoreCacheFixture((scratch / "fixture.qdx").string());
  if (!WriteWordStoreCache(*fixture.store)) {
    std::fprintf(stderr, "fuzz_make_seeds: cannot write the store cache\n");
    std::exit(1);
  }
  // Reads back the bytes that WriteWordStoreCache put at the path for the fixture's dictionary.
  const std::string cache = ReadWhole(WordStoreCachePath(fixture.dictionary->path));
  WriteSeed(dir / "fixture.words", cache);
  // The first 1096 bytes of the same cache, a file cut short for the cache target.
  WriteSeed(dir / "header-only.words", cache.substr(0, 1096));
  fs::remove_all(scratch);
}

// ---- WordNet databases

// A data file in the making: each synset's line starts with the mark that
// the target replaces with the line's offset, which Add returns.
class SeedData {
 public:
  // The offset is the text's length before the line is added, written as eight digits, as wide as
  // the mark; the first synset after the licence line, 70 bytes long, gets 00000070.
  std::string Add(const std::string& rest) {
    char offset[16];
    std::snprintf(offset, sizeof offset, "%08zu", text_.size());
    text_ += "########" + rest + "\n";
    return offset;
  }
  const std::string& Text() const { return text_; }

 private:
  // Starts with the licence line, so no synset sits at offset 0.
  std::string text_ = "  1 This software and database is being provided to you, the LICENSEE\n";
};

// The target's sections: the word, then the noun and verb files.
std::string WordNetSeed(const std::string& word, const std::string& indexNoun, const std::string& dataNoun,
                        const std::string& nounExc, const std::string& indexVerb = "", const std::string& dataVerb = "",
                        const std::string& verbExc = "") {
  return word + "\f" + indexNoun + "\f" + dataNoun + "\f" + nounExc + "\f" + indexVerb + "\f" + dataVerb + "\f" +
         verbExc;
}

void WriteWordNet(const fs::path& dir) {
  // The same line opens each index file; its leading spaces sort it before every key.
  const std::string licence = "  1 This software and database is being provided to you, the LICENSEE\n";
  SeedData nouns;
  // Two words, cat and true_cat, and a gloss with two quoted examples, one attributed with - Anon
  // and one with a semicolon inside its quotes.
  const std::string cat = nouns.Add(
      " 05 n 02 cat 0 true_cat 0 001 @ 02121620 n 0000 | feline mammal; "
      "\"the cat sat\" - Anon; \"a; b\"");
  const std::string mouse = nouns.Add(" 05 n 01 mouse 0 000 | small rodent");
  const std::string cake = nouns.Add(" 04 n 03 piece_of_cake 0 cinch 0 breeze 0 000 | an easy task");
  SeedData verbs;
  // A verb synset with the word cat, so cat is found in both parts of speech.
  const std::string whip = verbs.Add(" 35 v 01 cat 0 000 | beat with a whip");
  const std::string look = verbs.Add(" 39 v 02 look 0 look_out 0 000 | perceive with attention");
  // true_cat also names the cat synset, so two keys reach one synset; the keys follow in sorted
  // order.
  const std::string indexNoun = licence + "cat n 1 1 @ 1 0 " + cat + "\nmouse n 1 0 1 0 " + mouse +
                                "\npiece_of_cake n 1 0 1 0 " + cake + "\ntrue_cat n 1 0 1 0 " + cat + "\n";
  const std::string indexVerb = licence + "cat v 1 0 1 0 " + whip + "\nlook v 1 0 1 1 " + look + "\n";
  // cats has no index or exception line of its own, so only a form derived from it can find cat.
  WriteSeed(dir / "regular-plural",
            WordNetSeed("cats", indexNoun, nouns.Text(), "mice mouse\n", indexVerb, verbs.Text(), "looked look\n"));
  // mice has two lines, mouse and cat, and goose has no index line.
  WriteSeed(dir / "exception", WordNetSeed("mice", indexNoun, nouns.Text(), "geese goose\nmice mouse\nmice cat\n",
                                           indexVerb, verbs.Text(), "ran run\n"));
  // The index spells the collocation piece_of_cake with underscores; the looked-up word has spaces
  // and a plural first word.
  WriteSeed(dir / "collocation", WordNetSeed("pieces of cake", indexNoun, nouns.Text(), "", indexVerb, verbs.Text()));
  WriteSeed(dir / "inflected-verb", WordNetSeed("looking", indexNoun, nouns.Text(), "", indexVerb, verbs.Text()));
  // The same offset twice on one index line.
  WriteSeed(dir / "synset-named-twice",
            WordNetSeed("cat", licence + "cat n 2 0 2 0 " + cat + " " + cat + "\n", nouns.Text(), ""));
  // Five bytes into the cat synset's line, which starts at 70.
  WriteSeed(dir / "offset-inside-a-synset", WordNetSeed("cat", licence + "cat n 1 0 1 0 00000075\n", nouns.Text(), ""));
  WriteSeed(dir / "offset-past-the-end",
            WordNetSeed("mouse", licence + "mouse n 1 0 1 0 99999999\n", nouns.Text(), ""));
  // One exception line giving mice 70 base forms, m0 to m69.
  std::string manyBases = "mice";
  for (int i = 0; i < 70; ++i) manyBases += " m" + std::to_string(i);
  WriteSeed(dir / "many-base-forms", WordNetSeed("mice", indexNoun, nouns.Text(), manyBases + "\n"));
  // mouse comes before cat, so a search that relies on sorted keys may miss one of them.
  WriteSeed(dir / "unsorted-index",
            WordNetSeed("mouse", licence + "mouse n 1 0 1 0 " + mouse + "\ncat n 1 0 1 0 " + cat + "\n", nouns.Text(),
                        "mice mouse\ngeese goose\n"));
  // Three index lines with the key cat, the last without offsets, and a doubled exception line.
  WriteSeed(dir / "repeated-keys",
            WordNetSeed("cat", licence + "cat n 1 0 1 0 " + cat + "\ncat n 1 0 1 0 " + mouse + "\ncat x\n",
                        nouns.Text(), "cats cat\ncats cat\n"));
  // Neither the index nor the exception list ends with a line ending, and the exception line holds
  // no base form.
  WriteSeed(dir / "no-line-ending", WordNetSeed("mouse", licence + "mouse n 1 0 1 0 " + mouse, nouns.Text(), "mice"));
  // A lookup word of 250 characters.
  WriteSeed(dir / "word-too-long", WordNetSeed(std::string(250, 'a'), indexNoun, nouns.Text(), ""));
}

}  // namespace
}  // namespace lom::fuzz

int main(int argc, char** argv) {
  using namespace lom::fuzz;
  // Status 2 for a wrong argument count, apart from the 1 of a failed write.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds CORPUS_DIRECTORY\n");
    return 2;
  }
  const fs::path root = argv[1];
  // Each name is both the directory under the root and the corpus of one target.
  const struct {
    const char* name;
    void (*write)(const fs::path&);
  } targets[] = {{"dictionary", WriteDictionaries}, {"pattern", WritePatterns},        {"settings", WriteSettingsFiles},
                 {"builder", WriteWordLists},       {"store_cache", WriteStoreCaches}, {"wordnet", WriteWordNet}};
  for (const auto& target : targets) {
    // Existing directories are kept; seeds of the same name are overwritten and other files there
    // stay.
    fs::create_directories(root / target.name);
    target.write(root / target.name);
  }
  return 0;
}
