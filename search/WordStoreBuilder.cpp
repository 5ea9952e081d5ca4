// Decodes a dictionary into a word store (see WordStoreBuilder.h): the
// lengths on worker threads, then the ranks, then each length's block.
#include "search/WordStoreBuilder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "dictionary/DictionaryFile.h"
#include "dictionary/Windows1252.h"
#include "dictionary/WordReader.h"
#include "search/MatchOrder.h"
#include "search/WorkerThreads.h"

namespace lom {
namespace {

// One length as read: its rows and masks, and the texts of the rows its
// letters do not spell, one after another. The other texts are spelt again
// where they are needed, so a large dictionary is never held as text.
struct DecodedLength {
  int length = 0;
  std::vector<LetterCode> codes;
  std::vector<std::uint32_t> masks;
  std::vector<std::uint32_t> exceptionRows;
  std::vector<std::uint32_t> exceptionStarts;  // one more than the exceptions: the end of the last
  std::string exceptionTexts;
  std::string damage;

  std::uint32_t Rows() const { return static_cast<std::uint32_t>(masks.size()); }
  // A row's display text: its exception, or spelt into `text`.
  std::string_view Text(std::uint32_t row, const Dictionary& dictionary, WordText& text) const {
    const auto at = std::lower_bound(exceptionRows.begin(), exceptionRows.end(), row);
    if (at != exceptionRows.end() && *at == row) {
      const std::size_t i = static_cast<std::size_t>(at - exceptionRows.begin());
      return {exceptionTexts.data() + exceptionStarts[i], exceptionStarts[i + 1] - exceptionStarts[i]};
    }
    const LetterCode* letters = codes.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(length + 1);
    for (int i = 0; i < length; ++i) text[i] = dictionary.DisplayCharacter(letters[i]);
    text[length] = '\0';
    return {text, static_cast<std::size_t>(length)};
  }
};

void DecodeLength(const Dictionary& dictionary, int fd, int length, DecodedLength& out) {
  out.length = length;
  out.exceptionStarts.push_back(0);
  WordReader reader(dictionary, fd);
  if (!reader.SeekLength(length)) {
    if (reader.BlockDamage() != WordReader::Damage::None) out.damage = reader.DescribeDamage();
    return;
  }
  // Room for the words the header counts, but never for more than the file
  // could hold.
  const std::size_t expected = CountedRows(dictionary, length);
  out.codes.reserve(expected * static_cast<std::size_t>(length + 1));
  out.masks.reserve(expected);
  char spelt[kWordTextSize];
  // The reader hands out no word past the header's count, but checks it only
  // when a call returns: a word beyond it ends the call, as a match would,
  // and the reader tells the damage.
  const std::uint32_t counted = static_cast<std::uint32_t>(std::max(0, dictionary.WordCount(length)));
  const auto keep = [&](const LetterCode* codeWord) {
    if (out.Rows() == counted) return true;
    std::uint32_t mask = 0;
    for (int i = 0; i < length; ++i) {
      mask |= LetterBit(codeWord[i]);
      spelt[i] = dictionary.DisplayCharacter(codeWord[i]);
    }
    out.codes.insert(out.codes.end(), codeWord, codeWord + length);
    out.codes.push_back(kCodeWordEnd);
    out.masks.push_back(mask);
    const char* text = reader.MatchText();
    const std::size_t size = std::strlen(text);
    if (size != static_cast<std::size_t>(length) || std::memcmp(text, spelt, size) != 0) {
      out.exceptionRows.push_back(out.Rows() - 1);
      out.exceptionTexts.append(text, size);
      out.exceptionStarts.push_back(static_cast<std::uint32_t>(out.exceptionTexts.size()));
    }
    return false;
  };
  for (;;) {
    const WordReader::Result result = reader.NextMatch(keep);
    if (result == WordReader::Result::ReadFailed) out.damage = reader.DescribeDamage();
    if (result == WordReader::Result::EndOfBlock || result == WordReader::Result::ReadFailed) break;
  }
}

constexpr std::size_t kKeyLetters = sizeof(std::uint64_t);
constexpr const char kOutOfMemory[] = "cannot be read: out of memory";

// The base letters of a text's first eight characters, the first in the
// highest byte: keys order texts as CompareMatches does, but for ties. No
// character but the NUL has the base letter 0, so a text that ends inside
// the key sorts before every longer one.
std::uint64_t KeyOf(std::string_view text, const unsigned char (&base)[256]) {
  std::uint64_t key = 0;
  const std::size_t letters = std::min(text.size(), kKeyLetters);
  for (std::size_t i = 0; i < letters; ++i) key = key << 8 | base[static_cast<unsigned char>(text[i])];
  return letters == 0 ? 0 : key << 8 * (kKeyLetters - letters);
}

// Every word's place in the alphabetical order, equal texts in store order,
// by word id. Texts are spelt again only where two keys are equal.
std::vector<std::uint32_t> RankWords(const Dictionary& dictionary, const std::vector<DecodedLength>& lengths) {
  unsigned char base[256];
  for (int byte = 0; byte < 256; ++byte) base[byte] = BaseLetter1252(static_cast<unsigned char>(byte));
  std::vector<std::uint32_t> firstIds(lengths.size() + 1, 0);
  for (std::size_t length = 1; length < lengths.size(); ++length) {
    firstIds[length + 1] = firstIds[length] + lengths[length].Rows();
  }
  const std::uint32_t words = firstIds[lengths.size()];
  std::vector<std::uint64_t> keys(words);
  std::vector<std::uint32_t> order(words);
  for (std::size_t length = 1; length < lengths.size(); ++length) {
    WordText text;
    for (std::uint32_t row = 0; row < lengths[length].Rows(); ++row) {
      const std::uint32_t id = firstIds[length] + row;
      keys[id] = KeyOf(lengths[length].Text(row, dictionary, text), base);
      order[id] = id;
    }
  }
  const auto textOf = [&](std::uint32_t id, WordText& text) {
    const std::size_t length =
        static_cast<std::size_t>(std::upper_bound(firstIds.begin() + 1, firstIds.end(), id) - firstIds.begin()) - 1;
    return lengths[length].Text(id - firstIds[length], dictionary, text);
  };
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    if (keys[a] != keys[b]) return keys[a] < keys[b];
    WordText textA, textB;
    const int by = CompareMatches(textOf(a, textA), textOf(b, textB));
    return by != 0 ? by < 0 : a < b;
  });
  std::vector<std::uint64_t>().swap(keys);
  std::vector<std::uint32_t> ranks(words);
  for (std::uint32_t rank = 0; rank < words; ++rank) ranks[order[rank]] = rank;
  return ranks;
}

LengthBlock MakeBlock(const DecodedLength& decoded, const std::uint32_t* ranks) {
  const int length = decoded.length;
  const std::uint32_t rows = decoded.Rows();
  const auto exceptions = static_cast<std::uint32_t>(decoded.exceptionRows.size());
  const auto textBytes = static_cast<std::uint32_t>(decoded.exceptionTexts.size());
  const BlockLayout layout = BlockLayout::For(length, rows, exceptions, textBytes);
  // Cleared: the padding between the arrays goes into the cache as it is.
  std::shared_ptr<std::uint64_t[]> bytes(new std::uint64_t[layout.size / sizeof(std::uint64_t)]());
  char* base = reinterpret_cast<char*>(bytes.get());
  if (rows > 0) {
    std::memcpy(base + layout.codes, decoded.codes.data(), decoded.codes.size());
    std::memcpy(base + layout.masks, decoded.masks.data(), rows * sizeof(std::uint32_t));
    std::memcpy(base + layout.ranks, ranks, rows * sizeof(std::uint32_t));
  }
  if (exceptions > 0) {
    std::memcpy(base + layout.exceptionRows, decoded.exceptionRows.data(), exceptions * sizeof(std::uint32_t));
    std::memcpy(base + layout.exceptionTexts, decoded.exceptionTexts.data(), textBytes);
  }
  std::memcpy(base + layout.exceptionOffsets, decoded.exceptionStarts.data(),
              decoded.exceptionStarts.size() * sizeof(std::uint32_t));
  return LengthBlock(length, rows, exceptions, textBytes, bytes, bytes.get());
}

struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

namespace {

WordStoreBuild Build(const std::shared_ptr<const Dictionary>& dictionary, int fd, int threads) {
  WordStoreBuild build;
  const Dictionary& d = *dictionary;
  std::vector<DecodedLength> lengths(qdx::kMaxSlots);
  std::atomic<int> next{1};
  std::atomic<bool> outOfMemory{false};
  RunOnThreads(std::max(1, std::min(threads, d.slotCount - 1)), [&](int) {
    // A thread that runs out of memory ends, and the build with it; the
    // exception must not leave the thread.
    try {
      for (int length = next++; length < d.slotCount && !outOfMemory; length = next++) {
        DecodeLength(d, fd, length, lengths[length]);
      }
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
  });
  if (outOfMemory) {
    build.failure = kOutOfMemory;
    return build;
  }
  const std::vector<std::uint32_t> ranks = RankWords(d, lengths);
  WordStore::RowCounts rows{};
  for (int length = 1; length < qdx::kMaxSlots; ++length) rows[length] = lengths[length].Rows();
  auto store = std::make_shared<WordStore>(dictionary, rows);
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    DecodedLength& decoded = lengths[length];
    if (decoded.length == 0) decoded.length = length;
    if (decoded.exceptionStarts.empty()) decoded.exceptionStarts.push_back(0);
    const std::uint32_t* lengthRanks = ranks.data() + store->FirstId(length);
    store->SetBlock(length, MakeBlock(decoded, lengthRanks), std::move(decoded.damage));
    decoded = DecodedLength();  // its memory goes back before the next block's is taken
  }
  build.store = std::move(store);
  return build;
}

}  // namespace

std::uint32_t CountedRows(const Dictionary& dictionary, int length) {
  // A letter and a word's end take a bit at least.
  const std::int64_t rest = length < dictionary.slotCount
                                ? std::max<std::int64_t>(0, dictionary.identity.size - dictionary.blockOffsets[length])
                                : 0;
  return static_cast<std::uint32_t>(
      std::min<std::int64_t>(std::max(0, dictionary.WordCount(length)), rest * 8 / (length + 1)));
}

WordStore::RowCounts CountedRows(const Dictionary& dictionary) {
  WordStore::RowCounts rows{};
  for (int length = 1; length < qdx::kMaxSlots; ++length) rows[length] = CountedRows(dictionary, length);
  return rows;
}

int OpenWordsFile(const Dictionary& dictionary, std::string& failure) {
  const OpenedFile file = OpenDictionaryFile(dictionary.path.c_str());
  if (file.result != OpenResult::Opened) {
    const bool gone = file.result == OpenResult::NoSuchFile || file.result == OpenResult::IsADirectory ||
                      file.result == OpenResult::NotARegularFile;
    failure = gone ? "was not read: the file was replaced or removed since it was loaded"
                   : std::string("cannot be read: ") + std::strerror(file.error != 0 ? file.error : EIO);
    return -1;
  }
  if (file.identity != dictionary.identity) {
    ::close(file.fd);
    failure = "was not read: the file was replaced or removed since it was loaded";
    return -1;
  }
  return file.fd;
}

WordStoreBuild BuildWordStore(std::shared_ptr<const Dictionary> dictionary, int threads) {
  WordStoreBuild build;
  const FileCloser closer{OpenWordsFile(*dictionary, build.failure)};
  if (closer.fd < 0) return build;
  // More threads than cores would only hold more memory at once: each keeps
  // what it decoded in memory of its own until the blocks are made. And what
  // the threads took beside them (their stacks, their memory) may be what the
  // words lack: one thread alone needs the least.
  threads = std::min(threads, CoreCount());
  for (;;) {
    try {
      build = Build(dictionary, closer.fd, threads);
    } catch (const std::bad_alloc&) {
      build = WordStoreBuild();
      build.failure = kOutOfMemory;
    }
    if (build.store || build.failure != kOutOfMemory || threads <= 1) return build;
    threads = 1;
  }
}

}  // namespace lom
