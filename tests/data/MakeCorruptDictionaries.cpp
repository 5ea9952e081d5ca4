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

#include "dictionary/DictionaryChecksum.h"
#include "dictionary/QdxFormat.h"
#include "tests/support/CraftedDictionary.h"
#include "tools/mkdict/QdxWriter.h"
#include "tools/mkdict/ReplaceFile.h"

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

// A hand-written block, and the words the header counts in it: those
// written, the damaged one included, so that the count is no second cause.
struct Block {
  int slot;
  BitStream stream;
  int count;
};

// The header of StreamBase(slots) and hand-written blocks. Units are padded
// with zero bits, which decode as ends of words: a block meant to stop without
// its ending word must fill its last unit exactly.
std::string WithBlocks(int slots, const std::vector<Block>& blocks) {
  std::string file = EncodeQdx(StreamBase(slots));
  for (const Block& block : blocks) {
    AppendBlock(file, block.slot, block.stream.Bytes());
    PatchI32(file, qdx::WordCountsAt(slots) + 4L * block.slot, block.count);
  }
  return file;
}

std::string ReadFailed(int length, const std::string& damage, const std::vector<std::string>& matchesBefore) {
  std::string outcome = "readfailed:" + std::to_string(length) + ":" + damage + ":";
  for (std::size_t i = 0; i < matchesBefore.size(); ++i) outcome += (i ? "," : "") + matchesBefore[i];
  return outcome;
}

std::string Unread(int length, const std::string& damage) { return "unread:" + std::to_string(length) + ":" + damage; }

// The worked example as lom-mkdict writes it, with its checksum record.
std::string Checksummed() {
  std::string bytes = Example();
  AppendChecksumRecord(bytes);
  return bytes;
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

  // Control characters, which a terminal would obey: ESC as the code of b,
  // and in the description.
  {
    std::string bytes = Example();
    bytes[SymbolRecordAt(n, 'b') + 1] = 0;
    bytes[SymbolRecordAt(n, 0x1B) + 1] = 2;
    PatchI32(bytes, SymbolRecordAt(n, 0x1B) + 4, 3);
    PatchU16(bytes, SymbolRecordAt(n, 0x1B) + 2, 1);
    files.push_back({"control-character-symbol.qdx", bytes, "refused:ControlCharacter"});
  }
  {
    std::string bytes = Example();
    bytes[qdx::DescriptionAt(n) + 1] = 0x1B;
    files.push_back({"control-character-description.qdx", bytes, "refused:ControlCharacter"});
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
    files.push_back({"offsets-past-end.qdx", bytes, Unread(2, "OutsideFile")});
    // Where the header counts no words, nothing is lost.
    PatchI32(bytes, qdx::WordCountsAt(n) + 4 * 2, 0);
    files.push_back({"offsets-past-end-uncounted.qdx", bytes, "noblock:2"});
  }
  {
    std::string bytes = Example();
    PatchI32(bytes, qdx::BlockOffsetsAt() + 4 * 2, -8);
    files.push_back({"offset-negative.qdx", bytes, Unread(2, "OutsideFile")});
  }
  {
    // Slot 2 takes slot 3's offset, which makes it empty, but counts a word.
    QdxContents contents = StreamBase(4);
    contents.words[2] = {"ab"};
    contents.words[3] = {"aab"};
    std::string bytes = EncodeQdx(contents);
    PatchI32(bytes, qdx::BlockOffsetsAt() + 4 * 2, static_cast<std::int32_t>(qdx::HeaderSize(4) + 2));
    files.push_back({"empty-slot-with-count.qdx", bytes, Unread(2, "WordCount")});
  }

  // Length blocks the reader cannot read to their end. Each keeps the words
  // before the damage.
  const QdxContents base = StreamBase(3);
  {
    BitStream block;
    block.PutWord(base, "ab");
    block.Put(4, 0b1111);
    files.push_back({"unassigned-branch.qdx", WithBlocks(3, {{2, block, 2}}), ReadFailed(2, "BadWord", {"ab"})});
  }
  {
    // The last block lacks its ending word: 6 + 6 + 4 bits fill one unit, and
    // the file ends inside the word that "-" begins.
    BitStream block;
    block.PutWord(base, "ab");
    block.PutWord(base, "ba");
    block.PutText(base, "-");
    files.push_back({"end-inside-word.qdx", WithBlocks(3, {{2, block, 3}}), ReadFailed(2, "CutShort", {"ab", "ba"})});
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
    files.push_back({"runs-into-next-block.qdx", WithBlocks(4, {{2, two, 2}, {3, three, 2}}),
                     ReadFailed(2, "BadWord", {"a-b", "ab"})});
  }
  {
    // A word of one letter too many in the middle of its block: nothing after it is read.
    QdxContents contents = StreamBase(3);
    contents.words[2] = {"ab", "aba", "ba"};
    files.push_back({"word-longer-than-slot.qdx", EncodeQdx(contents), ReadFailed(2, "BadWord", {"ab"})});
  }
  {
    // 249 bytes of display text are the most a word may have; 250 are not read.
    QdxContents contents = StreamBase(3);
    const std::string longest = "ab" + std::string(qdx::kMaxDisplayBytes - 2, '-');
    contents.words[2] = {longest, "ba" + std::string(qdx::kMaxDisplayBytes - 1, '-')};
    files.push_back({"display-text-250.qdx", EncodeQdx(contents), ReadFailed(2, "BadWord", {longest})});
  }

  // Blocks that read whole but hold another number of words than the header
  // counts. No word past the count is handed out.
  {
    std::string bytes = Example();
    PatchI32(bytes, qdx::WordCountsAt(n) + 4 * 2, 2);
    files.push_back({"count-above-block.qdx", bytes, ReadFailed(2, "WordCount", {"ab"})});
  }
  {
    QdxContents contents = StreamBase(3);
    contents.words[2] = {"ab", "ba"};
    std::string bytes = EncodeQdx(contents);
    PatchI32(bytes, qdx::WordCountsAt(3) + 4 * 2, 1);
    files.push_back({"count-below-block.qdx", bytes, ReadFailed(2, "WordCount", {"ab"})});
    PatchI32(bytes, qdx::WordCountsAt(3) + 4 * 2, 0);
    files.push_back({"count-zero-with-words.qdx", bytes, ReadFailed(2, "WordCount", {})});
  }

  // The checksum record lom-mkdict writes, and damage that only it can see:
  // every block still reads whole with the counts the header gives.
  files.push_back({"checksum-correct.qdx", Checksummed(), "checksum:Correct"});
  {
    // "ab" (bits 1 0 1 1 0) becomes "bb" (1 1 1 1 0): a letter turned into
    // another with a code of the same length.
    std::string bytes = Checksummed();
    bytes[qdx::HeaderSize(n)] ^= 0x02;
    files.push_back({"checksum-letter-changed.qdx", bytes, "checksum:Wrong"});
  }
  {
    std::string bytes = Checksummed();
    bytes[qdx::DescriptionAt(n)] ^= 0x20;
    files.push_back({"checksum-description-changed.qdx", bytes, "checksum:Wrong"});
  }
  {
    std::string bytes = Checksummed();
    bytes[bytes.size() - qdx::kChecksumRecordSize + 3] ^= 0x01;
    files.push_back({"checksum-record-magic-changed.qdx", bytes, "checksum:Wrong"});
  }
  {
    std::string bytes = Checksummed();
    bytes[bytes.size() - 1] ^= 0x80;
    files.push_back({"checksum-value-changed.qdx", bytes, "checksum:Wrong"});
  }
  {
    const std::string bytes = Checksummed();
    files.push_back(
        {"checksum-record-cut-off.qdx", bytes.substr(0, bytes.size() - qdx::kChecksumRecordSize), "checksum:Missing"});
    files.push_back({"checksum-bytes-after-record.qdx", bytes + "more", "checksum:Wrong"});
    // A byte lost from the block's padding, or added after it, moves the record.
    const long block = qdx::HeaderSize(n);
    files.push_back({"checksum-byte-lost.qdx", std::string(bytes).erase(block + 1, 1), "checksum:Wrong"});
    files.push_back({"checksum-byte-added.qdx", std::string(bytes).insert(block + 2, 1, '\0'), "checksum:Wrong"});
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
    "#   noblock:<length>       the file loads; that length has no block to read,\n"
    "#                          and nothing is lost by it\n"
    "#   unread:<length>:<Damage>\n"
    "#                          the file loads; that length's block cannot be read\n"
    "#                          at all, for that damage (WordReader::Damage)\n"
    "#   readfailed:<length>:<Damage>:<matches>\n"
    "#                          the file loads; reading that length with a pattern\n"
    "#                          that accepts every word gives these matches\n"
    "#                          (comma-separated, possibly none), then ReadFailed\n"
    "#                          for that damage\n"
    "#   checksum:<ChecksumState>\n"
    "#                          the file loads, every block reads whole, and its\n"
    "#                          checksum record says this\n";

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
    if (!lom::ReplaceFile(directory + "/" + file.name, file.bytes, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    manifest += file.name + " " + file.outcome + "\n";
  }
  if (!lom::ReplaceFile(directory + "/corrupt-dictionaries.txt", manifest, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
