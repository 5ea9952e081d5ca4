// The word store's blocks and the words' texts (see WordStore.h).
#include "search/WordStore.h"

#include <algorithm>
#include <cstring>

namespace lom {
namespace {

// Rounds up to a multiple of 8 by adding 7 and clearing the low three bits: 5 gives 8, 8 stays 8,
// 0 stays 0.
std::size_t Aligned(std::size_t bytes) { return (bytes + 7) & ~std::size_t{7}; }

}  // namespace

// Lays one length's block out as six arrays in a row, each starting on an 8-byte boundary, with
// offsets counted from the block's start. For length 3, 5 rows, no exceptions and no text, the
// codes take 20 bytes and the masks start at 24. The ranks start at 48, both exception arrays at
// 72, the texts at 80, and the size is 80.
BlockLayout BlockLayout::For(int length, std::uint32_t rows, std::uint32_t exceptions, std::uint32_t textBytes) {
  BlockLayout layout;
  std::size_t at = 0;
  auto place = [&at](std::size_t bytes) {
    const std::size_t start = at;
    at += Aligned(bytes);
    return start;
  };
  // Each row holds length + 1 codes.
  layout.codes = place(static_cast<std::size_t>(rows) * static_cast<std::size_t>(length + 1));
  layout.masks = place(rows * sizeof(std::uint32_t));
  layout.ranks = place(rows * sizeof(std::uint32_t));
  layout.exceptionRows = place(exceptions * sizeof(std::uint32_t));
  // There is one more offset than there are exceptions: offsets i and i + 1 bound text i.
  layout.exceptionOffsets = place((static_cast<std::size_t>(exceptions) + 1) * sizeof(std::uint32_t));
  layout.exceptionTexts = place(textBytes);
  layout.size = at;
  return layout;
}

LengthBlock::LengthBlock(int length, std::uint32_t rows, std::uint32_t exceptions, std::uint32_t textBytes,
                         std::shared_ptr<const void> owner, const void* bytes)
    : length_(length),
      rows_(rows),
      exceptions_(exceptions),
      textBytes_(textBytes),
      layout_(BlockLayout::For(length, rows, exceptions, textBytes)),
      owner_(std::move(owner)),
      bytes_(bytes) {
  // The arrays are read in place from `bytes`, at the offsets For computed; nothing is copied.
  const char* base = static_cast<const char*>(bytes_);
  codes_ = reinterpret_cast<const LetterCode*>(base + layout_.codes);
  masks_ = reinterpret_cast<const std::uint32_t*>(base + layout_.masks);
  ranks_ = reinterpret_cast<const std::uint32_t*>(base + layout_.ranks);
  exceptionRows_ = reinterpret_cast<const std::uint32_t*>(base + layout_.exceptionRows);
  exceptionOffsets_ = reinterpret_cast<const std::uint32_t*>(base + layout_.exceptionOffsets);
  exceptionTexts_ = base + layout_.exceptionTexts;
}

// Binary search, which relies on the exception rows being strictly ascending, as
// ExceptionsAreSound checks. A row with no exception gives an empty view.
std::string_view LengthBlock::ExceptionText(std::uint32_t row) const {
  const std::uint32_t* end = exceptionRows_ + exceptions_;
  const std::uint32_t* at = std::lower_bound(exceptionRows_, end, row);
  if (at == end || *at != row) return {};
  const std::size_t i = static_cast<std::size_t>(at - exceptionRows_);
  return {exceptionTexts_ + exceptionOffsets_[i], exceptionOffsets_[i + 1] - exceptionOffsets_[i]};
}

bool LengthBlock::ExceptionsAreSound() const {
  // The offsets must start at 0 and end exactly at the text's byte count.
  if (exceptionOffsets_[0] != 0 || exceptionOffsets_[exceptions_] != textBytes_) return false;
  for (std::uint32_t i = 0; i < exceptions_; ++i) {
    if (exceptionRows_[i] >= rows_ || (i > 0 && exceptionRows_[i] <= exceptionRows_[i - 1])) return false;
    // An exception's text is one of the word's display texts: never empty.
    if (exceptionOffsets_[i + 1] <= exceptionOffsets_[i] ||
        exceptionOffsets_[i + 1] - exceptionOffsets_[i] > qdx::kMaxDisplayBytes) {
      return false;
    }
  }
  return true;
}

// Ids are numbered length by length, so firstIds_[n] is the first id of length n. Row counts 0, 2,
// 3 for lengths 0 to 2 give first ids 0, 0, 2 and 5 for lengths 0 to 3.
WordStore::WordStore(std::shared_ptr<const Dictionary> dictionary, const RowCounts& rows)
    : dictionary_(std::move(dictionary)), rows_(rows) {
  // Length 0 never holds words, whatever count was given.
  rows_[0] = 0;
  WordId next = 0;
  for (int length = 0; length < qdx::kMaxSlots; ++length) {
    firstIds_[length] = next;
    next += rows_[length];
  }
}

void WordStore::SetBlock(int length, LengthBlock block, std::string damage) {
  // A block for a length out of range, or with a row count unlike the store's, is ignored, so ids
  // keep matching rows.
  if (length < 1 || length >= qdx::kMaxSlots || block.Rows() != rows_[length]) return;
  blocks_[length] = std::move(block);
  damage_[length] = std::move(damage);
}

bool WordStore::Damaged() const {
  return std::any_of(std::begin(damage_), std::end(damage_), [](const std::string& text) { return !text.empty(); });
}

int WordStore::LengthOf(WordId id) const {
  // The last length that starts at or before the id and has words.
  int length = static_cast<int>(std::upper_bound(firstIds_ + 1, firstIds_ + qdx::kMaxSlots, id) - firstIds_) - 1;
  while (length > 1 && rows_[length] == 0) --length;
  return length;
}

std::uint32_t WordStore::Rank(WordId id) const {
  const int length = LengthOf(id);
  return blocks_[length].Ranks()[RowOf(id, length)];
}

int WordStore::Grade(WordId id) const {
  // The store keeps each length's rows in the dictionary's order, so a row
  // here is a row of the file's block, as the grade table counts them.
  if (!dictionary_->Graded()) return 0;
  const int length = LengthOf(id);
  return dictionary_->grades.GradeOf(length, RowOf(id, length));
}

// A row with an exception gives its stored text. Otherwise the codes are turned into display
// characters in the caller's `text`, and the view points into that buffer.
std::string_view WordStore::Text(WordId id, WordText& text) const {
  const int length = LengthOf(id);
  const LengthBlock& block = blocks_[length];
  const std::uint32_t row = RowOf(id, length);
  if (block.Exceptions() > 0) {
    const std::string_view exception = block.ExceptionText(row);
    if (!exception.empty()) return exception;
  }
  const LetterCode* codes = block.Row(row);
  for (int i = 0; i < length; ++i) text[i] = dictionary_->DisplayCharacter(codes[i]);
  text[length] = '\0';
  return {text, static_cast<std::size_t>(length)};
}

}  // namespace lom
