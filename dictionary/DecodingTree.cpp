// Builds the decoding tree and the 8-bit fast table (see DecodingTree.h).
#include "dictionary/DecodingTree.h"

namespace lom {
namespace {

constexpr std::int32_t kLastNode = DecodingTree::kNodeCount - 1;

std::int32_t& Child(DecodingTree& tree, std::int32_t node, unsigned bit) {
  return bit ? tree.nodes[node].second : tree.nodes[node].first;
}

bool HasChildren(const DecodingTree& tree, std::int32_t node) {
  return tree.nodes[node].first != DecodingTree::kUnassigned || tree.nodes[node].second != DecodingTree::kUnassigned;
}

// Numbers an unassigned child; false when the tree has no number left.
bool NumberChild(DecodingTree& tree, std::int32_t node, unsigned bit, std::int32_t& nextFree) {
  std::int32_t& child = Child(tree, node, bit);
  if (child != DecodingTree::kUnassigned) return true;
  if (nextFree > kLastNode) return false;
  child = nextFree++;
  return true;
}

TreeResult InsertCode(DecodingTree& tree, int symbol, int length, std::uint32_t bits, std::int32_t& nextFree) {
  std::int32_t node = DecodingTree::kRoot;
  for (int k = length - 1; k >= 1; --k) {
    if (!NumberChild(tree, node, 0, nextFree) || !NumberChild(tree, node, 1, nextFree)) {
      return TreeResult::Overflow;
    }
    node = Child(tree, node, (bits >> k) & 1u);
    // A leaf on the way means a shorter code is a prefix of this one.
    if (!DecodingTree::IsInternal(node)) return TreeResult::NotPrefixCode;
  }
  std::int32_t& slot = Child(tree, node, bits & 1u);
  // A number handed out in passing and never used is free to take; a leaf, or
  // a node with branches below it, belongs to another code.
  if (DecodingTree::IsLeaf(slot) || (DecodingTree::IsInternal(slot) && HasChildren(tree, slot))) {
    return TreeResult::NotPrefixCode;
  }
  slot = symbol;
  return TreeResult::Built;
}

void BuildFastTable(DecodingTree& tree) {
  for (int v = 0; v < 256; ++v) {
    std::int32_t node = DecodingTree::kRoot;
    for (int i = 0; i < 8 && DecodingTree::IsInternal(node); ++i) {
      node = Child(tree, node, (static_cast<unsigned>(v) >> i) & 1u);
    }
    tree.fast[v] = node;
    tree.fastLength[v] = DecodingTree::IsLeaf(node) ? static_cast<std::uint8_t>(tree.nodes[node].first) : 0;
  }
}

// The leaf reached from the root by the low bits of `v`, and how many bits it
// took; kUnassigned when no leaf lies within `available` bits.
std::int32_t WalkBits(const DecodingTree& tree, unsigned v, int available, int& used) {
  std::int32_t node = DecodingTree::kRoot;
  for (used = 0; used < available && DecodingTree::IsInternal(node); ++used) {
    node = (v >> used & 1u) ? tree.nodes[node].second : tree.nodes[node].first;
  }
  return DecodingTree::IsLeaf(node) ? node : DecodingTree::kUnassigned;
}

void BuildMultiTable(DecodingTree& tree) {
  constexpr int kBits = DecodingTree::kMultiBits;
  for (unsigned v = 0; v < (1u << kBits); ++v) {
    std::uint64_t text = 0, codes = 0;
    unsigned used = 0, characters = 0, letters = 0;
    bool ends = false;
    while (characters < DecodingTree::kMultiMost && !ends) {
      int length = 0;
      const std::int32_t symbol = WalkBits(tree, v >> used, kBits - static_cast<int>(used), length);
      if (symbol == DecodingTree::kUnassigned) break;
      text |= static_cast<std::uint64_t>(symbol) << (8 * characters++);
      const LetterCode code = tree.LetterCodeOf(symbol);
      if (code != kNotALetter) codes |= static_cast<std::uint64_t>(code) << (8 * letters++);
      used += static_cast<unsigned>(length);
      ends = symbol == qdx::kEndOfWordSymbol;
    }
    tree.multi[v] = text | std::uint64_t{used} << 24 | codes << 32 | std::uint64_t{characters} << 56 |
                    std::uint64_t{letters} << 58 | std::uint64_t{ends} << 60;
  }
}

}  // namespace

TreeResult BuildDecodingTree(const qdx::SymbolRecord (&records)[qdx::kSymbolCount], DecodingTree& tree) {
  for (int n = DecodingTree::kRoot; n < DecodingTree::kNodeCount; ++n) {
    tree.nodes[n] = {DecodingTree::kUnassigned, DecodingTree::kUnassigned};
  }
  std::int32_t nextFree = DecodingTree::kRoot + 1;
  for (int j = 0; j < qdx::kSymbolCount; ++j) {
    const qdx::SymbolRecord& record = records[j];
    if (record.codeLength > qdx::kMaxCodeLength) return TreeResult::CodeTooLong;
    if (record.codeLength != 0) {
      TreeResult inserted = InsertCode(tree, j, record.codeLength, record.codeBits, nextFree);
      if (inserted != TreeResult::Built) return inserted;
    }
    const bool isLetter = record.letterCode >= 0;
    tree.nodes[j] = {record.codeLength, isLetter ? record.letterCode : kNotALetter};
  }
  BuildFastTable(tree);
  BuildMultiTable(tree);
  return TreeResult::Built;
}

}  // namespace lom
