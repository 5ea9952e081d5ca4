// Decodes the words of one length block (see InputEngine.h).
//
// Decoding walks the Huffman tree over the block's bit stream: the 16-bit units
// in file order, each read from bit 0 up. Codes of up to 8 bits, the frequent
// letters, take one lookup in the fast table; longer codes finish bit by bit
// from the node the table reached. A branch the code does not assign, or the
// end of the file inside a word, is a read failure.
#include "dictionary/InputEngine.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dictionary/CurrentDictionary.h"
#include "dictionary/DictionaryFile.h"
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
  CloseFile();
}

void InputEngine::CloseFile() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

void InputEngine::ReleaseHandle() {
  resumePosition_ = static_cast<long>(::lseek(fd_, 0, SEEK_CUR));
  CloseFile();
}

bool InputEngine::OpenFile() {
  const char* name = DictionaryFileName();
  if (!name) return false;
  OpenedFile file;
  for (;;) {
    file = OpenDictionaryFile(name);
    if (file.result != OpenResult::TooManyFiles) break;
    InputEngine* holder = firstEngine;
    while (holder && holder->fd_ < 0) holder = holder->next_;
    if (!holder) break;
    holder->ReleaseHandle();
  }
  switch (file.result) {
    case OpenResult::Opened:
      break;
    case OpenResult::NoSuchFile:
    case OpenResult::IsADirectory:
    case OpenResult::NotARegularFile:
      damage_ = Damage::Replaced;
      return false;
    default:
      damage_ = Damage::ReadError;
      damageError_ = file.error != 0 ? file.error : EIO;
      return false;
  }
  fd_ = file.fd;
  // The header's offsets are those of the file loaded: a file put in its
  // place since would be read at the wrong places.
  if (file.identity != DictionaryIdentity()) {
    CloseFile();
    damage_ = Damage::Replaced;
    return false;
  }
  if (resumePosition_ != 0 && ::lseek(fd_, resumePosition_, SEEK_SET) < 0) {
    CloseFile();
    damage_ = Damage::OutsideFile;
    return false;
  }
  return true;
}

bool InputEngine::Refill() {
  if (fd_ < 0 && !OpenFile()) return false;
  const long got = ReadSome(fd_, buffer_, kReadSize);
  if (got < 0) {
    damage_ = Damage::ReadError;
    damageError_ = errno;
    return false;
  }
  // A final odd byte is padding: the stream is made of whole units.
  endOfData_ = static_cast<int>(got & ~1L);
  if (endOfData_ == 0) {
    damage_ = Damage::CutShort;
    return false;
  }
  unit_ = 0;
  return true;
}

bool InputEngine::SeekLength(int length) {
  length_ = length;
  wordsRead_ = 0;
  CloseFile();
  bits_ = 0;
  bitCount_ = unit_ = endOfData_ = 0;
  damage_ = Damage::None;
  damageError_ = 0;
  wordsFound_ = 0;
  wordCount_ = 0;
  const Dictionary& d = CurrentDictionary();
  if (!DictionaryLoaded() || length < 1 || length >= d.slotCount) return false;
  resumePosition_ = d.blockOffsets[length];
  wordCount_ = d.wordCounts[length];
  // An empty slot carries the offset of the next slot's block.
  if (length < d.slotCount - 1 && d.blockOffsets[length + 1] <= d.blockOffsets[length]) {
    if (wordCount_ != 0) damage_ = Damage::WordCount;
    return false;
  }
  if (!Refill()) {
    CloseFile();
    // Not a whole unit of the block is in the file: that loses words only
    // where the header counts some.
    if (damage_ == Damage::CutShort || damage_ == Damage::OutsideFile) {
      const bool outside = resumePosition_ < 0 || resumePosition_ >= DictionaryIdentity().size;
      damage_ = wordCount_ == 0 ? Damage::None : outside ? Damage::OutsideFile : Damage::CutShort;
    }
    return false;
  }
  return true;
}

std::string InputEngine::DescribeDamage() const {
  const std::string block = "the block of " + std::to_string(length_) + "-letter words";
  const std::string counted = std::to_string(wordCount_);
  switch (damage_) {
    case Damage::None:
      return {};
    case Damage::Replaced:
      return block + " was not read: the file was replaced or removed since it was loaded";
    case Damage::OutsideFile:
      return block + (resumePosition_ < 0 ? " starts before the beginning of the file"
                                          : " starts past the end of the file");
    case Damage::CutShort:
      return "the file ends inside " + block;
    case Damage::BadWord:
      return block + " holds bits that are no word of that length";
    case Damage::WordCount:
      if (wordsFound_ > 0 && wordsFound_ > wordCount_) {
        return block + (wordCount_ > 0 ? " holds more than the " + counted + " words the header counts"
                                       : " holds words where the header counts " + counted);
      }
      if (wordsFound_ == 0) return block + " holds no words; the header counts " + counted;
      return block + " ends after " + std::to_string(wordsFound_) + " words; the header counts " + counted;
    case Damage::ReadError:
      return block + " cannot be read: " + std::strerror(damageError_);
  }
  return block + " is damaged";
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

InputEngine::Result InputEngine::Fail(Damage damage) {
  damage_ = damage;
  return EndBlock(Result::ReadFailed);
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
  // A refill that failed has said why; otherwise the bits were no word.
  if (result == Result::ReadFailed) return Fail(damage_ == Damage::None ? Damage::BadWord : damage_);
  // Checked once a call, not per word: no word past the header's count is
  // handed out, and a block must end at that count.
  const int examinedInBlock = wordsRead_ + examined;
  if (examinedInBlock > wordCount_ || (result == Result::EndOfBlock && examinedInBlock != wordCount_)) {
    wordsFound_ = examinedInBlock;
    return Fail(Damage::WordCount);
  }
  wordsRead_ = examinedInBlock;
  return result == Result::EndOfBlock ? EndBlock(result) : result;
}

}  // namespace lom
