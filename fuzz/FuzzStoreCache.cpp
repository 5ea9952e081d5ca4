// Fuzz target for the word store's cache file (search/WordStoreCache.h). The
// input is the cache file of a fixed small dictionary (StoreCacheFixture.h);
// the seed is the cache written for it. The cache is read whole and for a
// few lengths, and every store read is searched the way a search reads it:
// each held row matched, each match's text and rank taken. Each input is
// read twice: as it is, and with every checksum it holds made right for the
// bytes it covers, as a cache written anew with other contents would be;
// mutations rarely keep a checksum right, so without the second the blocks'
// own checks would seldom be reached. Traps:
//
// - a store read that is not the one cached, unless every checksum the file
//   holds is right for the bytes it covers: a cache written anew with other
//   contents is a cache, not damage, and it is only searched;
// - a store that holds lengths it was not asked for, or lacks ones it was;
// - anything the sanitizers report while it is read or searched.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Crc32c.h"
#include "fuzz/FuzzScratch.h"
#include "fuzz/StoreCacheFixture.h"
#include "search/SearchCore.h"
#include "search/WordStore.h"
#include "search/WordStoreCache.h"

namespace lom::fuzz {
namespace {

// The cache file's layout, as WordStoreCache.cpp writes it.
constexpr std::size_t kSlotsAt = 64;
constexpr std::size_t kSlotRecord = 32;
constexpr std::size_t kHeaderCrcAt = kSlotsAt + kSlotRecord * qdx::kMaxSlots;

std::uint64_t Get(std::string_view bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size; i-- > 0;) value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// Whether the header's checksum, and that of every block of a length from
// `shortest` to `longest` with rows, hold for the bytes they cover.
bool ChecksumsHold(std::string_view bytes, int shortest, int longest) {
  if (bytes.size() < kHeaderCrcAt + 4 || Get(bytes, kHeaderCrcAt, 4) != Crc32c(0, bytes.data(), kHeaderCrcAt)) {
    return false;
  }
  for (int length = shortest; length <= longest; ++length) {
    const std::size_t record = kSlotsAt + kSlotRecord * static_cast<std::size_t>(length);
    if (Get(bytes, record + 16, 4) == 0) continue;
    const std::uint64_t offset = Get(bytes, record, 8);
    const std::uint64_t size = Get(bytes, record + 8, 8);
    if (offset > bytes.size() || size > bytes.size() - offset) return false;
    if (Get(bytes, record + 28, 4) != Crc32c(0, bytes.data() + offset, static_cast<std::size_t>(size))) return false;
  }
  return true;
}

void Put(std::string& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// The bytes with each block's checksum, and then the header's, made right.
std::string Resigned(std::string_view input) {
  std::string bytes(input);
  if (bytes.size() < kHeaderCrcAt + 4) return bytes;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    const std::size_t record = kSlotsAt + kSlotRecord * static_cast<std::size_t>(length);
    const std::uint64_t offset = Get(bytes, record, 8);
    const std::uint64_t size = Get(bytes, record + 8, 8);
    if (offset > bytes.size() || size > bytes.size() - offset) continue;
    Put(bytes, record + 28, Crc32c(0, bytes.data() + offset, static_cast<std::size_t>(size)));
  }
  Put(bytes, kHeaderCrcAt, Crc32c(0, bytes.data(), kHeaderCrcAt));
  return bytes;
}

// Whether the lengths from `shortest` to `longest` hold the same words the
// same way in both stores.
bool SameLengths(const WordStore& a, const WordStore& b, int shortest, int longest) {
  if (a.WordCount() != b.WordCount()) return false;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    if (a.Rows(length) != b.Rows(length)) return false;
  }
  for (int length = shortest; length <= longest; ++length) {
    if (a.Rows(length) == 0) continue;
    const LengthBlock& x = a.Block(length);
    const LengthBlock& y = b.Block(length);
    if (x.Exceptions() != y.Exceptions() || x.TextBytes() != y.TextBytes() || x.Size() != y.Size() ||
        std::memcmp(x.Bytes(), y.Bytes(), x.Size()) != 0) {
      return false;
    }
  }
  return true;
}

// Takes every match's text and rank, as a window's list does.
class ReadingSink : public SearchSink {
 public:
  explicit ReadingSink(const WordStore& store) : store_(store) {}
  void AddMatches(const WordId* ids, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) {
      WordText buffer;
      const std::string_view text = store_.Text(ids[i], buffer);
      if (text.empty() || text.size() > static_cast<std::size_t>(qdx::kMaxDisplayBytes)) __builtin_trap();
      if (store_.Rank(ids[i]) >= store_.WordCount()) __builtin_trap();
    }
  }

 private:
  const WordStore& store_;
};

// Searches the lengths the store holds with patterns that reach the matcher
// and the letter masks, and one that takes every word.
void Search(const std::shared_ptr<const WordStore>& store, int shortest, int longest) {
  for (const char* pattern : {"*", "c*t", ";aet*", "*[aeiou]*"}) {
    SearchRequest request;
    request.store = store;
    request.pattern = pattern;
    request.shortest = shortest;
    request.longest = longest;
    SearchCore core(request);
    if (!core.Compiled()) __builtin_trap();
    ReadingSink sink(*store);
    if (!core.Run(sink, 1)) __builtin_trap();
  }
}

void ReadAndSearch(std::string_view bytes, const StoreCacheFixture& fixture, int shortest, int longest) {
  const std::shared_ptr<const WordStore> read = ReadWordStoreCache(fixture.dictionary, shortest, longest);
  if (!read) return;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    const bool asked = length >= shortest && length <= longest;
    if (read->Rows(length) > 0 && read->Holds(length) != asked) __builtin_trap();
    if (!read->Damage(length).empty()) __builtin_trap();
  }
  if (!SameLengths(*read, *fixture.store, shortest, longest) && !ChecksumsHold(bytes, shortest, longest)) {
    __builtin_trap();
  }
  Search(read, shortest, longest);
}

const StoreCacheFixture& TheFixture() {
  static const StoreCacheFixture* fixture = [] {
    ::setenv("XDG_CACHE_HOME", ScratchPath("cache").c_str(), 1);
    auto* made = new StoreCacheFixture(MakeStoreCacheFixture(ScratchPath("fixture.qdx")));  // kept for the run
    // The cache it writes reads back as the store.
    if (!WriteWordStoreCache(*made->store)) __builtin_trap();
    const std::shared_ptr<const WordStore> read = ReadWordStoreCache(made->dictionary, 1, qdx::kMaxWordLetters);
    if (!read || !SameLengths(*read, *made->store, 1, qdx::kMaxWordLetters)) __builtin_trap();
    return made;
  }();
  return *fixture;
}

}  // namespace
}  // namespace lom::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lom;
  using namespace lom::fuzz;
  const StoreCacheFixture& fixture = TheFixture();
  static const std::string path = WordStoreCachePath(fixture.dictionary->path);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string resigned = Resigned(input);
  for (const std::string_view bytes : {input, std::string_view(resigned)}) {
    WriteScratchFile(path, bytes);
    ReadAndSearch(bytes, fixture, 1, qdx::kMaxWordLetters);
    ReadAndSearch(bytes, fixture, 3, 5);
    ReadAndSearch(bytes, fixture, 8, 31);
  }
  return 0;
}
