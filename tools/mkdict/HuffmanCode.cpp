// Length-limited code lengths by package-merge, and canonical codes from them
// (see HuffmanCode.h).
//
// Package-merge, for n symbols and a limit of D bits: the list of the deepest
// level is the symbols sorted by frequency; each shallower level's list merges
// the symbols with the pairs ("packages") of the next deeper list. The first
// 2n-2 items of the shallowest list form the optimal code: a symbol's length
// is the number of levels whose chosen items include it. The items chosen at
// each level are a prefix of that level's list, and its packages choose the
// first two items each of the next level, so only the order of the lists
// (symbol or package) needs keeping, not what each package holds.
#include "tools/mkdict/HuffmanCode.h"

#include <algorithm>

namespace lom {

bool ComputeCodeLengths(const std::vector<std::uint64_t>& frequencies, int maxLength, std::vector<int>& lengths) {
  lengths.assign(frequencies.size(), 0);
  std::vector<std::size_t> symbols;  // the symbols that occur, rarest first
  for (std::size_t s = 0; s < frequencies.size(); ++s) {
    if (frequencies[s] != 0) symbols.push_back(s);
  }
  std::stable_sort(symbols.begin(), symbols.end(),
                   [&](std::size_t a, std::size_t b) { return frequencies[a] < frequencies[b]; });
  const std::size_t n = symbols.size();
  if (n == 0) return true;
  // A lone symbol still has to be sent: one bit.
  if (n == 1) {
    lengths[symbols[0]] = 1;
    return maxLength >= 1;
  }
  if (maxLength < 1 || (maxLength < 63 && n > (std::uint64_t{1} << maxLength))) return false;

  // isPackage[d] is the order of the list of depth d+1 (depth maxLength is the
  // deepest); the weights are needed only for the next shallower merge.
  std::vector<std::vector<bool>> isPackage(static_cast<std::size_t>(maxLength));
  std::vector<std::uint64_t> weights;
  for (std::size_t i = 0; i < n; ++i) weights.push_back(frequencies[symbols[i]]);
  isPackage[maxLength - 1].assign(n, false);
  for (int depth = maxLength - 1; depth >= 1; --depth) {
    std::vector<std::uint64_t> packages;
    for (std::size_t i = 0; i + 1 < weights.size(); i += 2) packages.push_back(weights[i] + weights[i + 1]);
    std::vector<std::uint64_t> merged;
    std::vector<bool>& order = isPackage[depth - 1];
    std::size_t leaf = 0, package = 0;
    while (leaf < n || package < packages.size()) {
      // On a tie the symbol goes first; either choice gives an optimal code.
      if (package == packages.size() || (leaf < n && frequencies[symbols[leaf]] <= packages[package])) {
        merged.push_back(frequencies[symbols[leaf++]]);
        order.push_back(false);
      } else {
        merged.push_back(packages[package++]);
        order.push_back(true);
      }
    }
    weights.swap(merged);
  }

  std::size_t chosen = 2 * n - 2;
  for (int depth = 1; depth <= maxLength && chosen != 0; ++depth) {
    const std::vector<bool>& order = isPackage[depth - 1];
    std::size_t leaves = 0;
    for (std::size_t i = 0; i < chosen; ++i) leaves += order[i] ? 0 : 1;
    // The symbols of a list keep their sorted order, so the chosen ones are the rarest.
    for (std::size_t i = 0; i < leaves; ++i) ++lengths[symbols[i]];
    chosen = 2 * (chosen - leaves);
  }
  return true;
}

std::vector<std::uint32_t> AssignCanonicalCodes(const std::vector<int>& lengths) {
  const int longest = lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end());
  std::vector<std::uint64_t> perLength(static_cast<std::size_t>(longest) + 1, 0);
  for (int length : lengths) {
    if (length > 0) ++perLength[length];
  }
  // The first code of each length follows the last code of the length before,
  // one bit longer.
  std::vector<std::uint64_t> next(perLength.size(), 0);
  std::uint64_t code = 0;
  for (int length = 1; length <= longest; ++length) {
    code = (code + perLength[length - 1]) << 1;
    next[length] = code;
  }
  std::vector<std::uint32_t> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    if (lengths[s] > 0) codes[s] = static_cast<std::uint32_t>(next[lengths[s]]++);
  }
  return codes;
}

}  // namespace lom
