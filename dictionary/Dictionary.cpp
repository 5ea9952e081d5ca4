// Loads a QDX header and symbol table into a fresh Dictionary (see
// Dictionary.h), handed out only once every check has passed.
#include "dictionary/Dictionary.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "dictionary/Windows1252.h"

namespace lom {
namespace {

// The header as read, taken field by field; a field that runs past what was
// read means the file ends inside the header.
class HeaderBytes {
 public:
  // Parses a buffer owned by the caller. `size` is how many bytes the read actually returned,
  // which may be fewer than a full header.
  HeaderBytes(const unsigned char* bytes, long size) : bytes_(bytes), size_(size) {}

  bool Bytes(void* into, long size) {
    // For example, with 10 bytes read and at_ at 8, a 4-byte field fails, because 12 > 10.
    if (at_ + size > size_) return false;
    std::memcpy(into, bytes_ + at_, static_cast<std::size_t>(size));
    at_ += size;
    return true;
  }
  bool U16(std::uint16_t& value) {
    unsigned char b[2];
    if (!Bytes(b, 2)) return false;
    value = static_cast<std::uint16_t>(b[0] | b[1] << 8);
    return true;
  }
  bool I16(std::int16_t& value) {
    std::uint16_t u;
    if (!U16(u)) return false;
    value = static_cast<std::int16_t>(u);
    return true;
  }
  bool U32(std::uint32_t& value) {
    unsigned char b[4];
    if (!Bytes(b, 4)) return false;
    value = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    return true;
  }
  bool I32(std::int32_t& value) {
    std::uint32_t u;
    if (!U32(u)) return false;
    value = static_cast<std::int32_t>(u);
    return true;
  }
  // This uses the same 8-byte record layout, taken from memory instead of a stream.
  bool Record(qdx::SymbolRecord& record) {
    return Bytes(&record.character, 1) && Bytes(&record.codeLength, 1) && I16(record.letterCode) &&
           U32(record.codeBits);
  }

 private:
  const unsigned char* bytes_;
  long size_;
  long at_ = 0;
};

// Reads the header fields up to the symbol table.
LoadResult ReadHeader(HeaderBytes& in, Dictionary& d) {
  char magic[4];
  if (!in.Bytes(magic, sizeof magic)) return LoadResult::ShortHeader;
  if (std::memcmp(magic, qdx::kMagic, sizeof magic) != 0) return LoadResult::NotADictionary;

  std::uint16_t slots;
  if (!in.U16(slots)) return LoadResult::ShortHeader;
  // The bound is checked before the loops, so indices stay within the kMaxSlots-sized tables.
  if (slots > qdx::kMaxSlots) return LoadResult::UnsupportedHeader;
  d.slotCount = slots;
  for (int i = 0; i < slots; ++i) {
    if (!in.I32(d.blockOffsets[i])) return LoadResult::ShortHeader;
  }
  for (int i = 0; i < slots; ++i) {
    if (!in.I32(d.wordCounts[i])) return LoadResult::ShortHeader;
  }
  // A description without its NUL shows all its 80 bytes.
  if (!in.Bytes(d.description, qdx::kDescriptionSize)) return LoadResult::ShortHeader;
  // This terminator guarantees that HoldsControlCharacter's scan of the description stops inside
  // the array.
  d.description[qdx::kDescriptionSize] = '\0';

  std::int16_t alphabetSize, anagramBound;
  if (!in.I16(alphabetSize) || !in.I16(anagramBound)) return LoadResult::ShortHeader;
  if (alphabetSize < 0 || alphabetSize > qdx::kMaxAlphabetSize || anagramBound < 0 ||
      anagramBound > qdx::kMaxAnagramBound) {
    return LoadResult::UnsupportedHeader;
  }
  d.alphabet.alphabetSize = alphabetSize;
  d.alphabet.anagramBound = anagramBound;
  return LoadResult::Loaded;
}

bool HoldsControlCharacter(const qdx::SymbolRecord (&records)[qdx::kSymbolCount], const char* description) {
  // Symbol 0 is the end of a word, never shown.
  for (int j = 1; j < qdx::kSymbolCount; ++j) {
    // A control character counts only if it has a code or a letter code. A symbol the table leaves
    // unused is ignored.
    if (IsControl1252(static_cast<unsigned char>(j)) && (records[j].codeLength != 0 || records[j].letterCode >= 0)) {
      return true;
    }
  }
  for (const char* c = description; *c; ++c) {
    if (IsControl1252(static_cast<unsigned char>(*c))) return true;
  }
  return false;
}

LoadResult ReadSymbolTable(HeaderBytes& in, Dictionary& d) {
  qdx::SymbolRecord records[qdx::kSymbolCount];
  for (auto& record : records) {
    if (!in.Record(record)) return LoadResult::ShortHeader;
  }
  // Letter codes index the matcher's tables, sized for the largest alphabet;
  // every letter code must be counted by both the matcher and the compiler.
  for (const auto& record : records) {
    if (record.letterCode >= qdx::kMaxAlphabetSize || record.letterCode >= d.alphabet.alphabetSize ||
        record.letterCode >= d.alphabet.anagramBound) {
      return LoadResult::UnsupportedHeader;
    }
  }
  // Without a coded, non-letter symbol 0 no word could end.
  const qdx::SymbolRecord& end = records[qdx::kEndOfWordSymbol];
  if (end.codeLength == 0 || end.letterCode >= 0) return LoadResult::BadSymbolTable;

  if (BuildDecodingTree(records, d.tree) != TreeResult::Built) return LoadResult::BadSymbolTable;
  // Run after the tree is built, so a damaged table reports BadSymbolTable rather than
  // ControlCharacter.
  if (HoldsControlCharacter(records, d.description)) return LoadResult::ControlCharacter;

  std::memset(d.displayCharacters, '!', sizeof d.displayCharacters);
  for (int j = 0; j < qdx::kSymbolCount; ++j) {
    d.alphabet.letterCodes[j] = d.tree.LetterCodeOf(j);
    if (records[j].letterCode >= 0 && records[j].character == j) {
      d.displayCharacters[records[j].letterCode] = static_cast<char>(j);
    }
  }
  return LoadResult::Loaded;
}

// TooManyFiles and Failed both become CannotOpen. ReadDictionary passes their errno on through
// `error`.
LoadResult ResultOfOpen(OpenResult result) {
  switch (result) {
    case OpenResult::Opened: return LoadResult::Loaded;
    case OpenResult::NoSuchFile: return LoadResult::NoSuchFile;
    case OpenResult::PermissionDenied: return LoadResult::PermissionDenied;
    case OpenResult::IsADirectory: return LoadResult::IsADirectory;
    case OpenResult::NotARegularFile: return LoadResult::NotARegularFile;
    case OpenResult::TooManyFiles:
    case OpenResult::Failed: break;
  }
  return LoadResult::CannotOpen;
}

struct FileCloser {
  void operator()(const int* fd) const { ::close(*fd); }
};

// The CRC-32C the checksum record at the end holds, if the file ends with one:
// the last 4 of its 16 bytes.
bool ReadRecordedCrc(int fd, off_t size, std::uint32_t& crc) {
  unsigned char record[qdx::kChecksumRecordSize];
  // The record is the last kChecksumRecordSize bytes and must start with kChecksumMagic. A file
  // too small to hold one has no record.
  if (size < qdx::kChecksumRecordSize ||
      ReadAt(fd, record, sizeof record, size - qdx::kChecksumRecordSize) != qdx::kChecksumRecordSize ||
      std::memcmp(record, qdx::kChecksumMagic, sizeof qdx::kChecksumMagic) != 0) {
    return false;
  }
  // Bytes 12 to 15 of the record, little-endian.
  crc = static_cast<std::uint32_t>(record[12]) | static_cast<std::uint32_t>(record[13]) << 8 |
        static_cast<std::uint32_t>(record[14]) << 16 | static_cast<std::uint32_t>(record[15]) << 24;
  return true;
}

LoadResult ReadDictionary(const char* fileName, Dictionary& d, int& error, bool verifyChecksum) {
  const OpenedFile file = OpenDictionaryFile(fileName);
  if (file.result != OpenResult::Opened) {
    error = file.error;
    return ResultOfOpen(file.result);
  }
  const std::unique_ptr<const int, FileCloser> closer(&file.fd);
  d.identity = file.identity;

  // The buffer is sized for the largest header. One ReadSome may return less, and HeaderBytes then
  // reports ShortHeader for whatever is missing.
  unsigned char header[qdx::HeaderSize(qdx::kMaxSlots)];
  const long got = ReadSome(file.fd, header, sizeof header);
  if (got < 0) {
    // errno is saved at once, before close() or any other call can change it.
    error = errno;
    return LoadResult::ReadFailed;
  }
  HeaderBytes in(header, got);
  LoadResult result = ReadHeader(in, d);
  if (result == LoadResult::Loaded) result = ReadSymbolTable(in, d);
  if (result != LoadResult::Loaded) return result;
  // Looked for only after the header and symbol table passed their checks.
  d.hasRecord = ReadRecordedCrc(file.fd, file.identity.size, d.recordedCrc);
  // lastBlock is the larger of where a header of slotCount slots ends and the offsets of lengths 1
  // up. Offset 0 is passed to VerifyChecksum separately.
  std::int64_t lastBlock = qdx::HeaderSize(d.slotCount);
  for (int length = 1; length < d.slotCount; ++length) {
    lastBlock = std::max<std::int64_t>(lastBlock, d.blockOffsets[length]);
  }
  // The grade table ends where the checksum record starts: without the
  // record there is no table to find.
  if (d.hasRecord) {
    // The grade table is searched for up to where the checksum record begins.
    d.gradeState = ReadGradeTable(file.fd, file.identity.size - qdx::kChecksumRecordSize, d.slotCount, d.wordCounts,
                                  lastBlock, d.grades);
  }
  // InspectDictionary's path ends here, leaving checksum at None and checksumVerified false.
  if (!verifyChecksum) return result;

  // Slot count 0 gives -1 for the first block's offset.
  d.checksum = VerifyChecksum(file.fd, file.identity.size, d.slotCount > 0 ? d.blockOffsets[0] : -1, lastBlock);
  d.checksumVerified = true;
  return LoadResult::Loaded;
}

// A fresh dictionary's character tables say "not a letter" until its symbol
// table says otherwise.
std::unique_ptr<Dictionary> EmptyDictionary() {
  auto d = std::make_unique<Dictionary>();
  // The Dictionary's initialisers zero letterCodes; this sets every entry to kNotALetter instead.
  std::memset(d->alphabet.letterCodes, kNotALetter, sizeof d->alphabet.letterCodes);
  return d;
}

}  // namespace

const char* DescribeLoadResult(LoadResult result) {
  switch (result) {
    case LoadResult::Loaded: return "loaded";
    case LoadResult::NoFileName: return "no dictionary file named";
    case LoadResult::NoSuchFile: return "no such file";
    case LoadResult::PermissionDenied: return "permission denied";
    case LoadResult::IsADirectory: return "is a directory";
    case LoadResult::NotARegularFile: return "is not a regular file";
    case LoadResult::CannotOpen: return "the file cannot be opened";
    case LoadResult::ReadFailed: return "the file cannot be read";
    case LoadResult::NotADictionary: return "not a QDX dictionary";
    case LoadResult::ShortHeader: return "the dictionary header is incomplete";
    case LoadResult::UnsupportedHeader: return "the dictionary header holds values out of range";
    case LoadResult::BadSymbolTable: return "the dictionary's symbol table is damaged";
    case LoadResult::ControlCharacter: return "the dictionary holds control characters";
  }
  return "unknown";
}

DictionaryLoad LoadDictionary(const std::string& path, ChecksumCheck check) {
  DictionaryLoad load;
  load.path = path;
  // An empty path returns NoFileName with no dictionary and error 0, without opening anything.
  if (path.empty()) return load;
  std::unique_ptr<Dictionary> fresh = EmptyDictionary();
  fresh->path = path;
  load.result = ReadDictionary(path.c_str(), *fresh, load.error, check == ChecksumCheck::Verify);
  // Moving the unique_ptr into the shared_ptr makes the tables const for every sharer. On failure
  // `fresh` is freed here.
  if (load.result == LoadResult::Loaded) load.dictionary = std::move(fresh);
  return load;
}

std::string DictionaryLoad::Describe() const {
  std::string text = DescribeLoadResult(result);
  // Only these two results carry a system reason; for the others `error` is not consulted.
  if (error != 0 && (result == LoadResult::CannotOpen || result == LoadResult::ReadFailed)) {
    text += std::string(": ") + std::strerror(error);
  }
  return text;
}

LoadResult InspectDictionary(const char* fileName, Dictionary& dictionary) {
  if (!fileName) return LoadResult::NoFileName;
  int error = 0;
  // The errno is discarded. Fields written before a failing check stay in the caller's
  // `dictionary`.
  return ReadDictionary(fileName, dictionary, error, false);
}

bool Dictionary::StillOnDisk() const {
  FileIdentity now;
  // If the name no longer resolves, the answer is false.
  return IdentityOf(path.c_str(), now) && now == identity;
}

DictionarySummary SummarizeDictionary(const Dictionary& dictionary) {
  DictionarySummary summary;
  // For counts {0, 0, 5, 0, 7}: entries is 12, shortest is 2 and longest is 4. Non-positive counts
  // are skipped entirely.
  for (int length = 0; length < dictionary.slotCount; ++length) {
    const std::int32_t count = dictionary.wordCounts[length];
    if (count <= 0) continue;
    summary.entries += count;
    if (summary.shortest == 0) summary.shortest = length;
    summary.longest = length;
  }
  return summary;
}

}  // namespace lom
