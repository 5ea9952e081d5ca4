// WordReader: the cursor that reads one length block of a dictionary at a
// time and hands each decoded word to a word test.
//
// SeekLength positions the reader at the block of one word length; NextMatch
// then decodes words in batches of up to 500, builds each word's code word and
// display text, and returns at the first word the word test accepts, after the
// batch, at the end of the block, or when the block cannot be read on. The
// search driver lets the user interface run between calls. The word test is
// the caller's: a search passes its compiled pattern (search/NextPatternMatch.h),
// a check of the file one that takes every word. It is a template parameter, so
// the per-word loop calls it inline.
//
// The file is read in pieces of 16 KiB or more, each at its offset (pread),
// through a handle that is either the reader's own, open from SeekLength to
// the next SeekLength, or one its owner shares among several readers: the
// readers of threads that decode lengths side by side share one handle, so
// that none moves another's file position, none closes another's handle, and
// a low limit on open files costs them nothing.
//
// A block that cannot be read whole is damage, and the reader says which: it
// starts outside the file, the file ends inside it, its bits make no word of
// its length, reading fails, it holds another number of words than the header
// counts, or the file was replaced since it was loaded. Words are handed out
// only up to the header's count, so a count of 0 lists nothing whatever the
// block holds. The count is checked when a call returns, never per word.
#ifndef LOM_DICTIONARY_WORDREADER_H
#define LOM_DICTIONARY_WORDREADER_H

#include <cstdint>
#include <cstring>
#include <string>

#include "dictionary/DecodingTree.h"
#include "dictionary/Dictionary.h"
#include "dictionary/LetterCode.h"
#include "dictionary/QdxFormat.h"

namespace lom {

class WordReader {
 public:
  enum class Result { Matched, BatchDone, EndOfBlock, ReadFailed };

  // Why the block of the last SeekLength cannot be read whole.
  enum class Damage {
    None,
    Replaced,     // the file is no longer the one loaded
    OutsideFile,  // the block starts past the end of the file, or before its start
    CutShort,     // the file ends inside the block
    BadWord,      // bits no code holds, or a word longer than its length or than 249 bytes
    WordCount,    // the block ends after another number of words than the header counts
    ReadError,    // the system reports an error
  };

  static constexpr int kBatchSize = 500;
  static constexpr int kReadSize = 16384;

  // Reads `dictionary`, which must outlive the reader, opening its file
  // itself.
  explicit WordReader(const Dictionary& dictionary);
  // Reads through `sharedFd`, open on the dictionary's file, which the
  // caller keeps open for the reader's life and never closes under it.
  WordReader(const Dictionary& dictionary, int sharedFd);
  ~WordReader();
  WordReader(const WordReader&) = delete;
  WordReader& operator=(const WordReader&) = delete;

  // Prepares to scan the words of `length` letters; false when there is no
  // block to read (a length outside the dictionary, an empty slot, or a file
  // that cannot be opened or read, which BlockDamage() then tells).
  bool SeekLength(int length);
  // `accepts` is called as bool(const LetterCode* codeWord) for each word of
  // the length, its code word ended by kCodeWordEnd. ReadFailed is damage,
  // which Damage() tells.
  template <typename WordTest>
  Result NextMatch(WordTest&& accepts);

  // The damage of the current block, None while none was found.
  Damage BlockDamage() const { return damage_; }
  // "the block of 8-letter words ..." for the user, empty without damage.
  std::string DescribeDamage() const;

  // The last decoded word, valid after Matched: its characters and its letter codes.
  const char* MatchText() const { return displayText_; }
  const LetterCode* MatchCodeWord() const { return codeWord_; }
  // Words of the current length examined so far, the matched ones included.
  int WordsRead() const { return wordsRead_; }

 private:
  // The most bytes of the stream one word can take, and of the bytes after
  // it that decoding it loads: a display text of 249 bytes and its end, each
  // of up to 32 bits, and one 8-byte load beyond.
  static constexpr int kWordSpan = (qdx::kMaxDisplayBytes + 1) * 4 + 8;
  // Decoding reads past the data: zeros, whose words are never taken.
  static constexpr int kBufferSize = kReadSize + 2 * kWordSpan;

  // Before a word: makes sure the buffer holds the longest word, reading on
  // when the file has more.
  void TopUp();
  // Reads into the buffer after the bytes it holds; false when nothing could
  // be read, with the damage a word that needs more bytes has in endDamage_.
  bool ReadMore();
  bool OpenFile();
  void CloseFile();
  Result Fail(Damage damage);
  Result EndBlock(Result result);
  // After the loop of NextMatch: keeps the bit state, checks the header's
  // count and ends the block where the result says so.
  Result FinishCall(Result result, int examined, std::uint64_t bits, unsigned bitCount, const unsigned char* at);
  // The 8 bytes at `at` as a little-endian number.
  static std::uint64_t LoadLittleEndian64(const unsigned char* at) {
    std::uint64_t v;
    std::memcpy(&v, at, sizeof v);
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap64(v);
#endif
    return v;
  }

  static void StoreLittleEndian32(void* to, std::uint32_t v) {
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    v = __builtin_bswap32(v);
#endif
    std::memcpy(to, &v, sizeof v);
  }
  // One code the multi-symbol table does not give (see WordReader.cpp).
  static std::int32_t DecodeLongCode(const DecodingTree& tree, std::uint64_t& bits, unsigned& bitCount);

  const Dictionary& dictionary_;
  const DecodingTree* tree_ = nullptr;  // the dictionary's, from SeekLength on
  const int sharedFd_;                  // the owner's handle, or -1
  int fd_ = -1;                         // the handle read: sharedFd_, or owned; -1 while closed
  long blockStart_ = 0;                 // the block's offset in the file
  int wordsRead_ = 0;
  std::int32_t wordCount_ = 0;  // the header's count for the block
  Damage damage_ = Damage::None;
  int damageError_ = 0;  // the errno of a ReadError
  int wordsFound_ = 0;   // words the block held up to a WordCount damage
  // Room for every letter of the longest display text and four bytes more:
  // characters and letter codes are stored four at a time.
  static constexpr int kWordBufferSize = qdx::kMaxDisplayBytes + 1 + 4 + 3;
  LetterCode codeWord_[kWordBufferSize] = {kCodeWordEnd};
  char displayText_[kWordBufferSize] = {};
  // The block's bytes from pos_ on (LSB first: the 16-bit little-endian
  // units read from bit 0 up are the bytes in file order, each read from
  // bit 0 up), whole units up to endOfData_, then zeros. `bits_` holds the
  // `bitCount_` bits before pos_ not yet decoded, next bit lowest.
  unsigned char buffer_[kBufferSize] = {};
  std::uint64_t bits_ = 0;
  unsigned bitCount_ = 0;
  int pos_ = 0;
  int endOfData_ = 0;
  long blockBytes_ = 0;              // bytes read since SeekLength
  bool fileEnded_ = false;           // nothing more to read: the end, or an error
  Damage endDamage_ = Damage::None;  // what a word running past the data then is
  int length_ = 0;
};

// Decodes words until one is accepted, the batch is done or the block ends.
//
// The decoder keeps up to 63 bits in a register, topped up with one unaligned
// 8-byte load per lookup. A table of every 12-bit value gives up to three
// codes at once, with their characters and letter codes ready to store; codes
// longer than 12 bits finish on the tree (DecodeLongCode).
//
// The bit state lives in locals for the whole call, so the compiler keeps it
// in registers: the bytes stored into the text and the code word may alias
// anything, and would otherwise force a reload at every character. Words are
// checked against the data there is only once they end: before each word the
// buffer holds the longest word unless the file has ended, and past the data
// it holds zeros, so a word that runs off the end is decoded from them and
// then refused.
template <typename WordTest>
WordReader::Result WordReader::NextMatch(WordTest&& accepts) {
  const DecodingTree& tree = *tree_;
  const int length = length_;
  constexpr std::uint64_t kMultiMask = (1u << DecodingTree::kMultiBits) - 1;
  std::uint64_t bits = bits_;
  unsigned bitCount = bitCount_;
  const unsigned char* at = buffer_ + pos_;
  // Words starting past here may need bytes the buffer does not hold yet.
  const unsigned char* topUpAt = buffer_ + (fileEnded_ ? kBufferSize : endOfData_ - kWordSpan);
  int examined = 0;
  Result result;
  for (;;) {
    if (at > topUpAt) {
      bits_ = bits;
      bitCount_ = bitCount;
      pos_ = static_cast<int>(at - buffer_);
      TopUp();
      bits = bits_;
      bitCount = bitCount_;
      at = buffer_ + pos_;
      topUpAt = buffer_ + (fileEnded_ ? kBufferSize : endOfData_ - kWordSpan);
    }
    int bytes = 0;
    int letters = 0;
    bool ended = false;
    bool coded = true;
    do {
      bits |= LoadLittleEndian64(at) << bitCount;
      at += (63 - bitCount) >> 3;
      bitCount |= 56;
      const DecodingTree::Multi e = tree.multi[bits & kMultiMask];
      const unsigned used = DecodingTree::MultiCodeBits(e);
      if (__builtin_expect(used == 0, 0)) {
        const std::int32_t symbol = DecodeLongCode(tree, bits, bitCount);
        if (symbol == DecodingTree::kUnassigned) {
          coded = false;
          break;
        }
        displayText_[bytes++] = static_cast<char>(symbol);
        ended = symbol == qdx::kEndOfWordSymbol;
        const LetterCode code = tree.LetterCodeOf(symbol);
        codeWord_[letters] = code;
        letters += code != kNotALetter;
        continue;
      }
      StoreLittleEndian32(displayText_ + bytes, DecodingTree::MultiText(e));
      StoreLittleEndian32(codeWord_ + letters, DecodingTree::MultiCodes(e));
      const unsigned info = static_cast<unsigned>(e >> 56);
      bytes += static_cast<int>(info & 3);
      letters += static_cast<int>((info >> 2) & 3);
      bits >>= used;
      bitCount -= used;
      ended = info & 0x10;
    } while (!ended && bytes <= qdx::kMaxDisplayBytes);
    // A word that took bits past the data: the file ends inside the block.
    if (at > buffer_ + endOfData_ &&
        (at - buffer_) * 8 - static_cast<long>(bitCount) > static_cast<long>(endOfData_) * 8) {
      damage_ = endDamage_;
      result = Result::ReadFailed;
      break;
    }
    // A word longer than its slot or than the display text is a damaged block.
    if (!coded || !ended || bytes > qdx::kMaxDisplayBytes + 1 || letters > length) {
      result = Result::ReadFailed;
      break;
    }
    codeWord_[letters] = kCodeWordEnd;
    if (letters < length) {
      result = Result::EndOfBlock;
      break;
    }
    ++examined;
    if (accepts(static_cast<const LetterCode*>(codeWord_))) {
      result = Result::Matched;
      break;
    }
    if (examined == kBatchSize) {
      result = Result::BatchDone;
      break;
    }
  }
  return FinishCall(result, examined, bits, bitCount, at);
}

}  // namespace lom

#endif
