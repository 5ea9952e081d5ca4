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

  // The same for two codes at once: for every 12-bit value, the first code
  // it holds and, unless that one ends a word, the code after it, when they
  // fit. Most letters have short codes, so a word decodes in about half as
  // many rounds of loads.
  static constexpr int kPairBits = 12;
  struct Pair {
    std::uint8_t first;
    std::uint8_t second;   // symbol 0 when there is no second code
    std::uint8_t lengths;  // the first code's length, and in the high half both codes' length; 0: longer than 12 bits
    std::uint8_t flags;
    LetterCode firstCode;   // the letter codes of the two, kNotALetter for
    LetterCode secondCode;  // characters that are not letters and for none
    std::uint8_t letters;   // how many of the two are letters
    std::uint8_t unused;
    static constexpr std::uint8_t kHasSecond = 1;
    static constexpr std::uint8_t kEndsWord = 2;
    static constexpr std::uint8_t kFirstIsLetter = 4;
    int FirstLength() const { return lengths & 0xF; }
    int Length() const { return lengths >> 4; }
  };
  Pair pairs[1 << kPairBits];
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
