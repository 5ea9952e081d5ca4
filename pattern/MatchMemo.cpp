// MatchMemo: the key packing and the generation stamps.
#include "pattern/MatchMemo.h"

#include <cassert>
#include <cstring>

namespace lom {

MatchMemo::MatchMemo() : entries_(new std::uint64_t[std::size_t{1} << kIndexBits]()) {}

void MatchMemo::StartWord(const PatternByte* code, const LetterCode* word) {
  code_ = code;
  word_ = word;
  if (++generation_ == kGenerationLimit) {
    std::memset(entries_.get(), 0, sizeof(std::uint64_t) << kIndexBits);
    generation_ = 1;
  }
}

// Code offsets fit 15 bits (the code buffer is 32,000 bytes); stretch offsets
// and sizes fit 6 bits each (words have at most 32 letters).
std::uint32_t MatchMemo::Key(Call call, const PatternByte* at, const LetterCode* stretch, int size) const {
  const auto codeOffset = static_cast<std::uint32_t>(at - code_);
  const auto wordOffset = static_cast<std::uint32_t>(stretch - word_);
  assert(codeOffset < (1u << 15) && wordOffset < 64 && size >= 0 && size < 64);
  return codeOffset << 13 | wordOffset << 7 | static_cast<std::uint32_t>(size) << 1 | static_cast<std::uint32_t>(call);
}

MatchMemo::Recall MatchMemo::Find(Call call, const PatternByte* at, const LetterCode* stretch, int size) const {
  const std::uint32_t key = Key(call, at, stretch, size);
  const std::uint64_t entry = entries_[Slot(key)];
  Recall recall;
  if (entry >> 44 != generation_ || ((entry >> 16) & 0xFFFFFFF) != key) return recall;
  recall.known = true;
  const auto answer = static_cast<std::uint32_t>(entry & 0xFFFF);
  recall.answer = answer ? code_ + answer - 1 : nullptr;
  return recall;
}

void MatchMemo::Store(Call call, const PatternByte* at, const LetterCode* stretch, int size,
                      const PatternByte* answer) {
  const std::uint32_t key = Key(call, at, stretch, size);
  const std::uint64_t stored = answer ? static_cast<std::uint64_t>(answer - code_) + 1 : 0;
  entries_[Slot(key)] = std::uint64_t{generation_} << 44 | std::uint64_t{key} << 16 | stored;
}

}  // namespace lom
