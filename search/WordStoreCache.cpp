// The word store's cache file (see WordStoreCache.h).
//
//   offset  size        field
//   0       8           magic "LOMWORDS"
//   8       4           format version
//   12      4           0x01020304 as the writing machine stores it: the blocks
//                       are its own arrays, read only by a machine alike
//   16      40          the dictionary: device, inode, size, modification time
//                       (seconds, nanoseconds), 8 bytes each
//   56      4           the dictionary's checksum
//   60      4           0
//   64      32 x 32     per length slot: block offset (8), block size (8), rows,
//                       exceptions, exception text bytes, the block's CRC-32C
//   1088    4           CRC-32C of the bytes before
//   1096                the blocks, each at a multiple of 8
//
// Numbers in the header are little-endian; the blocks are laid out as
// BlockLayout says.
#include "search/WordStoreCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dictionary/Crc32c.h"
#include "dictionary/DictionaryFile.h"
#include "files/AtomicFile.h"
#include "search/WordStoreBuilder.h"

namespace lom {
namespace {

constexpr char kMagic[8] = {'L', 'O', 'M', 'W', 'O', 'R', 'D', 'S'};
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kByteOrder = 0x01020304;
constexpr std::size_t kSlotRecord = 32;
constexpr std::size_t kSlotsAt = 64;
constexpr std::size_t kHeaderCrcAt = kSlotsAt + kSlotRecord * qdx::kMaxSlots;
constexpr std::size_t kHeaderSize = kHeaderCrcAt + 8;
// A store of more words than this could not number them in a rank.
constexpr std::uint64_t kMostWords = 0x7FFFFFFF;

void Put(unsigned char* at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}
std::uint64_t Get(const unsigned char* at, int bytes) {
  std::uint64_t value = 0;
  for (int i = bytes; i-- > 0;) value = value << 8 | at[i];
  return value;
}

struct SlotRecord {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  std::uint32_t rows = 0;
  std::uint32_t exceptions = 0;
  std::uint32_t textBytes = 0;
  std::uint32_t crc = 0;
};

struct Header {
  FileIdentity identity;
  std::uint32_t checksum = 0;
  SlotRecord slots[qdx::kMaxSlots];
};

void WriteHeader(const Header& header, unsigned char (&bytes)[kHeaderSize]) {
  std::memset(bytes, 0, sizeof bytes);
  std::memcpy(bytes, kMagic, sizeof kMagic);
  Put(bytes + 8, kVersion, 4);
  std::memcpy(bytes + 12, &kByteOrder, 4);
  Put(bytes + 16, static_cast<std::uint64_t>(header.identity.device), 8);
  Put(bytes + 24, static_cast<std::uint64_t>(header.identity.inode), 8);
  Put(bytes + 32, static_cast<std::uint64_t>(header.identity.size), 8);
  Put(bytes + 40, static_cast<std::uint64_t>(header.identity.modified.tv_sec), 8);
  Put(bytes + 48, static_cast<std::uint64_t>(header.identity.modified.tv_nsec), 8);
  Put(bytes + 56, header.checksum, 4);
  for (int slot = 0; slot < qdx::kMaxSlots; ++slot) {
    unsigned char* at = bytes + kSlotsAt + kSlotRecord * static_cast<std::size_t>(slot);
    const SlotRecord& record = header.slots[slot];
    Put(at, record.offset, 8);
    Put(at + 8, record.size, 8);
    Put(at + 16, record.rows, 4);
    Put(at + 20, record.exceptions, 4);
    Put(at + 24, record.textBytes, 4);
    Put(at + 28, record.crc, 4);
  }
  Put(bytes + kHeaderCrcAt, Crc32c(0, bytes, kHeaderCrcAt), 4);
}

bool ReadHeader(const unsigned char (&bytes)[kHeaderSize], Header& header) {
  std::uint32_t order;
  std::memcpy(&order, bytes + 12, 4);
  if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 || Get(bytes + 8, 4) != kVersion || order != kByteOrder ||
      Get(bytes + kHeaderCrcAt, 4) != Crc32c(0, bytes, kHeaderCrcAt)) {
    return false;
  }
  header.identity.device = static_cast<dev_t>(Get(bytes + 16, 8));
  header.identity.inode = static_cast<ino_t>(Get(bytes + 24, 8));
  header.identity.size = static_cast<off_t>(Get(bytes + 32, 8));
  header.identity.modified.tv_sec = static_cast<time_t>(Get(bytes + 40, 8));
  header.identity.modified.tv_nsec = static_cast<long>(Get(bytes + 48, 8));
  header.checksum = static_cast<std::uint32_t>(Get(bytes + 56, 4));
  for (int slot = 0; slot < qdx::kMaxSlots; ++slot) {
    const unsigned char* at = bytes + kSlotsAt + kSlotRecord * static_cast<std::size_t>(slot);
    SlotRecord& record = header.slots[slot];
    record.offset = Get(at, 8);
    record.size = Get(at + 8, 8);
    record.rows = static_cast<std::uint32_t>(Get(at + 16, 4));
    record.exceptions = static_cast<std::uint32_t>(Get(at + 20, 4));
    record.textBytes = static_cast<std::uint32_t>(Get(at + 24, 4));
    record.crc = static_cast<std::uint32_t>(Get(at + 28, 4));
  }
  return true;
}

struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

// The checksum that ties a cache to the dictionary's contents: its record's,
// or one of the whole file where it has none. False for a dictionary whose
// checksum does not hold: it is never cached. (Read without verifying, a
// record ties it all the same: a cache is written only for a file whose
// record held, and a file changed since is another file.)
bool DictionaryChecksumOf(const Dictionary& dictionary, std::uint32_t& checksum) {
  if (dictionary.checksumVerified ? dictionary.checksum == ChecksumState::Correct : dictionary.hasRecord) {
    checksum = dictionary.recordedCrc;
    return true;
  }
  if (dictionary.checksumVerified && dictionary.checksum != ChecksumState::None) return false;
  const OpenedFile file = OpenDictionaryFile(dictionary.path.c_str());
  const FileCloser closer{file.fd};
  if (file.result != OpenResult::Opened || file.identity != dictionary.identity) return false;
  std::vector<char> buffer(1 << 16);
  std::uint32_t crc = 0;
  for (;;) {
    const long got = ReadSome(file.fd, buffer.data(), buffer.size());
    if (got < 0) return false;
    if (got == 0) break;
    crc = Crc32c(crc, buffer.data(), static_cast<std::size_t>(got));
  }
  checksum = crc;
  return true;
}

// FNV-1a: a name for the path, short and the same at every run. Two paths
// that share one only take turns at the file: the header tells them apart.
std::uint64_t PathHash(const std::string& path) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : path) hash = (hash ^ c) * 0x100000001b3ull;
  return hash;
}

std::string CacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // A relative value is to be ignored, as the base directory rules say.
  if (cache && cache[0] == '/') return std::string(cache) + "/lom";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.cache/lom";
  return {};
}

// Makes the folder and any missing folders above it, each private to the user.
bool MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat status;
  return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Whether a block read from a cache is one a search can read safely: every
// row ends where its length says and holds letter codes only, every rank is
// one of the store's (they order the sorted list), and the exceptions lie
// within their texts. (A cache is the user's own file and its
// blocks carry checksums; this keeps a block made to look sound from
// reaching the matcher with codes it has no room for.)
bool BlockIsSound(const LengthBlock& block, std::uint64_t words) {
  const std::uint32_t rows = block.Rows();
  const int length = block.Length();
  const auto* codes = static_cast<const unsigned char*>(block.Bytes());
  const std::size_t codeBytes = static_cast<std::size_t>(rows) * static_cast<std::size_t>(length + 1);
  // Every byte with its top bit set must be a row's end: as many as there
  // are rows. The top bits of eight bytes are summed at once.
  std::size_t high = 0;
  std::size_t i = 0;
  for (; i + 8 <= codeBytes; i += 8) {
    std::uint64_t eight;
    std::memcpy(&eight, codes + i, 8);
    high += static_cast<std::size_t>((((eight & 0x8080808080808080ull) >> 7) * 0x0101010101010101ull) >> 56);
  }
  for (; i < codeBytes; ++i) high += codes[i] >> 7;
  if (high != rows) return false;
  for (std::uint32_t row = 0; row < rows; ++row) {
    if (block.Row(row)[length] != kCodeWordEnd) return false;
  }
  const std::uint32_t* ranks = block.Ranks();
  std::uint32_t highest = 0;
  for (std::uint32_t row = 0; row < rows; ++row) highest = std::max(highest, ranks[row]);
  return highest < words && block.ExceptionsAreSound();
}

// Whether a slot's record describes a block that lies within the file.
bool RecordFits(int length, const SlotRecord& record, off_t fileSize) {
  const BlockLayout layout = BlockLayout::For(length, record.rows, record.exceptions, record.textBytes);
  return record.size == layout.size && record.offset % 8 == 0 && record.offset >= kHeaderSize &&
         record.offset <= static_cast<std::uint64_t>(fileSize) &&
         record.size <= static_cast<std::uint64_t>(fileSize) - record.offset;
}

// The bytes `begin` to `begin + span` of the cache file, mapped read-only
// with their pages made at once; `at` points at the first. Mapped rather than
// read: reading copies every page into fresh memory, and on a virtual machine
// the first touch of a fresh page can cost more than the whole search (17 ms
// against 2 for the default dictionary's 5.8 MB). A mapped file changes under
// the program only when cut short in place; the cache is only ever replaced
// whole (WriteFileAtomically), which leaves a mapped file as it was, and a
// file found shorter than its blocks after mapping is not used.
std::shared_ptr<void> MapBlocks(int fd, std::uint64_t begin, std::size_t span, const char*& at) {
  const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  const std::uint64_t from = begin - begin % page;
  const std::size_t size = span + static_cast<std::size_t>(begin - from);
  void* memory = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, static_cast<off_t>(from));
  if (memory == MAP_FAILED) return nullptr;
  std::shared_ptr<void> mapped(memory, [size](void* m) { ::munmap(m, size); });
  struct stat status;
  if (::fstat(fd, &status) != 0 || static_cast<std::uint64_t>(status.st_size) < begin + span) return nullptr;
  at = static_cast<const char*>(memory) + (begin - from);
  return mapped;
}

}  // namespace

std::shared_ptr<const WordStore> ReadWordStoreCache(const std::shared_ptr<const Dictionary>& dictionary, int shortest,
                                                    int longest) {
  const std::string path = WordStoreCachePath(dictionary->path);
  if (path.empty()) return nullptr;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
  const FileCloser closer{fd};
  struct stat status;
  // Only a plain file of the user's own: one put there by anyone else is no cache of ours.
  if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) return nullptr;
  unsigned char bytes[kHeaderSize];
  Header header;
  std::uint32_t checksum;
  if (ReadAt(fd, bytes, sizeof bytes, 0) != static_cast<long>(sizeof bytes) || !ReadHeader(bytes, header) ||
      header.identity != dictionary->identity || !DictionaryChecksumOf(*dictionary, checksum) ||
      checksum != header.checksum) {
    return nullptr;
  }
  WordStore::RowCounts rows{};
  std::uint64_t words = 0;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    rows[length] = header.slots[length].rows;
    words += rows[length];
  }
  if (words > kMostWords) return nullptr;
  auto store = std::make_shared<WordStore>(dictionary, rows);
  // The blocks of the lengths wanted lie one after another: one mapping
  // takes them all.
  const int first = std::max(1, shortest);
  const int last = std::min(longest, qdx::kMaxWordLetters);
  std::uint64_t begin = UINT64_MAX;
  std::uint64_t end = 0;
  for (int length = first; length <= last; ++length) {
    const SlotRecord& record = header.slots[length];
    if (rows[length] == 0) continue;
    if (!RecordFits(length, record, status.st_size)) return nullptr;
    begin = std::min(begin, record.offset);
    end = std::max(end, record.offset + record.size);
  }
  if (end == 0) return store;
  const std::size_t span = static_cast<std::size_t>(end - begin);
  const char* blocks = nullptr;
  const std::shared_ptr<void> memory = MapBlocks(fd, begin, span, blocks);
  if (!memory) return nullptr;
  for (int length = first; length <= last; ++length) {
    const SlotRecord& record = header.slots[length];
    if (rows[length] == 0) continue;
    const char* blockBytes = blocks + (record.offset - begin);
    if (Crc32c(0, blockBytes, record.size) != record.crc) return nullptr;
    LengthBlock block(length, record.rows, record.exceptions, record.textBytes, memory, blockBytes);
    if (!BlockIsSound(block, words)) return nullptr;
    store->SetBlock(length, std::move(block), {});
  }
  return store;
}

bool WriteWordStoreCache(const WordStore& store) {
  const Dictionary& dictionary = store.Source();
  Header header;
  if (store.Damaged() || !dictionary.checksumVerified || !DictionaryChecksumOf(dictionary, header.checksum)) {
    return false;
  }
  header.identity = dictionary.identity;
  std::uint64_t at = kHeaderSize;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    if (!store.Holds(length)) return false;
    const LengthBlock& block = store.Block(length);
    SlotRecord& record = header.slots[length];
    record.rows = store.Rows(length);
    if (record.rows == 0) continue;
    record.offset = at;
    record.size = block.Size();
    record.exceptions = block.Exceptions();
    record.textBytes = block.TextBytes();
    record.crc = Crc32c(0, block.Bytes(), block.Size());
    at += record.size;
  }
  unsigned char bytes[kHeaderSize];
  WriteHeader(header, bytes);

  const std::string path = WordStoreCachePath(dictionary.path);
  if (path.empty() || !MakeFolders(path.substr(0, path.rfind('/')))) return false;
  std::vector<std::string_view> pieces{{reinterpret_cast<const char*>(bytes), sizeof bytes}};
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    const LengthBlock& block = store.Block(length);
    if (store.Rows(length) > 0) pieces.emplace_back(static_cast<const char*>(block.Bytes()), block.Size());
  }
  // Whole or not at all, the user's alone; and checked at every read, so
  // nothing waits for the disk.
  AtomicWriteOptions options;
  options.newFileMode = 0600;
  options.durable = false;
  options.keepExisting = false;
  return WriteFileAtomically(path, pieces, options).Ok();
}

std::shared_ptr<const WordStore> OpenWordStore(const std::shared_ptr<const Dictionary>& dictionary, int shortest,
                                               int longest, int threads, std::string& failure) {
  if (std::shared_ptr<const WordStore> cached = ReadWordStoreCache(dictionary, shortest, longest)) return cached;
  WordStoreBuild build = BuildWordStore(dictionary, threads);
  if (!build.store) {
    failure = build.failure;
    return nullptr;
  }
  WriteWordStoreCache(*build.store);
  return build.store;
}

std::string WordStoreCachePath(const std::string& path) {
  const std::string folder = CacheFolder();
  if (folder.empty()) return {};
  char* real = ::realpath(path.c_str(), nullptr);
  const std::string full = real ? real : path;
  std::free(real);
  char name[32];
  std::snprintf(name, sizeof name, "/%016llx.words", static_cast<unsigned long long>(PathHash(full)));
  return folder + name;
}

}  // namespace lom
