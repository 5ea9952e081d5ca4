// Fuzz target for the dictionary builder. The input is a UTF-8 word list, one
// word a line; a first line starting with `#` is instead the description (its
// Windows-1252 form, '?' for what that lacks). Every line goes to
// DictionaryBuilder::AddUtf8Word, and the whole list also to AddWordList on a
// second builder, which must count every word alike and write the same bytes.
//
// A list that cannot be written (a code table the reader could not hold, a
// description that does not fit) is fine. A written dictionary must load and
// read back exactly: in every length, the words added with that many letters,
// in the order they came, with their Windows-1252 text and the alphabet's
// letter codes. Anything else traps.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/Windows1252.h"
#include "dictionary/WordReader.h"
#include "fuzz/FuzzScratch.h"
#include "pattern/MatchEngine.h"
#include "tools/mkdict/DictionaryAlphabet.h"
#include "tools/mkdict/DictionaryBuilder.h"

namespace lom::fuzz {

namespace {

// The lines as AddWordList takes them: ended by LF or CR LF, a byte order mark
// dropped from the first.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t newline = text.find('\n');
    std::string_view line = text.substr(0, newline);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lines.empty() && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    lines.push_back(line);
    if (newline == std::string_view::npos) break;
    text.remove_prefix(newline + 1);
  }
  return lines;
}

// Reads one length of the dictionary back and checks it against the
// words added with that many letters.
void CheckLength(WordReader& reader, MatchEngine& matcher, int length, const std::vector<std::string>& expected,
                 const DictionaryAlphabet& alphabet) {
  matcher.SetLength(length);
  if (reader.SeekLength(length) != !expected.empty()) __builtin_trap();
  if (expected.empty()) return;
  std::size_t next = 0;
  for (;;) {
    const WordReader::Result result =
        reader.NextMatch([&matcher](const LetterCode* word) { return matcher.MatchWord(word); });
    if (result == WordReader::Result::EndOfBlock) break;
    if (result != WordReader::Result::Matched) __builtin_trap();  // "*" matches every word: no BatchDone
    if (next >= expected.size() || expected[next] != reader.MatchText()) __builtin_trap();
    const LetterCode* codeWord = reader.MatchCodeWord();
    int letters = 0;
    for (unsigned char c : expected[next]) {
      if (!alphabet.IsLetter(c)) continue;
      if (codeWord[letters++] != alphabet.LetterCodeOf(c)) __builtin_trap();
    }
    if (letters != length || codeWord[letters] != kCodeWordEnd) __builtin_trap();
    ++next;
  }
  if (next != expected.size() || reader.WordsRead() != static_cast<int>(expected.size())) __builtin_trap();
}

}  // namespace
}  // namespace lom::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lom;
  using namespace lom::fuzz;
  static const std::string path = ScratchPath("built.qdx");
  static const std::string listPath = ScratchPath("from-list.qdx");
  static const DictionaryAlphabet alphabet;

  std::string_view list(reinterpret_cast<const char*>(data), size);
  std::string description = "fuzz";
  if (!list.empty() && list.front() == '#') {
    const std::size_t newline = list.find('\n');
    std::string_view line = list.substr(1, newline == std::string_view::npos ? newline : newline - 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    description = Utf8ToWindows1252Lossy(line);
    list.remove_prefix(newline == std::string_view::npos ? list.size() : newline + 1);
  }

  DictionaryBuilder builder;
  std::vector<std::string> expected[qdx::kMaxSlots];
  for (std::string_view line : SplitLines(list)) {
    if (builder.AddUtf8Word(line) != WordResult::Added) continue;
    std::string bytes;
    if (!Utf8ToWindows1252(line, bytes)) __builtin_trap();
    int letters = 0;
    for (unsigned char c : bytes) {
      if (!alphabet.Contains(c)) __builtin_trap();
      letters += alphabet.IsLetter(c);
    }
    if (letters < 1 || letters > qdx::kMaxWordLetters ||
        bytes.size() > static_cast<std::size_t>(qdx::kMaxDisplayBytes)) {
      __builtin_trap();
    }
    expected[letters].push_back(bytes);
  }

  DictionaryBuilder fromList;
  std::istringstream in{std::string(list)};
  if (!fromList.AddWordList(in)) __builtin_trap();
  for (int r = 0; r < kWordResultCount; ++r) {
    if (fromList.CountWords(static_cast<WordResult>(r)) != builder.CountWords(static_cast<WordResult>(r))) {
      __builtin_trap();
    }
  }

  const WriteResult written = builder.Write(path, description);
  const WriteResult writtenFromList = fromList.Write(listPath, description);
  if (written.written != writtenFromList.written || written.error != writtenFromList.error) __builtin_trap();
  if (!written.written) return 0;
  if (ReadScratchFile(path) != ReadScratchFile(listPath)) __builtin_trap();

  const DictionaryLoad load = LoadDictionary(path);
  if (!load.Loaded()) __builtin_trap();  // the builder wrote what the reader refuses
  const Dictionary& dictionary = *load.dictionary;
  if (dictionary.checksum != ChecksumState::Correct) __builtin_trap();
  if (description != dictionary.description) __builtin_trap();
  int longest = 0;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    if (!expected[length].empty()) longest = length;
  }
  if (dictionary.slotCount != longest + 1) __builtin_trap();

  static MatchEngine* const matcher = new MatchEngine;
  matcher->Compile("*", dictionary.alphabet);
  if (!matcher->IsCompiled()) __builtin_trap();
  WordReader reader(dictionary);
  for (int length = 1; length < dictionary.slotCount; ++length) {
    if (dictionary.WordCount(length) != static_cast<int>(expected[length].size())) __builtin_trap();
    CheckLength(reader, *matcher, length, expected[length], alphabet);
  }
  return 0;
}
