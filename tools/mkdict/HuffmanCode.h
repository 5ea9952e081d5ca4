// HuffmanCode: the prefix code of a dictionary's symbols, worked out from how
// often each symbol occurs.
//
// A plain Huffman code of a real word list can be deeper than the 32 bits a
// symbol record holds (rare accented letters beside very common ones), so the
// lengths come from the package-merge algorithm, which gives the cheapest code
// whose lengths stay within a limit. The code bits are then the canonical code
// of those lengths: shorter codes first, and within a length in symbol order.
#ifndef LOM_TOOLS_MKDICT_HUFFMANCODE_H
#define LOM_TOOLS_MKDICT_HUFFMANCODE_H

#include <cstdint>
#include <vector>

namespace lom {

// Sets `lengths` (one per frequency) to the code lengths of the cheapest prefix
// code with no code longer than `maxLength`: 0 for a symbol of frequency 0, and
// 1 for a symbol that occurs alone. False when the symbols that occur are too
// many for codes of `maxLength` bits (more than 2 to the `maxLength`).
bool ComputeCodeLengths(const std::vector<std::uint64_t>& frequencies, int maxLength, std::vector<int>& lengths);

// The canonical code bits of the lengths (at most 32 each, satisfying the
// Kraft inequality); 0 for an uncoded symbol. Each code is in the low
// `lengths[s]` bits, its first bit the highest.
std::vector<std::uint32_t> AssignCanonicalCodes(const std::vector<int>& lengths);

}  // namespace lom

#endif
