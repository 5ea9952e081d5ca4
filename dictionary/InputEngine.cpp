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

bool InputEngine::Refill() {
  if (!file_ && !OpenFile()) return false;
  const std::size_t got = std::fread(buffer_, 1, kReadSize, file_);
  if (got == 0 || std::ferror(file_)) return false;
  unit_ = 0;
  // A final odd byte is padding: the stream is made of whole units.
  endOfData_ = static_cast<int>(got & ~std::size_t{1});
  return true;
}

bool InputEngine::SeekLength(int length) {
  length_ = length;
  wordsRead_ = 0;
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  bits_ = 0;
  bitCount_ = unit_ = endOfData_ = 0;
  const Dictionary& d = CurrentDictionary();
  if (!DictionaryLoaded() || length < 1 || length >= d.slotCount) return false;
  resumePosition_ = d.blockOffsets[length];
  // An empty slot carries the offset of the next slot's block.
  if (length < d.slotCount - 1 && d.blockOffsets[length + 1] <= d.blockOffsets[length]) return false;
  if (!Refill() && file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  return file_ != nullptr;
}

void InputEngine::LoadUnits() {
  while (bitCount_ <= 48 && unit_ < endOfData_) {
    const std::uint64_t unit = buffer_[unit_] | static_cast<unsigned>(buffer_[unit_ + 1]) << 8;
    bits_ |= unit << bitCount_;
    bitCount_ += 16;
    unit_ += 2;
  }
}

// A code the fast table does not finish: longer than 8 bits, or met with fewer
// than 8 bits left in the buffer. Goes on bit by bit, refilling as needed.
bool InputEngine::DecodeLongCode(const DecodingTree& tree, std::int32_t& symbol) {
  std::int32_t node = DecodingTree::kRoot;
  if (bitCount_ >= 8) {
    node = tree.fast[bits_ & 0xFF];
    if (node < 0) return false;
    bits_ >>= 8;
    bitCount_ -= 8;
  }
  while (DecodingTree::IsInternal(node)) {
    if (bitCount_ == 0) {
      LoadUnits();
      if (bitCount_ == 0) {
        if (!Refill()) return false;
        LoadUnits();
      }
    }
    node = (bits_ & 1u) ? tree.nodes[node].second : tree.nodes[node].first;
    bits_ >>= 1;
    --bitCount_;
  }
  if (node < 0) return false;
  symbol = node;
  return true;
}

// Decodes one word into the display text and the code word; false when the
// block cannot be read on, or holds a word longer than its slot or than the
// display text buffer.
//
// The bit state is copied into locals for the word, so the compiler keeps it
// in registers: the bytes stored into the text and the code word may alias
// anything, and would otherwise force a reload at every symbol. Only the rare
// long codes go through the members. The code word buffer has room for every
// letter a display text can hold, so letters are stored without a branch and
// counted against the slot once, at the end of the word.
inline bool InputEngine::DecodeWord(const DecodingTree& tree, const LetterCode* letterCodes, int& letters) {
  char* const text = displayText_;
  LetterCode* const word = codeWord_;
  std::uint64_t bits = bits_;
  int bitCount = bitCount_;
  int unit = unit_;
  int endOfData = endOfData_;
  int bytes = 0;
  int count = 0;
  bool ended = false;
  // Stores one character; false once the word has ended or overflows the text.
  auto take = [&](std::int32_t symbol) {
    text[bytes] = static_cast<char>(symbol);
    if (symbol == qdx::kEndOfWordSymbol) {
      ended = true;
      return false;
    }
    const LetterCode code = letterCodes[symbol];
    word[count] = code;
    count += code != kNotALetter;
    return ++bytes <= qdx::kMaxDisplayBytes;
  };
  for (bool more = true; more;) {
    if (bitCount < 32) {
      while (bitCount <= 48 && unit < endOfData) {
        bits |= static_cast<std::uint64_t>(buffer_[unit] | static_cast<unsigned>(buffer_[unit + 1]) << 8) << bitCount;
        bitCount += 16;
        unit += 2;
      }
    }
    // Near the end of the data the tables may look at bits that are not
    // there: a code counts only within the bits there are.
    const DecodingTree::Pair pair = tree.pairs[bits & ((1u << DecodingTree::kPairBits) - 1)];
    if (pair.firstLength != 0 && pair.firstLength <= bitCount) {
      const int taken = pair.length <= bitCount ? pair.length : pair.firstLength;
      bits >>= taken;
      bitCount -= taken;
      more = take(pair.first) && (taken == pair.firstLength || take(pair.second));
      continue;
    }
    bits_ = bits;
    bitCount_ = bitCount;
    unit_ = unit;
    std::int32_t symbol;
    const bool decoded = DecodeLongCode(tree, symbol);
    bits = bits_;
    bitCount = bitCount_;
    unit = unit_;
    endOfData = endOfData_;
    more = decoded && take(symbol);
  }
  word[count] = kCodeWordEnd;
  bits_ = bits;
  bitCount_ = bitCount;
  unit_ = unit;
  letters = count;
  return ended && count <= length_;
}

InputEngine::Result InputEngine::EndBlock(Result result) {
  bits_ = 0;
  bitCount_ = 0;
  unit_ = endOfData_;
  if (result == Result::ReadFailed) codeWord_[0] = kReadFailedMark;
  return result;
}

InputEngine::Result InputEngine::NextMatch() {
  const Dictionary& dictionary = CurrentDictionary();
  for (int batch = kBatchSize;;) {
    int letters;
    if (!DecodeWord(dictionary.tree, dictionary.alphabet.letterCodes, letters)) return EndBlock(Result::ReadFailed);
    if (letters < length_) {
      wordsRead_ += kBatchSize - batch;
      return EndBlock(Result::EndOfBlock);
    }
    if (matcher_.MatchWord(codeWord_)) {
      wordsRead_ += kBatchSize - batch + 1;
      return Result::Matched;
    }
    if (--batch == 0) {
      wordsRead_ += kBatchSize;
      return Result::BatchDone;
    }
  }
}

}  // namespace lom
