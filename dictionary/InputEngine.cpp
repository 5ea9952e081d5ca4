// Decodes the words of one length block (see InputEngine.h).
//
// Decoding walks the Huffman tree over the block's bit stream: the 16-bit units
// in file order, each read from bit 0 up. Codes of up to 8 bits, the frequent
// letters, take one lookup in the fast table; longer codes finish bit by bit
// from the node the table reached. A branch the code does not assign, or the
// end of the file inside a word, is a read failure.
#include "dictionary/InputEngine.h"

#include <cerrno>

#include "dictionary/CurrentDictionary.h"
#include "pattern/MatchEngine.h"

namespace lom {
namespace {

InputEngine* firstEngine = nullptr;
InputEngine* lastEngine = nullptr;

}  // namespace

InputEngine::InputEngine(MatchEngine& matcher) : matcher_(matcher) {
  previous_ = lastEngine;
  if (lastEngine) {
    lastEngine->next_ = this;
  } else {
    firstEngine = this;
  }
  lastEngine = this;
}

InputEngine::~InputEngine() {
  (previous_ ? previous_->next_ : firstEngine) = next_;
  (next_ ? next_->previous_ : lastEngine) = previous_;
  if (file_) std::fclose(file_);
}

void InputEngine::ReleaseHandle() {
  resumePosition_ = std::ftell(file_);
  std::fclose(file_);
  file_ = nullptr;
}

bool InputEngine::OpenFile() {
  const char* name = DictionaryFileName();
  if (!name) return false;
  for (;;) {
    errno = 0;
    file_ = std::fopen(name, "rb");
    if (file_) break;
    if (errno != EMFILE && errno != ENFILE) return false;
    InputEngine* holder = firstEngine;
    while (holder && !holder->file_) holder = holder->next_;
    if (!holder) return false;
    holder->ReleaseHandle();
  }
  // Reads go straight into our own buffer.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  if (resumePosition_ != 0 && std::fseek(file_, resumePosition_, SEEK_SET) != 0) {
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  return true;
}

bool InputEngine::Refill(Cursor& c) {
  if (!file_ && !OpenFile()) return false;
  const std::size_t got = std::fread(buffer_, 1, kReadSize, file_);
  if (got == 0 || std::ferror(file_)) return false;
  c.unit = 0;
  // A final odd byte is padding: the stream is made of whole units.
  c.endOfData = static_cast<int>(got & ~std::size_t{1});
  return true;
}

bool InputEngine::SeekLength(int length) {
  length_ = length;
  wordsRead_ = 0;
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  cursor_ = {0, 0, 0, 0};
  const Dictionary& d = CurrentDictionary();
  if (!DictionaryLoaded() || length < 1 || length >= d.slotCount) return false;
  resumePosition_ = d.blockOffsets[length];
  // An empty slot carries the offset of the next slot's block.
  if (length < d.slotCount - 1 && d.blockOffsets[length + 1] <= d.blockOffsets[length]) return false;
  if (!Refill(cursor_) && file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  return file_ != nullptr;
}

inline void InputEngine::LoadUnits(Cursor& c) const {
  while (c.bitCount <= 48 && c.unit < c.endOfData) {
    const std::uint64_t unit = buffer_[c.unit] | static_cast<unsigned>(buffer_[c.unit + 1]) << 8;
    c.bits |= unit << c.bitCount;
    c.bitCount += 16;
    c.unit += 2;
  }
}

inline bool InputEngine::DecodeSymbol(const DecodingTree& tree, Cursor& c, std::int32_t& symbol) {
  if (c.bitCount < 32) LoadUnits(c);
  std::int32_t node = DecodingTree::kRoot;
  // With fewer than 8 bits left the table would look at bits that are not there.
  if (c.bitCount >= 8) {
    node = tree.fast[c.bits & 0xFF];
    if (DecodingTree::IsLeaf(node)) {
      const int length = tree.CodeLength(node);
      c.bits >>= length;
      c.bitCount -= length;
      symbol = node;
      return true;
    }
    if (node < 0) return false;
    c.bits >>= 8;
    c.bitCount -= 8;
  }
  while (DecodingTree::IsInternal(node)) {
    if (c.bitCount == 0) {
      LoadUnits(c);
      if (c.bitCount == 0) {
        if (!Refill(c)) return false;
        LoadUnits(c);
      }
    }
    node = (c.bits & 1u) ? tree.nodes[node].second : tree.nodes[node].first;
    c.bits >>= 1;
    --c.bitCount;
  }
  if (node < 0) return false;
  symbol = node;
  return true;
}

// Decodes one word into the display text and the code word; false when the
// block cannot be read on, or holds a word longer than its slot or than the
// display text buffer.
inline bool InputEngine::DecodeWord(const DecodingTree& tree, Cursor& c, int& letters) {
  letters = 0;
  for (int bytes = 0;;) {
    std::int32_t symbol;
    if (!DecodeSymbol(tree, c, symbol)) return false;
    displayText_[bytes] = static_cast<char>(symbol);
    if (symbol == qdx::kEndOfWordSymbol) {
      codeWord_[letters] = kCodeWordEnd;
      return true;
    }
    if (++bytes > qdx::kMaxDisplayBytes) return false;
    const LetterCode code = tree.LetterCodeOf(symbol);
    if (code != kNotALetter) {
      if (letters == length_) return false;
      codeWord_[letters++] = code;
    }
  }
}

InputEngine::Result InputEngine::EndBlock(Result result) {
  cursor_ = {0, 0, cursor_.endOfData, cursor_.endOfData};
  if (result == Result::ReadFailed) codeWord_[0] = kReadFailedMark;
  return result;
}

InputEngine::Result InputEngine::NextMatch() {
  const DecodingTree& tree = CurrentDictionary().tree;
  Cursor c = cursor_;
  for (int batch = kBatchSize;;) {
    int letters;
    if (!DecodeWord(tree, c, letters)) {
      cursor_ = c;
      return EndBlock(Result::ReadFailed);
    }
    if (letters < length_) {
      cursor_ = c;
      wordsRead_ += kBatchSize - batch;
      return EndBlock(Result::EndOfBlock);
    }
    if (matcher_.MatchWord(codeWord_)) {
      cursor_ = c;
      wordsRead_ += kBatchSize - batch + 1;
      return Result::Matched;
    }
    if (--batch == 0) {
      cursor_ = c;
      wordsRead_ += kBatchSize;
      return Result::BatchDone;
    }
  }
}

}  // namespace lom
