// Writes the damaged dictionaries of tests/data and their manifest,
// corrupt-dictionaries.txt, which names the outcome each one must have.
//
// The files are committed so that the reader is tested against fixed bytes
// that no later change to the writer or the test helpers can quietly repair.
// This program is how they were made: run it by hand after changing the set,
// never from the build.
//
//   MakeCorruptDictionaries <directory>
//
// Each file starts from one of two tiny dictionaries and carries one piece of
// damage, so that its outcome has a single cause.
#include <cstdio>
#include <string>
#include <vector>

#include "dictionary/QdxFormat.h"
#include "tests/support/CraftedDictionary.h"
#include "tools/mkdict/QdxWriter.h"

namespace lom::test {
namespace {

struct CorruptFile {
  std::string name;
  std::string bytes;
  std::string outcome;  // as the manifest writes it
};

constexpr int kExampleSlots = 3;  // the worked example's

std::string Example() { return EncodeQdx(WorkedExample()); }

std::string Truncated(long size) { return Example().substr(0, static_cast<std::size_t>(size)); }

std::string Patched16(long at, int value) {
  std::string bytes = Example();
  PatchU16(bytes, at, value);
  return bytes;
}

// The stream files share one code with a hole in it: a = 10, b = 110,
// - = 1110 (not a letter), end of word = 0; nothing is coded 1111.
QdxContents StreamBase(int slots) {
  return CraftDictionary({{0, 1, 0, -1}, {'a', 2, 0b10, 0}, {'b', 3, 0b110, 1}, {'-', 4, 0b1110, -1}}, slots);
}

// The header of StreamBase(slots) and hand-written blocks. Units are padded
// with zero bits, which decode as ends of words: a block meant to stop without
// its ending word must fill its last unit exactly.
std::string WithBlocks(int slots, const std::vector<std::pair<int, BitStream>>& blocks) {
  std::string file = EncodeQdx(StreamBase(slots));
  for (const auto& [slot, block] : blocks) AppendBlock(file, slot, block.Bytes());
  return file;
}

std::string ReadFailed(int length, const std::vector<std::string>& matchesBefore) {
  std::string outcome = "readfailed:" + std::to_string(length) + ":";
  for (std::size_t i = 0; i < matchesBefore.size(); ++i) outcome += (i ? "," : "") + matchesBefore[i];
  return outcome;
}

std::vector<CorruptFile> CorruptFiles() {
  std::vector<CorruptFile> files;
  const std::string refusedShort = "refused:ShortHeader";
  const std::string unsupported = "refused:UnsupportedHeader";
  const std::string badTable = "refused:BadSymbolTable";

  // Files that are not dictionaries at all.
  files.push_back({"empty.qdx", "", refusedShort});
  files.push_back({"zeros.qdx", std::string(Example().size(), '\0'), "refused:NotADictionary"});
  {
    std::string bytes = Example();
    bytes[3] = '1';
    files.push_back({"wrong-magic.qdx", bytes, "refused:NotADictionary"});
  }

  // A header cut short inside each of its fields.
  const int n = kExampleSlots;
  files.push_back({"short-in-magic.qdx", Truncated(2), refusedShort});
  files.push_back({"short-in-slot-count.qdx", Truncated(qdx::SlotCountAt() + 1), refusedShort});
  files.push_back({"short-in-block-offsets.qdx", Truncated(qdx::BlockOffsetsAt() + 4 + 2), refusedShort});
  files.push_back({"short-in-word-counts.qdx", Truncated(qdx::WordCountsAt(n) + 8 + 1), refusedShort});
  files.push_back({"short-in-description.qdx", Truncated(qdx::DescriptionAt(n) + 40), refusedShort});
  files.push_back({"short-in-alphabet-size.qdx", Truncated(qdx::AlphabetSizeAt(n) + 1), refusedShort});
  files.push_back({"short-in-anagram-bound.qdx", Truncated(qdx::AnagramBoundAt(n) + 1), refusedShort});
  // One byte short: the last record's code bits.
  files.push_back({"short-in-symbol-table.qdx", Truncated(qdx::HeaderSize(n) - 1), refusedShort});

  // Header values just beyond what the reader's tables hold; each file keeps
  // the others valid so that only the one limit refuses it.
  {
    QdxContents contents = WorkedExample();
    contents.slotCount = qdx::kMaxSlots + 1;
    files.push_back({"slot-count-33.qdx", EncodeQdx(contents), unsupported});
  }
  files.push_back({"alphabet-size-129.qdx", Patched16(qdx::AlphabetSizeAt(n), qdx::kMaxAlphabetSize + 1), unsupported});
  files.push_back({"anagram-bound-257.qdx", Patched16(qdx::AnagramBoundAt(n), qdx::kMaxAnagramBound + 1), unsupported});
  {
    // Alphabet and bound are as large as allowed, so only the letter code is out of range.
    QdxContents contents = WorkedExample();
    contents.alphabetSize = qdx::kMaxAlphabetSize;
    contents.anagramBound = qdx::kMaxAnagramBound;
    contents.records['b'].letterCode = qdx::kMaxAlphabetSize;
    files.push_back({"letter-code-128.qdx", EncodeQdx(contents), unsupported});
  }

  // Symbol tables that do not make a decoding tree.
  {
    // 255 codes of 32 bits, each on a path of its own, need far more than the
    // tree's 255 internal nodes.
    std::string bytes = Example();
    for (int j = 1; j < qdx::kSymbolCount; ++j) {
      bytes[SymbolRecordAt(n, j) + 1] = 32;
      PatchI32(bytes, SymbolRecordAt(n, j) + 4, static_cast<std::int32_t>(0x80000000u | j << 8));
    }
    files.push_back({"tree-overflow.qdx", bytes, badTable});
  }
  {
    // c = 1 is a prefix of a = 10.
    std::string bytes = Example();
    bytes[SymbolRecordAt(n, 'c') + 1] = 1;
    PatchI32(bytes, SymbolRecordAt(n, 'c') + 4, 1);
    files.push_back({"not-a-prefix-code.qdx", bytes, badTable});
  }

  // Headers that load, with a block that is not there.
  {
    // No slots at all: a dictionary without words, not a damaged one.
    QdxContents contents = WorkedExample();
    contents.slotCount = 0;
    files.push_back({"slot-count-0.qdx", EncodeQdx(contents), "noblock:1"});
  }
  {
    std::string bytes = Example();
    PatchI32(bytes, qdx::BlockOffsetsAt() + 4 * 2, static_cast<std::int32_t>(bytes.size() + 100));
    files.push_back({"offsets-past-end.qdx", bytes, "noblock:2"});
  }

  // Length blocks the reader cannot read to their end. Each keeps the words
  // before the damage.
  const QdxContents base = StreamBase(3);
  {
    BitStream block;
    block.PutWord(base, "ab");
    block.Put(4, 0b1111);
    files.push_back({"unassigned-branch.qdx", WithBlocks(3, {{2, block}}), ReadFailed(2, {"ab"})});
  }
  {
    // The last block lacks its ending word: 6 + 6 + 4 bits fill one unit, and
    // the file ends inside the word that "-" begins.
    BitStream block;
    block.PutWord(base, "ab");
    block.PutWord(base, "ba");
    block.PutText(base, "-");
    files.push_back({"end-inside-word.qdx", WithBlocks(3, {{2, block}}), ReadFailed(2, {"ab", "ba"})});
  }
  {
    // Slot 2 lacks its ending word (10 + 6 bits, one unit), so its reading runs
    // on into the three-letter words of slot 3.
    BitStream two;
    two.PutWord(base, "a-b");
    two.PutWord(base, "ab");
    BitStream three;
    three.PutWord(base, "aab");
    three.PutWord(base, "bab");
    three.Put(1, 0);
    files.push_back({"runs-into-next-block.qdx", WithBlocks(4, {{2, two}, {3, three}}), ReadFailed(2, {"a-b", "ab"})});
  }
  {
    // A word of one letter too many in the middle of its block: nothing after it is read.
    QdxContents contents = StreamBase(3);
    contents.words[2] = {"ab", "aba", "ba"};
    files.push_back({"word-longer-than-slot.qdx", EncodeQdx(contents), ReadFailed(2, {"ab"})});
  }
  {
    // 249 bytes of display text are the most a word may have; 250 are not read.
    QdxContents contents = StreamBase(3);
    const std::string longest = "ab" + std::string(qdx::kMaxDisplayBytes - 2, '-');
    contents.words[2] = {longest, "ba" + std::string(qdx::kMaxDisplayBytes - 1, '-')};
    files.push_back({"display-text-250.qdx", EncodeQdx(contents), ReadFailed(2, {longest})});
  }
  return files;
}

const char kManifestHeader[] =
    "# Damaged dictionaries and the outcome each must have; CorruptDictionaryTest\n"
    "# checks every line, and that every .qdx file here has one.\n"
    "#\n"
    "# Made by tests/data/MakeCorruptDictionaries.cpp, which writes this file too.\n"
    "# To change the set, edit that program and run, from the repository root:\n"
    "#   cmake --build <build> --target MakeCorruptDictionaries\n"
    "#   <build>/bin/MakeCorruptDictionaries tests/data\n"
    "#\n"
    "# One line per file: `file outcome`, the outcome being one of\n"
    "#   refused:<LoadResult>   LoadDictionary refuses the file with that result\n"
    "#   noblock:<length>       the file loads; that length has no block to read\n"
    "#   readfailed:<length>:<matches>\n"
    "#                          the file loads; reading that length with a pattern\n"
    "#                          that accepts every word gives these matches\n"
    "#                          (comma-separated, possibly none), then ReadFailed\n";

}  // namespace
}  // namespace lom::test

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
    return 2;
  }
  const std::string directory = argv[1];
  std::string manifest = lom::test::kManifestHeader;
  std::string error;
  for (const lom::test::CorruptFile& file : lom::test::CorruptFiles()) {
    if (!lom::WriteFileBytes(directory + "/" + file.name, file.bytes, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    manifest += file.name + " " + file.outcome + "\n";
  }
  if (!lom::WriteFileBytes(directory + "/corrupt-dictionaries.txt", manifest, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
