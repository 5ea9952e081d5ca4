// WordStore: a dictionary's words decoded once and kept ready to scan, so
// that a search costs a pass over memory rather than a Huffman decode of
// every word.
//
// Each length's words lie in a block of fixed-width rows of letter codes,
// every row ended by kCodeWordEnd so the matcher takes it as it is. Beside
// the rows, per word: a mask of the letters it holds (bit c for letter code
// c, codes from 31 up sharing bit 31), with which a search passes over the
// words that lack a letter the pattern requires without running the
// matcher; and its rank, its place among all the dictionary's words in the
// alphabetical order of matches, so that sorting matches is sorting numbers.
// A word's display text is spelt from its letters by the dictionary's
// display characters; the few that it is not ("Cat", "o'clock", "café")
// are kept as exceptions.
//
// A word is named by its WordId, its place in the store: words of one length
// after those of the shorter ones, each length in the dictionary's order. The
// store also keeps what damage the decoding met in each length; the words
// read before it stay listed, as a search of the file itself would list them.
//
// WordStoreBuilder makes a store from a dictionary; WordStoreCache keeps one
// in a file between runs. Nothing changes a store once made: threads share
// it freely.
#ifndef LOM_SEARCH_WORDSTORE_H
#define LOM_SEARCH_WORDSTORE_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/Dictionary.h"
#include "dictionary/LetterCode.h"
#include "dictionary/QdxFormat.h"

namespace lom {

using WordId = std::uint32_t;

// Room for any display text and its NUL.
inline constexpr int kWordTextSize = qdx::kMaxDisplayBytes + 1;
using WordText = char[kWordTextSize];

// The bit of a letter code in a word's letter mask.
inline std::uint32_t LetterBit(LetterCode code) { return std::uint32_t{1} << (code < 31 ? code : 31); }

// Where each array of one length block lies in its bytes, and how many bytes
// the block takes: the same in memory and in the cache file. Every array
// starts at a multiple of 8.
struct BlockLayout {
  std::size_t codes = 0;             // rows × (length + 1) letter codes
  std::size_t masks = 0;             // rows × uint32
  std::size_t ranks = 0;             // rows × uint32
  std::size_t exceptionRows = 0;     // exceptions × uint32, ascending
  std::size_t exceptionOffsets = 0;  // (exceptions + 1) × uint32, into the texts
  std::size_t exceptionTexts = 0;    // the texts, without NULs
  std::size_t size = 0;

  static BlockLayout For(int length, std::uint32_t rows, std::uint32_t exceptions, std::uint32_t textBytes);
};

// One length's words.
class LengthBlock {
 public:
  LengthBlock() = default;
  // Reads `bytes`, laid out as BlockLayout::For says for these counts, at a
  // multiple of 8, which `owner` keeps (several blocks may share one owner).
  LengthBlock(int length, std::uint32_t rows, std::uint32_t exceptions, std::uint32_t textBytes,
              std::shared_ptr<const void> owner, const void* bytes);

  int Length() const { return length_; }
  std::uint32_t Rows() const { return rows_; }
  const LetterCode* Row(std::uint32_t row) const { return codes_ + static_cast<std::size_t>(row) * (length_ + 1); }
  const std::uint32_t* Masks() const { return masks_; }
  const std::uint32_t* Ranks() const { return ranks_; }
  std::uint32_t Exceptions() const { return exceptions_; }
  std::uint32_t TextBytes() const { return textBytes_; }
  // The block's bytes as laid out, for the cache file.
  const void* Bytes() const { return bytes_; }
  std::size_t Size() const { return layout_.size; }

  // The row's display text when it is an exception, else an empty view.
  std::string_view ExceptionText(std::uint32_t row) const;
  // Whether the exception rows ascend within the block and their texts lie
  // one after another within the texts: what a block read from a file must
  // show before ExceptionText may read it.
  bool ExceptionsAreSound() const;

 private:
  int length_ = 0;
  std::uint32_t rows_ = 0;
  std::uint32_t exceptions_ = 0;
  std::uint32_t textBytes_ = 0;
  BlockLayout layout_;
  std::shared_ptr<const void> owner_;
  const void* bytes_ = nullptr;
  const LetterCode* codes_ = nullptr;
  const std::uint32_t* masks_ = nullptr;
  const std::uint32_t* ranks_ = nullptr;
  const std::uint32_t* exceptionRows_ = nullptr;
  const std::uint32_t* exceptionOffsets_ = nullptr;
  const char* exceptionTexts_ = nullptr;
};

class WordStore {
 public:
  using RowCounts = std::array<std::uint32_t, qdx::kMaxSlots>;

  // A store of `dictionary`'s words, `rows[L]` of each length L; each
  // length's block is set once (SetBlock), and may never be where no search
  // needs it.
  WordStore(std::shared_ptr<const Dictionary> dictionary, const RowCounts& rows);

  const Dictionary& Source() const { return *dictionary_; }
  const std::shared_ptr<const Dictionary>& SharedSource() const { return dictionary_; }
  const Alphabet& Letters() const { return dictionary_->alphabet; }

  // Lengths run from 1 to qdx::kMaxWordLetters; one the dictionary lacks
  // has no rows.
  std::uint32_t Rows(int length) const { return rows_[length]; }
  // Whether the length's words are there to read: set, or without rows.
  bool Holds(int length) const { return rows_[length] == 0 || blocks_[length].Rows() == rows_[length]; }
  const LengthBlock& Block(int length) const { return blocks_[length]; }
  WordId FirstId(int length) const { return firstIds_[length]; }
  std::uint32_t WordCount() const { return firstIds_[qdx::kMaxSlots - 1] + rows_[qdx::kMaxSlots - 1]; }
  // What stopped the decoding of a length, as the reader words it; empty
  // when the block was read whole.
  const std::string& Damage(int length) const { return damage_[length]; }
  bool Damaged() const;

  int LengthOf(WordId id) const;
  std::uint32_t RowOf(WordId id, int length) const { return id - firstIds_[length]; }
  std::uint32_t Rank(WordId id) const;
  // The word's commonness grade: the level of the graded list it came from
  // (lower is commoner), or 0 when the dictionary keeps no grades for it
  // (dictionary/DictionaryGrades.h). A binary search of its length's few
  // grades.
  int Grade(WordId id) const;
  // The word's display text (Windows-1252), spelt into `text` unless it is
  // an exception; valid while both live.
  std::string_view Text(WordId id, WordText& text) const;

  // Sets a length's words, which must be as many as the store was made
  // for, and the damage met reading them.
  void SetBlock(int length, LengthBlock block, std::string damage);

 private:
  std::shared_ptr<const Dictionary> dictionary_;
  RowCounts rows_;
  LengthBlock blocks_[qdx::kMaxSlots];
  WordId firstIds_[qdx::kMaxSlots] = {};
  std::string damage_[qdx::kMaxSlots];
};

}  // namespace lom

#endif
