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

// One code the pair table does not give: one longer than 12 bits, or one met
// near the end of the buffer's data. The fast table finishes the codes of up
// to 8 bits that lie within the bits there are; longer ones go on bit by bit,
// refilling as needed.
bool InputEngine::DecodeLongCode(const DecodingTree& tree, std::int32_t& symbol) {
  const unsigned v = bits_ & 0xFF;
  const int length = tree.fastLength[v];
  if (length != 0 && length <= bitCount_) {
    bits_ >>= length;
    bitCount_ -= length;
    symbol = tree.fast[v];
    return true;
  }
  std::int32_t node = DecodingTree::kRoot;
  if (bitCount_ >= 8) {
    node = tree.fast[v];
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

InputEngine::Result InputEngine::EndBlock(Result result) {
  bits_ = 0;
  bitCount_ = 0;
  unit_ = endOfData_;
  if (result == Result::ReadFailed) codeWord_[0] = kReadFailedMark;
  return result;
}

// Decodes words until one matches, the batch is done or the block ends.
//
// The bit state lives in locals for the whole call, so the compiler keeps it
// in registers: the bytes stored into the text and the code word may alias
// anything, and would otherwise force a reload at every character. Only the
// rare long codes go through the members. Characters are decoded two at a
// time from the pair table and stored without a branch each; the buffers have
// room for the spare byte this writes beyond a word.
InputEngine::Result InputEngine::NextMatch() {
  const Dictionary& dictionary = CurrentDictionary();
  const DecodingTree& tree = dictionary.tree;
  const int length = length_;
  std::uint64_t bits = bits_;
  int bitCount = bitCount_;
  int unit = unit_;
  int examined = 0;
  Result result;
  for (;;) {
    int bytes = 0;
    int letters = 0;
    bool ended = false;
    while (!ended && bytes <= qdx::kMaxDisplayBytes) {
      if (bitCount < 32) {
        while (bitCount <= 48 && unit < endOfData_) {
          bits |= static_cast<std::uint64_t>(buffer_[unit] | static_cast<unsigned>(buffer_[unit + 1]) << 8)
                  << bitCount;
          bitCount += 16;
          unit += 2;
        }
      }
      // Near the end of the data the table may look at bits that are not
      // there: the codes count only when they lie within the bits there are.
      const DecodingTree::Pair pair = tree.pairs[bits & ((1u << DecodingTree::kPairBits) - 1)];
      if (pair.FirstLength() != 0 && pair.Length() <= bitCount) {
        bits >>= pair.Length();
        bitCount -= pair.Length();
        displayText_[bytes] = static_cast<char>(pair.first);
        displayText_[bytes + 1] = static_cast<char>(pair.second);
        codeWord_[letters] = pair.firstCode;
        codeWord_[letters + (pair.flags & DecodingTree::Pair::kFirstIsLetter ? 1 : 0)] = pair.secondCode;
        letters += pair.letters;
        bytes += 1 + (pair.flags & DecodingTree::Pair::kHasSecond);
        ended = pair.flags & DecodingTree::Pair::kEndsWord;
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
      if (!decoded) break;
      displayText_[bytes++] = static_cast<char>(symbol);
      ended = symbol == qdx::kEndOfWordSymbol;
      const LetterCode code = tree.LetterCodeOf(symbol);
      codeWord_[letters] = code;
      letters += code != kNotALetter;
    }
    // A word longer than its slot or than the display text is a damaged block.
    if (!ended || letters > length) {
      result = Result::ReadFailed;
      break;
    }
    codeWord_[letters] = kCodeWordEnd;
    if (letters < length) {
      result = Result::EndOfBlock;
      break;
    }
    ++examined;
    if (matcher_.MatchWord(codeWord_)) {
      result = Result::Matched;
      break;
    }
    if (examined == kBatchSize) {
      result = Result::BatchDone;
      break;
    }
  }
  bits_ = bits;
  bitCount_ = bitCount;
  unit_ = unit;
  if (result == Result::ReadFailed) return EndBlock(result);
  wordsRead_ += examined;
  return result == Result::EndOfBlock ? EndBlock(result) : result;
}

}  // namespace lom
