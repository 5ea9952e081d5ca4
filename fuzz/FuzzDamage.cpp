// Fuzz target for damage to a real dictionary. At start it builds a dictionary
// of about 40 KB, with its checksum record, from fuzz/words.txt (one word in
// fifty of the Debian word list the default dictionary comes from), larger
// than any input of the dictionary target and spanning several of the reader's reads.
// The input is a list of edits to that file, five bytes each: an operation,
// a position (24 bits, taken modulo the file's size) and a value. The
// operations flip bits of a byte, set a byte, cut the file, insert a byte and
// remove one.
//
// Every outcome must be one of three: the loader refuses the file; damage is
// reported (a block that cannot be read whole, or a checksum that is wrong or
// missing); or every length reads exactly the words it was built with. Words
// that differ with nothing reported trap, as does a file without a checksum
// whose mark (block offset entry 0) was not touched. Two ways past the
// checksum are deliberate and not faults: a record rewritten with the new
// bytes' checksum, and a record removed together with its mark; those inputs
// are let go.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/QdxFormat.h"
#include "dictionary/WordReader.h"
#include "fuzz/FuzzScratch.h"
#include "pattern/MatchEngine.h"
#include "tools/mkdict/DictionaryBuilder.h"

namespace lom::fuzz {
namespace {

using Words = std::vector<std::vector<std::string>>;  // by length

struct Reading {
  Words words = Words(qdx::kMaxSlots);
  bool damaged = false;
};

// Every length of the dictionary read with `*`, and whether any block
// reported damage.
Reading ReadEverything(const Dictionary& dictionary, MatchEngine& matcher) {
  Reading reading;
  WordReader reader(dictionary);
  for (int length = 1; length < dictionary.slotCount; ++length) {
    matcher.SetLength(length);
    if (reader.SeekLength(length)) {
      for (long calls = 0;; ++calls) {
        if (calls > 1000000) __builtin_trap();  // the block never ends
        const WordReader::Result result =
            reader.NextMatch([&matcher](const LetterCode* word) { return matcher.MatchWord(word); });
        if (result == WordReader::Result::Matched) reading.words[length].emplace_back(reader.MatchText());
        if (result == WordReader::Result::EndOfBlock || result == WordReader::Result::ReadFailed) break;
      }
    }
    reading.damaged = reading.damaged || reader.BlockDamage() != WordReader::Damage::None;
  }
  return reading;
}

std::uint32_t U32At(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

struct Base {
  std::string bytes;
  Words words;
  std::uint32_t checksum = 0;    // as its record holds it
  std::uint32_t recordMark = 0;  // block offset entry 0
};

const Base& TheBase(MatchEngine& matcher) {
  static const Base* base = [&matcher] {
    DictionaryBuilder builder;
    std::ifstream list(LOM_FUZZ_BASE_WORDS, std::ios::binary);
    if (!builder.AddWordList(list) || builder.CountWords(WordResult::Added) < 1000) __builtin_trap();
    const std::string path = ScratchPath("base.qdx");
    if (!builder.Write(path, "words for the damage target").written) __builtin_trap();
    auto* b = new Base;  // kept for the whole run
    b->bytes = ReadScratchFile(path);
    // The sound file reads whole, with a correct checksum: the words it was built with.
    const DictionaryLoad load = LoadDictionary(path);
    if (!load.Loaded() || load.dictionary->checksum != ChecksumState::Correct) __builtin_trap();
    matcher.Compile("*", load.dictionary->alphabet);
    Reading reading = ReadEverything(*load.dictionary, matcher);
    if (reading.damaged) __builtin_trap();
    b->words = std::move(reading.words);
    b->checksum = U32At(b->bytes, b->bytes.size() - 4);
    b->recordMark = U32At(b->bytes, qdx::BlockOffsetsAt());
    return b;
  }();
  return *base;
}

std::string ApplyEdits(std::string bytes, std::string_view edits) {
  for (std::size_t at = 0; at + 5 <= edits.size(); at += 5) {
    const auto op = static_cast<unsigned char>(edits[at]) % 5;
    const std::uint32_t where = static_cast<unsigned char>(edits[at + 1]) |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(edits[at + 2])) << 8 |
                                static_cast<std::uint32_t>(static_cast<unsigned char>(edits[at + 3])) << 16;
    const char value = edits[at + 4];
    if (bytes.empty()) {
      if (op == 3) bytes += value;
      continue;
    }
    const std::size_t position = where % bytes.size();
    switch (op) {
      case 0: bytes[position] = static_cast<char>(bytes[position] ^ (value != 0 ? value : 1)); break;
      case 1: bytes[position] = value; break;
      case 2: bytes.resize(position); break;
      case 3: bytes.insert(position, 1, value); break;
      case 4: bytes.erase(position, 1); break;
    }
  }
  return bytes;
}

}  // namespace
}  // namespace lom::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lom;
  using namespace lom::fuzz;
  static MatchEngine* const matcher = new MatchEngine;
  const Base& base = TheBase(*matcher);
  const std::string bytes = ApplyEdits(base.bytes, std::string_view(reinterpret_cast<const char*>(data), size));

  static const std::string path = ScratchPath("damaged.qdx");
  WriteScratchFile(path, bytes);
  const DictionaryLoad load = LoadDictionary(path);
  if (!load.Loaded()) {
    if (load.dictionary || load.Describe().empty()) __builtin_trap();
    return 0;
  }
  const ChecksumState checksum = load.dictionary->checksum;
  matcher->Compile("*", load.dictionary->alphabet);
  if (!matcher->IsCompiled()) return 0;
  const Reading reading = ReadEverything(*load.dictionary, *matcher);
  if (reading.damaged || (checksum != ChecksumState::Correct && checksum != ChecksumState::None)) return 0;

  // Nothing reported. Past the checksum only on purpose: a record rewritten
  // for the new bytes, or removed along with the mark that points at it.
  if (checksum == ChecksumState::Correct && U32At(bytes, bytes.size() - 4) != base.checksum) return 0;
  if (checksum == ChecksumState::None &&
      (bytes.size() < qdx::BlockOffsetsAt() + 4 || U32At(bytes, qdx::BlockOffsetsAt()) != base.recordMark)) {
    return 0;
  }
  if (checksum == ChecksumState::None) __builtin_trap();  // the record vanished, its mark did not
  if (reading.words != base.words) __builtin_trap();
  return 0;
}
