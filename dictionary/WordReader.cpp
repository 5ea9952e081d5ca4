// Reads the length blocks of a dictionary (see WordReader.h): the
// file handle, the buffer, damage, and the rare paths of decoding. The
// per-word loop, NextMatch, is in the header, where the word test is inlined.
// A branch the code does not assign, or the end of the file inside a word, is
// a read failure.
#include "dictionary/WordReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "dictionary/DictionaryFile.h"

namespace lom {
WordReader::WordReader(const Dictionary& dictionary) : dictionary_(dictionary), sharedFd_(-1) {}

WordReader::WordReader(const Dictionary& dictionary, int sharedFd) : dictionary_(dictionary), sharedFd_(sharedFd) {}

WordReader::~WordReader() { CloseFile(); }

void WordReader::CloseFile() {
  if (fd_ >= 0 && fd_ != sharedFd_) ::close(fd_);
  fd_ = -1;
}

bool WordReader::OpenFile() {
  if (sharedFd_ >= 0) {
    fd_ = sharedFd_;
    return true;
  }
  const OpenedFile file = OpenDictionaryFile(dictionary_.path.c_str());
  switch (file.result) {
    case OpenResult::Opened: break;
    case OpenResult::NoSuchFile:
    case OpenResult::IsADirectory:
    case OpenResult::NotARegularFile: damage_ = Damage::Replaced; return false;
    default:
      damage_ = Damage::ReadError;
      damageError_ = file.error != 0 ? file.error : EIO;
      return false;
  }
  fd_ = file.fd;
  // The header's offsets are those of the file loaded: a file put in its
  // place since would be read at the wrong places.
  if (file.identity != dictionary_.identity) {
    CloseFile();
    damage_ = Damage::Replaced;
    return false;
  }
  return true;
}

bool WordReader::ReadMore() {
  if (fd_ < 0 && !OpenFile()) {
    endDamage_ = damage_;
    damage_ = Damage::None;
    fileEnded_ = true;
    return false;
  }
  const int room = kReadSize + kWordSpan - endOfData_;
  const long got = blockStart_ < 0
                       ? 0
                       : ReadAt(fd_, buffer_ + endOfData_, static_cast<std::size_t>(room), blockStart_ + blockBytes_);
  if (got < 0) {
    endDamage_ = Damage::ReadError;
    damageError_ = errno;
    fileEnded_ = true;
    return false;
  }
  endOfData_ += static_cast<int>(got);
  blockBytes_ += got;
  if (got < room) {
    fileEnded_ = true;
    endDamage_ = Damage::CutShort;
    // A final odd byte is padding: the stream is made of whole units.
    if (blockBytes_ & 1) {
      --endOfData_;
      --blockBytes_;
    }
  }
  std::memset(buffer_ + endOfData_, 0, kWordSpan);
  return got > 0;
}

// Moves the bytes not yet decoded to the front and reads on after them. The
// bits in the register are given back and loaded again, so that none of the
// zeros after the old data stays in it.
void WordReader::TopUp() {
  const long consumed = static_cast<long>(pos_) * 8 - bitCount_;
  const int from = static_cast<int>(consumed / 8);
  const int skip = static_cast<int>(consumed % 8);
  const int kept = endOfData_ > from ? endOfData_ - from : 0;
  std::memmove(buffer_, buffer_ + from, static_cast<std::size_t>(kept));
  endOfData_ = kept;
  ReadMore();
  std::memset(buffer_ + endOfData_, 0, kWordSpan);
  pos_ = 0;
  bits_ = 0;
  bitCount_ = 0;
  if (skip != 0) {
    bits_ = buffer_[0] >> skip;
    bitCount_ = 8 - static_cast<unsigned>(skip);
    pos_ = 1;
  }
}

bool WordReader::SeekLength(int length) {
  length_ = length;
  wordsRead_ = 0;
  CloseFile();
  bits_ = 0;
  bitCount_ = 0;
  pos_ = endOfData_ = 0;
  blockBytes_ = 0;
  fileEnded_ = false;
  endDamage_ = Damage::None;
  damage_ = Damage::None;
  damageError_ = 0;
  wordsFound_ = 0;
  wordCount_ = 0;
  const Dictionary& d = dictionary_;
  if (length < 1 || length >= d.slotCount) return false;
  tree_ = &d.tree;
  blockStart_ = d.blockOffsets[length];
  wordCount_ = d.wordCounts[length];
  // An empty slot carries the offset of the next slot's block.
  if (length < d.slotCount - 1 && d.blockOffsets[length + 1] <= d.blockOffsets[length]) {
    if (wordCount_ != 0) damage_ = Damage::WordCount;
    return false;
  }
  ReadMore();
  if (endOfData_ == 0) {
    if (damage_ == Damage::None) damage_ = endDamage_;
    CloseFile();
    // Not a whole unit of the block is in the file: that loses words only
    // where the header counts some.
    if (damage_ == Damage::CutShort || damage_ == Damage::OutsideFile) {
      const bool outside = blockStart_ < 0 || blockStart_ >= dictionary_.identity.size;
      damage_ = wordCount_ == 0 ? Damage::None : outside ? Damage::OutsideFile : Damage::CutShort;
    }
    return false;
  }
  return true;
}

std::string WordReader::DescribeDamage() const {
  const std::string block = "the block of " + std::to_string(length_) + "-letter words";
  const std::string counted = std::to_string(wordCount_);
  switch (damage_) {
    case Damage::None: return {};
    case Damage::Replaced: return block + " was not read: the file was replaced or removed since it was loaded";
    case Damage::OutsideFile:
      return block +
             (blockStart_ < 0 ? " starts before the beginning of the file" : " starts past the end of the file");
    case Damage::CutShort: return "the file ends inside " + block;
    case Damage::BadWord: return block + " holds bits that are no word of that length";
    case Damage::WordCount:
      if (wordsFound_ > 0 && wordsFound_ > wordCount_) {
        return block + (wordCount_ > 0 ? " holds more than the " + counted + " words the header counts"
                                       : " holds words where the header counts " + counted);
      }
      if (wordsFound_ == 0) return block + " holds no words; the header counts " + counted;
      return block + " ends after " + std::to_string(wordsFound_) + " words; the header counts " + counted;
    case Damage::ReadError: return block + " cannot be read: " + std::strerror(damageError_);
  }
  return block + " is damaged";
}

// One code the multi-symbol table does not give, one longer than 12 bits:
// the 8-bit table, then bit by bit. The register holds at least 56 bits,
// more than the longest code. kUnassigned for a branch no code takes.
std::int32_t WordReader::DecodeLongCode(const DecodingTree& tree, std::uint64_t& bits, unsigned& bitCount) {
  std::int32_t node = tree.fast[bits & 0xFF];
  if (DecodingTree::IsLeaf(node)) {
    const unsigned length = tree.fastLength[bits & 0xFF];
    bits >>= length;
    bitCount -= length;
    return node;
  }
  if (node < 0) return DecodingTree::kUnassigned;
  bits >>= 8;
  bitCount -= 8;
  for (int taken = 8; DecodingTree::IsInternal(node); ++taken) {
    if (taken == qdx::kMaxCodeLength) return DecodingTree::kUnassigned;
    node = (bits & 1u) ? tree.nodes[node].second : tree.nodes[node].first;
    bits >>= 1;
    --bitCount;
  }
  return node < 0 ? DecodingTree::kUnassigned : node;
}

WordReader::Result WordReader::Fail(Damage damage) {
  damage_ = damage;
  return EndBlock(Result::ReadFailed);
}

WordReader::Result WordReader::EndBlock(Result result) {
  bits_ = 0;
  bitCount_ = 0;
  pos_ = endOfData_ = 0;
  fileEnded_ = true;
  endDamage_ = Damage::None;
  if (result == Result::ReadFailed) codeWord_[0] = kReadFailedMark;
  return result;
}

WordReader::Result WordReader::FinishCall(Result result, int examined, std::uint64_t bits, unsigned bitCount,
                                          const unsigned char* at) {
  bits_ = bits;
  bitCount_ = bitCount;
  pos_ = static_cast<int>(at - buffer_);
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
