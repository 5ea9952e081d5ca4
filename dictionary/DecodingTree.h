// The Huffman decoding tree of a dictionary, built from its symbol table.
//
// Nodes 0 to 255 are the leaves, one per symbol; nodes 256 to 510 are internal,
// 256 being the root. Codes are inserted in record order, and every internal
// node passed through numbers both of its children at once, so a table that
// places long codes before short ones spends more numbers than it has internal
// nodes. The same construction runs in the reader and, as a check, in the
// builder, so a dictionary the builder writes is one the reader can hold.
//
// The fast table maps every 8-bit value to the node reached from the root by
// following its bits from bit 0 upward (at most 8 steps, stopping at a leaf),
// so codes of up to 8 bits decode with one lookup.
#ifndef LOM_DICTIONARY_DECODINGTREE_H
#define LOM_DICTIONARY_DECODINGTREE_H

#include <cstdint>

#include "dictionary/LetterCode.h"
#include "dictionary/QdxFormat.h"

namespace lom {

struct DecodingTree {
  static constexpr int kLeafCount = 256;
  static constexpr int kRoot = 256;
  static constexpr int kNodeCount = 511;
  static constexpr std::int32_t kUnassigned = -1;

  // A leaf holds (code length, letter code), the letter code being kNotALetter
  // for a character that is not a letter; an internal node holds its children
  // for bit 0 and bit 1, kUnassigned where the code has no branch.
  struct Node {
    std::int32_t first;
    std::int32_t second;
  };

  Node nodes[kNodeCount];
  std::int32_t fast[256];
  // The code length where fast[v] is a leaf, else 0: read beside fast[v], so
  // a short code costs one round of loads.
  std::uint8_t fastLength[256];

  // Up to three codes at once: for every 12-bit value, the codes it holds
  // from its low bits up, stopping after the one that ends a word. Most
  // letters have short codes, so a word decodes in three or four lookups.
  // Each entry is one 64-bit load, laid out so that the decoder stores its
  // characters and its letter codes with one 32-bit store each:
  //   bits  0-23  the characters, first in the lowest byte
  //   bits 24-31  the bits the codes take; 0 when the first code is longer
  //               than 12 bits or no code holds the value
  //   bits 32-55  the letter codes of those that are letters, in order
  //   bits 56-57  how many characters, 58-59 how many letters, 60 whether
  //               the last one ends the word
  static constexpr int kMultiBits = 12;
  using Multi = std::uint64_t;
  static constexpr int kMultiMost = 3;
  static unsigned MultiCodeBits(Multi e) { return static_cast<unsigned>(e >> 24) & 0xFF; }
  static std::uint32_t MultiText(Multi e) { return static_cast<std::uint32_t>(e); }
  static std::uint32_t MultiCodes(Multi e) { return static_cast<std::uint32_t>(e >> 32); }
  Multi multi[1 << kMultiBits];
  static bool IsLeaf(std::int32_t n) { return n >= 0 && n < kLeafCount; }
  static bool IsInternal(std::int32_t n) { return n >= kRoot && n < kNodeCount; }
  int CodeLength(std::int32_t leaf) const { return nodes[leaf].first; }
  LetterCode LetterCodeOf(std::int32_t leaf) const { return static_cast<LetterCode>(nodes[leaf].second); }
};

enum class TreeResult {
  Built,
  // The construction needs a node number above 510.
  Overflow,
  // A code is a prefix of another, or two symbols share a code.
  NotPrefixCode,
  // A code length above 32.
  CodeTooLong,
};

// Builds the tree and its fast table from the 256 records. The records' letter
// codes must already be valid (below 128, or negative).
TreeResult BuildDecodingTree(const qdx::SymbolRecord (&records)[qdx::kSymbolCount], DecodingTree& tree);

}  // namespace lom

#endif
