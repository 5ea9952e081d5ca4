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
//   is decoded.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/LetterCode.h"
#include "dictionary/WordReader.h"
#include "fuzz/FuzzScratch.h"
#include "pattern/MatchEngine.h"
#include "search/NextPatternMatch.h"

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
};

// Reads one length to the end of its block with the engine's current pattern.
Reading ReadLength(WordReader& reader, MatchEngine& matcher, int length, long callCap) {
  const Dictionary& dictionary = CurrentDictionary();
  Reading reading;
  matcher.SetLength(length);
  reading.seeked = reader.SeekLength(length);
  if (!reading.seeked) return reading;
  for (long calls = 0;; ++calls) {
    if (calls > callCap) __builtin_trap();  // the block never ends
    const Result result = NextPatternMatch(reader, matcher);
    if (result == Result::BatchDone) continue;
    if (result != Result::Matched) {
      reading.ending = result;
      if (result == Result::ReadFailed && reader.MatchCodeWord()[0] != kReadFailedMark) __builtin_trap();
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
std::string PatternLetters() {
  std::string letters;
  for (int c = 1; c < 256 && letters.size() < 2; ++c) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c >= 0x80;
    if (plain && CurrentDictionary().LetterCodeOf(static_cast<unsigned char>(c)) != kNotALetter) {
      letters += static_cast<char>(c);
    }
  }
  return letters;
}

}  // namespace
}  // namespace lom::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lom;
  using namespace lom::fuzz;
  static const std::string path = ScratchPath("fuzz.qdx");
  // Loading the loaded name again would not read the new bytes.
  LoadDictionary(nullptr);
  WriteScratchFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!LoadDictionary(path.c_str())) {
    if (DescribeLoadResult(DictionaryLoadResult()) == nullptr) __builtin_trap();
    return 0;
  }
  const Dictionary& dictionary = CurrentDictionary();
  // No slots at all loads too: a dictionary without words.
  if (dictionary.slotCount < 0 || dictionary.slotCount > qdx::kMaxSlots) __builtin_trap();
  if (std::memchr(dictionary.description, '\0', sizeof dictionary.description) == nullptr) __builtin_trap();
  SummarizeDictionary(dictionary);

  // Every call reads at least one bit, and a block cannot be longer than the file.
  const long callCap = 8L * static_cast<long>(size) + 64;
  static MatchEngine* const matcher = new MatchEngine;
  WordReader reader;

  matcher->Compile("*", CurrentDictionary().alphabet);
  if (!matcher->IsCompiled()) __builtin_trap();
  std::vector<Reading> all(qdx::kMaxSlots + 2);
  for (int length = 0; length < qdx::kMaxSlots + 2; ++length) {
    const bool inside = length >= 1 && length < dictionary.slotCount;
    if (!inside) {
      if (reader.SeekLength(length)) __builtin_trap();  // no block outside the slots
      continue;
    }
    all[length] = ReadLength(reader, *matcher, length, callCap);
    const Reading& reading = all[length];
    if (reading.seeked && reading.ending == Result::EndOfBlock &&
        reading.wordsRead != static_cast<int>(reading.matches.size())) {
      __builtin_trap();
    }
  }

  const std::string letters = PatternLetters();
  const std::string a = letters.empty() ? "." : letters.substr(0, 1);
  const std::string b = letters.size() < 2 ? "?" : letters.substr(1, 1);
  const std::string patterns[] = {"???", ";" + a + b + "*", a + "*(" + b + "*)", "(;" + b + ".*)*" + a};
  for (const std::string& pattern : patterns) {
    matcher->Compile(pattern, CurrentDictionary().alphabet);
    if (!matcher->IsCompiled()) __builtin_trap();
    for (int length = matcher->LowestLength(); length <= matcher->HighestLength(); ++length) {
      if (length >= dictionary.slotCount) break;
      const Reading reading = ReadLength(reader, *matcher, length, callCap);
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
