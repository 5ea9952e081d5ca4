// InputEngine: the cursor that reads one length block of the current
// dictionary at a time and hands each decoded word to its MatchEngine.
//
// SeekLength positions the engine at the block of one word length; NextMatch
// then decodes words in batches of up to 500, builds each word's code word and
// display text, and returns at the first word the matcher accepts, after the
// batch, at the end of the block, or when the block cannot be read on. The
// search driver lets the user interface run between calls.
//
// The file is read in 4096-byte pieces through a handle that stays open from
// SeekLength to the next SeekLength. All engines form one list in order of
// creation: when the process has too many files open, an engine borrows the
// handle of the first engine that holds one, and that engine later reopens the
// file and goes on where it stopped.
#ifndef LOM_DICTIONARY_INPUTENGINE_H
#define LOM_DICTIONARY_INPUTENGINE_H

#include <cstdint>
#include <cstdio>

#include "dictionary/DecodingTree.h"
#include "dictionary/LetterCode.h"
#include "dictionary/QdxFormat.h"

namespace lom {

class MatchEngine;

class InputEngine {
 public:
  enum class Result { Matched, BatchDone, EndOfBlock, ReadFailed };

  static constexpr int kBatchSize = 500;
  static constexpr int kReadSize = 4096;

  // The matcher is not owned and must outlive the engine.
  explicit InputEngine(MatchEngine& matcher);
  ~InputEngine();
  InputEngine(const InputEngine&) = delete;
  InputEngine& operator=(const InputEngine&) = delete;

  // Prepares to scan the words of `length` letters; false when there is no
  // block to read (no dictionary, a length outside it, an empty slot, or a
  // file that cannot be opened or read).
  bool SeekLength(int length);
  Result NextMatch();

  // The last decoded word, valid after Matched: its characters and its letter codes.
  const char* MatchText() const { return displayText_; }
  const LetterCode* MatchCodeWord() const { return codeWord_; }
  // Words of the current length examined so far, the matched ones included.
  int WordsRead() const { return wordsRead_; }

 private:
  bool DecodeLongCode(const DecodingTree& tree, std::int32_t& symbol);
  void LoadUnits();
  // Reads the next piece of the file into the buffer; false at its end or on an error.
  bool Refill();
  bool OpenFile();
  void ReleaseHandle();
  Result EndBlock(Result result);

  // The engine list, in order of creation.
  InputEngine* next_ = nullptr;
  InputEngine* previous_ = nullptr;

  MatchEngine& matcher_;
  std::FILE* file_ = nullptr;       // owned; null while closed
  long resumePosition_ = 0;         // where to read on after (re)opening; 0: from the start
  int wordsRead_ = 0;
  // Room for every letter of the longest display text and two more: two
  // characters are stored at a time, and letters are counted against the slot
  // once a word has ended.
  static constexpr int kWordBufferSize = qdx::kMaxDisplayBytes + 3;
  LetterCode codeWord_[kWordBufferSize] = {kCodeWordEnd};
  char displayText_[kWordBufferSize] = {};
  unsigned char buffer_[kReadSize] = {};
  // The bits not yet decoded: `bits_` holds `bitCount_` of them, next bit
  // lowest; the buffer holds whole 16-bit units from `unit_` to `endOfData_`.
  std::uint64_t bits_ = 0;
  int bitCount_ = 0;
  int unit_ = 0;
  int endOfData_ = 0;
  int length_ = 0;
};

}  // namespace lom

#endif
