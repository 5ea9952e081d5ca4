// The QDX dictionary file format, shared by the reader (Dictionary,
// WordReader) and the builder (lom-mkdict).
//
// A file is a fixed header, a 256-entry symbol table that is both the Huffman
// code of the word streams and the dictionary's alphabet, then one bit stream
// per word length. All numbers are little-endian; offsets count from the start
// of the file.
//
//   offset        size  field
//   0             4     magic "QDX0"
//   4             2     slot count N (unsigned); slot L holds the words of L letters
//   6             4N    block offsets (signed); entry 0 is never read
//   6+4N          4N    word counts (signed); entry 0 is 0
//   6+8N          80    description, NUL-ended
//   86+8N         2     alphabet size A (signed): letter codes the matcher counts
//   88+8N         2     anagram bound B (signed): letter codes the compiler counts
//   90+8N         2048  256 symbol records of 8 bytes, record j for byte value j:
//                         +0 canonical character, +1 code length (0 = uncoded),
//                         +2 letter code (signed; negative = not a letter),
//                         +4 code bits (the low `code length` bits)
//
// A length block is read as 16-bit little-endian units, bits from bit 0 up; each
// code is sent most significant code bit first. A word is the codes of its
// characters followed by the code of symbol 0; the block ends with a word
// without letters.
//
// lom-mkdict ends the file with a checksum record after the last block, where
// a reader that follows the block offsets never looks, and points block offset
// entry 0, which no reader reads, at it:
//
//   offset  size  field
//   0       8     magic "QDXCRC32"
//   8       4     covered length: the bytes before the record, from offset 0
//   12      4     their CRC-32C
//
// Files written without one, and by other writers, read as before; see
// DictionaryChecksum.h for how a reader tells them from damaged ones.
//
// A dictionary built from graded sources also holds a grade table: where
// each commonness grade starts in each length's block (DictionaryGrades.h).
// It lies between the last block and the checksum record, so the record
// covers it and a reader that follows the block offsets never sees it; a
// reader finds it from its trailer, which ends where the checksum record
// starts. With N the header's slot count and R the number of runs:
//
//   offset    size  field
//   0         2N    run counts (unsigned); entry L counts the runs of length L, entry 0 is 0
//   2N        6R    the runs, length by length, each first row ascending:
//                     +0 first row (unsigned 32-bit), +4 grade (unsigned 16-bit, from 1)
//   2N+6R     2     slot count N, as the header's
//   2N+6R+2   4     the table's size in bytes, this trailer included: 2N+6R+14
//   2N+6R+6   8     magic "QDXGRADE"
//
// A run's words are those from its first row to the next run's, or to the
// end of the block; rows before a length's first run are ungraded.
#ifndef LOM_DICTIONARY_QDXFORMAT_H
#define LOM_DICTIONARY_QDXFORMAT_H

#include <cstdint>

namespace lom::qdx {

inline constexpr char kMagic[4] = {'Q', 'D', 'X', '0'};

// The reader's tables hold 32 length slots, so a word has at most 31 letters.
inline constexpr int kMaxSlots = 32;
inline constexpr int kMaxWordLetters = kMaxSlots - 1;

inline constexpr int kDescriptionSize = 80;
inline constexpr int kSymbolCount = 256;
inline constexpr int kSymbolRecordSize = 8;
inline constexpr int kSymbolTableSize = kSymbolCount * kSymbolRecordSize;

inline constexpr int kMaxCodeLength = 32;
// Letter codes are below 128: the matcher's letter sets and counts hold no more.
inline constexpr int kMaxAlphabetSize = 128;
// The pattern compiler counts anagram letters in 256 counters.
inline constexpr int kMaxAnagramBound = 256;

// Symbol 0 ends a word and, as the byte NUL, its display text.
inline constexpr int kEndOfWordSymbol = 0;
// A word's display text, all its characters, fits a 250-byte buffer with its NUL.
inline constexpr int kMaxDisplayBytes = 249;

inline constexpr char kChecksumMagic[8] = {'Q', 'D', 'X', 'C', 'R', 'C', '3', '2'};
inline constexpr int kChecksumRecordSize = 16;

inline constexpr char kGradeMagic[8] = {'Q', 'D', 'X', 'G', 'R', 'A', 'D', 'E'};
inline constexpr int kGradeTrailerSize = 14;
inline constexpr int kGradeRunSize = 6;
// A length has a run per grade: scowl has a dozen levels, a scored list 101.
inline constexpr int kMaxGradeRuns = 1024;
inline constexpr long kMaxGradeTableSize = 2L * kMaxSlots + 6L * kMaxGradeRuns * (kMaxSlots - 1) + kGradeTrailerSize;

// Field positions for a header of `slotCount` slots.
constexpr long SlotCountAt() { return 4; }
constexpr long BlockOffsetsAt() { return 6; }
constexpr long WordCountsAt(int slotCount) { return 6 + 4L * slotCount; }
constexpr long DescriptionAt(int slotCount) { return 6 + 8L * slotCount; }
constexpr long AlphabetSizeAt(int slotCount) { return 86 + 8L * slotCount; }
constexpr long AnagramBoundAt(int slotCount) { return 88 + 8L * slotCount; }
constexpr long SymbolTableAt(int slotCount) { return 90 + 8L * slotCount; }
constexpr long HeaderSize(int slotCount) { return SymbolTableAt(slotCount) + kSymbolTableSize; }

// One symbol record as stored.
struct SymbolRecord {
  std::uint8_t character = 0;    // canonical character; names the display character when equal to j
  std::uint8_t codeLength = 0;   // 0: the symbol never occurs in a block
  std::int16_t letterCode = -1;  // negative: not a letter
  std::uint32_t codeBits = 0;
};

}  // namespace lom::qdx

#endif
