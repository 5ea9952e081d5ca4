// Packs words into chunks (see PackedWords.h). A length's chunks grow from 4 KB
// to 256 KB, each twice the last: a length with few words wastes little on
// them, and a long list is never copied, as a growing string would be.
#include "tools/mkdict/PackedWords.h"

#include <algorithm>

namespace lom {
namespace {

constexpr std::size_t kFirstChunk = 4096;
constexpr std::size_t kLargestChunk = std::size_t{1} << 18;

}  // namespace

std::string_view PackedWords::Add(int letters, std::string_view word) {
  Length& length = lengths_[letters];
  const std::size_t needed = word.size() + 1;
  if (length.chunks.empty() || length.chunks.back().capacity() - length.chunks.back().size() < needed) {
    const std::size_t previous = length.chunks.empty() ? 0 : length.chunks.back().capacity();
    std::string chunk;
    chunk.reserve(std::max(needed, std::clamp(previous * 2, kFirstChunk, kLargestChunk)));
    length.chunks.push_back(std::move(chunk));
  }
  // Within its capacity a string never moves its bytes, and a chunk moved to
  // a larger vector keeps them too (it is far past the small-string size),
  // so views stay valid.
  std::string& chunk = length.chunks.back();
  const std::size_t at = chunk.size();
  chunk.append(word);
  chunk += '\0';
  ++length.count;
  bytes_ += needed;
  return std::string_view(chunk.data() + at, word.size());
}

}  // namespace lom
