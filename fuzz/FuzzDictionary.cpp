// Fuzz target for the dictionary loader and reader. The input is a dictionary
// file. When it loads, every length is read to the end of its block with `*`,
// and then with a few patterns compiled against the dictionary's alphabet (a
// run of wildcards, an anagram with `*`, a nested variable sub-pattern). Traps:
//
// - a block that is neither ended (EndOfBlock) nor refused (ReadFailed) within
//   more calls than its file has bits, which is a reader that never stops;
// - a word handed out that is not a word of the length read: a code word of
//   another length, letter codes outside the alphabet, a display text whose
//   letters are not the code word's;
// - a pattern that lists other words than those of the `*` reading it matches,
//   or another ending of the block: batches and matches must not change what
//   is decoded;
// - a word store built from the file (search/WordStoreBuilder.h) that lists
//   other words than the `*` reading, per length and in order (texts, letter
//   codes, letter masks), or tells other damage; or ranks that are not the
//   order a stable sort of all its words by CompareMatches gives;
// - a grade table kept that is not sound: grades that fall along a length,
//   or a row limit for a grade (--max-grade) that is not its rows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/LetterCode.h"
#include "dictionary/WordReader.h"
#include "fuzz/FuzzScratch.h"
#include "pattern/MatchEngine.h"
#include "search/MatchOrder.h"
#include "search/WordStore.h"
#include "search/WordStoreBuilder.h"

namespace lom::fuzz {

namespace {

using Result = WordReader::Result;

struct Word {
  std::vector<LetterCode> codes;  // without the end mark
  std::string text;
};

// What one reading of one length gave.
struct Reading {
  bool seeked = false;
  std::vector<Word> matches;
  Result ending = Result::EndOfBlock;
  int wordsRead = 0;
  WordReader::Damage damageKind = WordReader::Damage::None;
  std::string damage;  // the reader's description, empty without damage
};

// Reads one length to the end of its block with the engine's current pattern.
Reading ReadLength(const Dictionary& dictionary, WordReader& reader, MatchEngine& matcher, int length, long callCap) {
  Reading reading;
  matcher.SetLength(length);
  reading.seeked = reader.SeekLength(length);
  reading.damageKind = reader.BlockDamage();
  if (reading.damageKind != WordReader::Damage::None) reading.damage = reader.DescribeDamage();
  if (!reading.seeked) return reading;
  for (long calls = 0;; ++calls) {
    if (calls > callCap) __builtin_trap();  // the block never ends
    const Result result = reader.NextMatch([&matcher](const LetterCode* word) { return matcher.MatchWord(word); });
    if (result == Result::BatchDone) continue;
    if (result != Result::Matched) {
      reading.ending = result;
      if (result == Result::ReadFailed && reader.MatchCodeWord()[0] != kReadFailedMark) __builtin_trap();
      if (result == Result::ReadFailed) {
        reading.damageKind = reader.BlockDamage();
        reading.damage = reader.DescribeDamage();
      }
      reading.wordsRead = reader.WordsRead();
      return reading;
    }
    Word word;
    const LetterCode* codeWord = reader.MatchCodeWord();
    for (int i = 0; codeWord[i] != kCodeWordEnd; ++i) {
      if (i >= length || codeWord[i] >= dictionary.alphabet.alphabetSize) __builtin_trap();
      word.codes.push_back(codeWord[i]);
    }
    if (static_cast<int>(word.codes.size()) != length) __builtin_trap();
    word.text = reader.MatchText();
    if (word.text.size() > static_cast<std::size_t>(qdx::kMaxDisplayBytes)) __builtin_trap();
    // The display text's letters, by the alphabet the compiler uses, are the code word.
    std::size_t next = 0;
    for (unsigned char c : word.text) {
      const LetterCode code = dictionary.LetterCodeOf(c);
      if (code == kNotALetter) continue;
      if (next >= word.codes.size() || word.codes[next++] != code) __builtin_trap();
    }
    if (next != word.codes.size()) __builtin_trap();
    // And the matcher that accepted it accepts it again.
    std::vector<LetterCode> copy = word.codes;
    copy.push_back(kCodeWordEnd);
    if (!matcher.MatchWord(copy.data())) __builtin_trap();
    reading.matches.push_back(std::move(word));
  }
}

// Two letters of the dictionary that can be written in a pattern as they are
// (a crafted alphabet may make any byte a letter, `*` and `(` included).
std::string PatternLetters(const Dictionary& dictionary) {
  std::string letters;
  for (int c = 1; c < 256 && letters.size() < 2; ++c) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
    if (plain && dictionary.LetterCodeOf(static_cast<unsigned char>(c)) != kNotALetter) {
      letters += static_cast<char>(c);
    }
  }
  return letters;
}

// Whether the `*` reading stopped at the header's count of a block that
// holds more words.
bool PastTheCount(const Dictionary& dictionary, int length, const Reading& reading) {
  return reading.damageKind == WordReader::Damage::WordCount && reading.ending == Result::ReadFailed &&
         static_cast<std::int64_t>(reading.matches.size()) == std::max<std::int64_t>(0, dictionary.WordCount(length));
}

// The store lists exactly what the `*` reading of each length read (`all`,
// by length), with the same damage, and ranks its words as a stable sort by
// CompareMatches would.
//
// Where a block holds more words than the header counts, the builder keeps
// the words of the reader's last batch past the count, which no search of
// the file lists, and may then meet other damage in them: such a length is
// checked up to the count, and only for saying that it is damaged, until the
// builder stops at the count.
void CheckStore(const WordStore& store, const std::vector<Reading>& all) {
  const Dictionary& dictionary = store.Source();
  WordId id = 0;
  WordText buffer;
  std::vector<std::string> texts;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    const Reading& reading = all[length];
    const bool pastTheCount = PastTheCount(dictionary, length, reading);
    if (pastTheCount ? store.Damage(length).empty() : store.Damage(length) != reading.damage) __builtin_trap();
    if (pastTheCount ? store.Rows(length) < reading.matches.size() : store.Rows(length) != reading.matches.size()) {
      __builtin_trap();
    }
    if (!store.Holds(length) || store.FirstId(length) != id) __builtin_trap();
    const LengthBlock& block = store.Block(length);
    int lastGrade = 0;
    for (std::uint32_t row = 0; row < store.Rows(length); ++row, ++id) {
      // Grades never fall along a length, and the rows up to a row's grade
      // are those before it and it, whatever the table read.
      const int grade = store.Grade(id);
      if (grade < lastGrade || (grade > 0 && !dictionary.Graded())) __builtin_trap();
      const GradeTable& grades = dictionary.grades;
      if (grades.RowsUpTo(length, grade, store.Rows(length)) <= row ||
          (grade > 0 && grades.RowsUpTo(length, grade - 1, store.Rows(length)) > row)) {
        __builtin_trap();
      }
      lastGrade = grade;
      if (row >= reading.matches.size()) {
        texts.emplace_back(store.Text(id, buffer));
        continue;
      }
      const Word& word = reading.matches[row];
      if (store.LengthOf(id) != length || store.RowOf(id, length) != row) __builtin_trap();
      const std::string_view text = store.Text(id, buffer);
      if (text != word.text) __builtin_trap();
      texts.emplace_back(text);
      const LetterCode* codes = block.Row(row);
      if (std::memcmp(codes, word.codes.data(), word.codes.size()) != 0 || codes[length] != kCodeWordEnd) {
        __builtin_trap();
      }
      std::uint32_t mask = 0;
      std::string spelt;
      for (LetterCode code : word.codes) {
        mask |= LetterBit(code);
        spelt += dictionary.DisplayCharacter(code);
      }
      if (block.Masks()[row] != mask) __builtin_trap();
      if (block.ExceptionText(row).empty() != (spelt == word.text)) __builtin_trap();
    }
  }
  if (store.WordCount() != id) __builtin_trap();
  // Ranks number the words: the word of each rank, then each next to the one
  // before it in the match order, equal texts in store order.
  std::vector<WordId> ranked(id, id);
  for (WordId w = 0; w < id; ++w) {
    const std::uint32_t rank = store.Rank(w);
    if (rank >= id || ranked[rank] != id) __builtin_trap();
    ranked[rank] = w;
  }
  for (std::uint32_t rank = 1; rank < id; ++rank) {
    const int order = CompareMatches(texts[ranked[rank - 1]], texts[ranked[rank]]);
    if (order > 0 || (order == 0 && ranked[rank - 1] > ranked[rank])) __builtin_trap();
  }
}

}  // namespace
}  // namespace lom::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lom;
  using namespace lom::fuzz;
  static const std::string path = ScratchPath("fuzz.qdx");
  WriteScratchFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  const DictionaryLoad load = LoadDictionary(path);
  if (!load.Loaded()) {
    if (load.dictionary || load.Describe().empty()) __builtin_trap();
    return 0;
  }
  const Dictionary& dictionary = *load.dictionary;
  // No slots at all loads too: a dictionary without words.
  if (dictionary.slotCount < 0 || dictionary.slotCount > qdx::kMaxSlots) __builtin_trap();
  if (std::memchr(dictionary.description, '\0', sizeof dictionary.description) == nullptr) __builtin_trap();
  SummarizeDictionary(dictionary);

  // Every call reads at least one bit, and a block cannot be longer than the file.
  const long callCap = 8L * static_cast<long>(size) + 64;
  static MatchEngine* const matcher = new MatchEngine;
  WordReader reader(dictionary);

  matcher->Compile("*", dictionary.alphabet);
  if (!matcher->IsCompiled()) __builtin_trap();
  std::vector<Reading> all(qdx::kMaxSlots + 2);
  for (int length = 0; length < qdx::kMaxSlots + 2; ++length) {
    const bool inside = length >= 1 && length < dictionary.slotCount;
    if (!inside) {
      if (reader.SeekLength(length)) __builtin_trap();  // no block outside the slots
      continue;
    }
    all[length] = ReadLength(dictionary, reader, *matcher, length, callCap);
    const Reading& reading = all[length];
    if (reading.seeked && reading.ending == Result::EndOfBlock &&
        reading.wordsRead != static_cast<int>(reading.matches.size())) {
      __builtin_trap();
    }
  }

  const WordStoreBuild build = BuildWordStore(load.dictionary, 1);
  if (!build.store) __builtin_trap();  // the file is there and unchanged
  CheckStore(*build.store, all);

  const std::string letters = PatternLetters(dictionary);
  const std::string a = letters.empty() ? "." : letters.substr(0, 1);
  const std::string b = letters.size() < 2 ? "?" : letters.substr(1, 1);
  const std::string patterns[] = {"???", ";" + a + b + "*", a + "*(" + b + "*)", "(;" + b + ".*)*" + a};
  for (const std::string& pattern : patterns) {
    matcher->Compile(pattern, dictionary.alphabet);
    if (!matcher->IsCompiled()) __builtin_trap();
    for (int length = matcher->LowestLength(); length <= matcher->HighestLength(); ++length) {
      if (length >= dictionary.slotCount) break;
      const Reading reading = ReadLength(dictionary, reader, *matcher, length, callCap);
      const Reading& everything = all[length];
      if (reading.seeked != everything.seeked) __builtin_trap();
      if (!reading.seeked) continue;
      if (reading.ending != everything.ending) __builtin_trap();
      if (reading.ending == Result::EndOfBlock && reading.wordsRead != everything.wordsRead) __builtin_trap();
      // The words this pattern lists: those of the whole block that it matches, in order.
      std::size_t next = 0;
      for (const Word& word : everything.matches) {
        std::vector<LetterCode> copy = word.codes;
        copy.push_back(kCodeWordEnd);
        if (!matcher->MatchWord(copy.data())) continue;
        if (next >= reading.matches.size()) __builtin_trap();
        const Word& listed = reading.matches[next++];
        if (listed.text != word.text || listed.codes != word.codes) __builtin_trap();
      }
      if (next != reading.matches.size()) __builtin_trap();
    }
  }
  return 0;
}
