// Loads a QDX header and symbol table into the process-wide current dictionary.
// The file is read into a fresh Dictionary that replaces the current one only
// once every check has passed.
#include "dictionary/CurrentDictionary.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace lom {
namespace {

struct State {
  std::unique_ptr<std::string> fileName;  // null: no name recorded
  bool loaded = false;
  LoadResult result = LoadResult::NoFileName;
  Dictionary dictionary;
};

State& Current() {
  // Built on the first call only; the State is heap-allocated and never deleted, so
  // CurrentDictionary() can hand out references that stay valid for the rest of the process.
  static State* state = [] {
    auto* s = new State;  // never destroyed: the dictionary lives as long as the process
    // Until a load succeeds, every character looks up as not a letter.
    std::memset(s->dictionary.alphabet.letterCodes, kNotALetter, sizeof s->dictionary.alphabet.letterCodes);
    return s;
  }();
  return *state;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool ReadBytes(std::FILE* f, void* into, std::size_t size) {
  // A short read and a read error both return false. In either case `into` may be partly filled.
  return std::fread(into, 1, size, f) == size;
}

bool ReadU16(std::FILE* f, std::uint16_t& value) {
  unsigned char b[2];
  if (!ReadBytes(f, b, 2)) return false;
  // Little-endian: bytes 0x34, 0x12 give 0x1234.
  value = static_cast<std::uint16_t>(b[0] | b[1] << 8);
  return true;
}

bool ReadI16(std::FILE* f, std::int16_t& value) {
  std::uint16_t u;
  if (!ReadU16(f, u)) return false;
  // The two's-complement reinterpretation makes 0xFFFF read as -1, which is how a record marks a
  // non-letter.
  value = static_cast<std::int16_t>(u);
  return true;
}

bool ReadU32(std::FILE* f, std::uint32_t& value) {
  unsigned char b[4];
  if (!ReadBytes(f, b, 4)) return false;
  value = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
          static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  return true;
}

bool ReadI32(std::FILE* f, std::int32_t& value) {
  std::uint32_t u;
  if (!ReadU32(f, u)) return false;
  value = static_cast<std::int32_t>(u);
  return true;
}

bool ReadRecord(std::FILE* f, qdx::SymbolRecord& record) {
  // The record is read field by field, 1 + 1 + 2 + 4 = 8 bytes, so neither struct padding nor host
  // byte order affects the layout.
  return ReadBytes(f, &record.character, 1) && ReadBytes(f, &record.codeLength, 1) &&
         ReadI16(f, record.letterCode) && ReadU32(f, record.codeBits);
}

// Reads the header fields up to the symbol table.
LoadResult ReadHeader(std::FILE* f, Dictionary& d) {
  char magic[4];
  if (!ReadBytes(f, magic, sizeof magic)) return LoadResult::ShortHeader;
  if (std::memcmp(magic, qdx::kMagic, sizeof magic) != 0) return LoadResult::NotADictionary;

  std::uint16_t slots;
  if (!ReadU16(f, slots)) return LoadResult::ShortHeader;
  // The bound is checked before the loops, so indices into blockOffsets and wordCounts stay below
  // kMaxSlots.
  if (slots > qdx::kMaxSlots) return LoadResult::UnsupportedHeader;
  d.slotCount = slots;
  for (int i = 0; i < slots; ++i) {
    if (!ReadI32(f, d.blockOffsets[i])) return LoadResult::ShortHeader;
  }
  for (int i = 0; i < slots; ++i) {
    if (!ReadI32(f, d.wordCounts[i])) return LoadResult::ShortHeader;
  }
  // A description without its NUL shows all its 80 bytes.
  if (!ReadBytes(f, d.description, qdx::kDescriptionSize)) return LoadResult::ShortHeader;
  // The array holds kDescriptionSize + 1 chars, leaving room for this terminator.
  d.description[qdx::kDescriptionSize] = '\0';

  std::int16_t alphabetSize, anagramBound;
  if (!ReadI16(f, alphabetSize) || !ReadI16(f, anagramBound)) return LoadResult::ShortHeader;
  // Negative sizes are refused here, because the letter-code checks in ReadSymbolTable compare
  // against these values.
  if (alphabetSize < 0 || alphabetSize > qdx::kMaxAlphabetSize || anagramBound < 0 ||
      anagramBound > qdx::kMaxAnagramBound) {
    return LoadResult::UnsupportedHeader;
  }
  d.alphabet.alphabetSize = alphabetSize;
  d.alphabet.anagramBound = anagramBound;
  return LoadResult::Loaded;
}

LoadResult ReadSymbolTable(std::FILE* f, Dictionary& d) {
  // All 256 records are read first, then checked, so a file that ends early reports ShortHeader
  // before any range error.
  qdx::SymbolRecord records[qdx::kSymbolCount];
  for (auto& record : records) {
    if (!ReadRecord(f, record)) return LoadResult::ShortHeader;
  }
  // Letter codes index the matcher's tables, sized for the largest alphabet;
  // every letter code must be counted by both the matcher and the compiler.
  for (const auto& record : records) {
    // Negative letter codes, which mark non-letters, pass all three tests. For example, with
    // alphabetSize 26, a code of 25 passes and 26 is refused.
    if (record.letterCode >= qdx::kMaxAlphabetSize || record.letterCode >= d.alphabet.alphabetSize ||
        record.letterCode >= d.alphabet.anagramBound) {
      return LoadResult::UnsupportedHeader;
    }
  }
  // Without a coded, non-letter symbol 0 no word could end.
  const qdx::SymbolRecord& end = records[qdx::kEndOfWordSymbol];
  if (end.codeLength == 0 || end.letterCode >= 0) return LoadResult::BadSymbolTable;

  // Every TreeResult other than Built is reported as the same BadSymbolTable.
  if (BuildDecodingTree(records, d.tree) != TreeResult::Built) return LoadResult::BadSymbolTable;

  std::memset(d.displayCharacters, '!', sizeof d.displayCharacters);
  for (int j = 0; j < qdx::kSymbolCount; ++j) {
    // Every one of the 256 characters is written from the tree's leaves, so the table no longer
    // depends on its initial values.
    d.alphabet.letterCodes[j] = d.tree.LetterCodeOf(j);
    // Only a record whose character field equals its own index gives its letter a display
    // character. If several symbols share a letter code, the highest index wins.
    if (records[j].letterCode >= 0 && records[j].character == j) {
      d.displayCharacters[records[j].letterCode] = static_cast<char>(j);
    }
  }
  return LoadResult::Loaded;
}

LoadResult ReadDictionary(const char* fileName, Dictionary& d) {
  // The File closes the stream on every return below.
  File file(std::fopen(fileName, "rb"));
  if (!file) return LoadResult::CannotOpen;
  LoadResult result = ReadHeader(file.get(), d);
  if (result != LoadResult::Loaded) return result;
  // The symbol table is read from where the header left the stream.
  return ReadSymbolTable(file.get(), d);
}

}  // namespace

const char* DescribeLoadResult(LoadResult result) {
  switch (result) {
    case LoadResult::Loaded: return "loaded";
    case LoadResult::NoFileName: return "no dictionary file named";
    case LoadResult::CannotOpen: return "the file cannot be opened";
    case LoadResult::NotADictionary: return "not a QDX dictionary";
    case LoadResult::ShortHeader: return "the dictionary header is incomplete";
    case LoadResult::UnsupportedHeader: return "the dictionary header holds values out of range";
    case LoadResult::BadSymbolTable: return "the dictionary's symbol table is damaged";
  }
  return "unknown";
}

bool LoadDictionary(const char* fileName) {
  State& state = Current();
  // A repeated load of the loaded name returns at once without reopening the file.
  if (state.loaded && fileName && state.fileName && *state.fileName == fileName) return true;

  // Cleared before reading, so a failed load leaves DictionaryLoaded() false. The name is still
  // recorded on the next line.
  state.loaded = false;
  state.fileName = fileName ? std::make_unique<std::string>(fileName) : nullptr;
  if (!fileName) {
    state.result = LoadResult::NoFileName;
    return false;
  }
  // The tables are read into a separate Dictionary, so a failing check never touches the current
  // one. After a failure, state.dictionary keeps whatever it held before.
  auto fresh = std::make_unique<Dictionary>();
  state.result = ReadDictionary(fileName, *fresh);
  if (state.result != LoadResult::Loaded) return false;
  // The whole struct is copied, tree and fast tables included.
  state.dictionary = *fresh;
  state.loaded = true;
  return true;
}

bool DictionaryLoaded() { return Current().loaded; }

const char* DictionaryFileName() {
  const State& state = Current();
  return state.fileName ? state.fileName->c_str() : nullptr;
}

LoadResult DictionaryLoadResult() { return Current().result; }

// This returns the last tables that loaded, or the initial ones, whatever DictionaryLoaded() says.
const Dictionary& CurrentDictionary() { return Current().dictionary; }

DictionarySummary SummarizeDictionary(const Dictionary& dictionary) {
  DictionarySummary summary;
  // For counts {0, 0, 5, 0, 7}: entries is 12, shortest is 2 and longest is 4. Non-positive counts
  // are skipped entirely.
  for (int length = 0; length < dictionary.slotCount; ++length) {
    const std::int32_t count = dictionary.wordCounts[length];
    if (count <= 0) continue;
    summary.entries += count;
    if (summary.shortest == 0) summary.shortest = length;
    summary.longest = length;
  }
  return summary;
}

}  // namespace lom
