// Decodes a dictionary into a word store (see WordStoreBuilder.h): the
// lengths on worker threads, then the ranks, then each length's block.
#include "search/WordStoreBuilder.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <numeric>
#include <vector>

#include "dictionary/DictionaryFile.h"
#include "dictionary/Windows1252.h"
#include "dictionary/WordReader.h"
#include "search/MatchOrder.h"
#include "search/WorkerThreads.h"

namespace lom {
namespace {

// One length as read: its rows, its words' texts one after another (each
// with its NUL), and which rows its letters do not spell.
struct DecodedLength {
  std::vector<LetterCode> codes;
  std::vector<std::uint32_t> masks;
  std::string texts;
  std::vector<std::uint32_t> textStarts;
  std::vector<std::uint32_t> exceptionRows;
  std::uint32_t exceptionBytes = 0;
  std::string damage;

  std::uint32_t Rows() const { return static_cast<std::uint32_t>(masks.size()); }
  std::string_view Text(std::uint32_t row) const {
    const std::uint32_t start = textStarts[row];
    const std::uint32_t end = row + 1 < textStarts.size() ? textStarts[row + 1] - 1 : static_cast<std::uint32_t>(texts.size()) - 1;
    return {texts.data() + start, end - start};
  }
};

void DecodeLength(const Dictionary& dictionary, int fd, int length, DecodedLength& out) {
  WordReader reader(dictionary, fd);
  if (!reader.SeekLength(length)) {
    if (reader.BlockDamage() != WordReader::Damage::None) out.damage = reader.DescribeDamage();
    return;
  }
  const std::size_t expected = static_cast<std::size_t>(std::max(0, dictionary.WordCount(length)));
  out.codes.reserve(expected * static_cast<std::size_t>(length + 1));
  out.masks.reserve(expected);
  out.textStarts.reserve(expected);
  char spelt[kWordTextSize];
  const auto keep = [&](const LetterCode* codeWord) {
    std::uint32_t mask = 0;
    for (int i = 0; i < length; ++i) {
      mask |= LetterBit(codeWord[i]);
      spelt[i] = dictionary.DisplayCharacter(codeWord[i]);
    }
    spelt[length] = '\0';
    out.codes.insert(out.codes.end(), codeWord, codeWord + length);
    out.codes.push_back(kCodeWordEnd);
    out.masks.push_back(mask);
    const char* text = reader.MatchText();
    const std::size_t size = std::strlen(text);
    out.textStarts.push_back(static_cast<std::uint32_t>(out.texts.size()));
    out.texts.append(text, size + 1);
    if (size != static_cast<std::size_t>(length) || std::memcmp(text, spelt, size) != 0) {
      out.exceptionRows.push_back(out.Rows() - 1);
      out.exceptionBytes += static_cast<std::uint32_t>(size);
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

// Every word's place in the alphabetical order, equal texts in store order.
std::vector<std::uint32_t> RankWords(const std::vector<DecodedLength>& lengths) {
  unsigned char base[256];
  for (int byte = 0; byte < 256; ++byte) base[byte] = BaseLetter1252(static_cast<unsigned char>(byte));
  struct Word {
    std::uint64_t key;
    std::uint32_t id;
    std::uint16_t length;
    std::uint32_t row;
  };
  std::vector<Word> words;
  std::uint32_t id = 0;
  for (std::size_t length = 1; length < lengths.size(); ++length) {
    const DecodedLength& block = lengths[length];
    for (std::uint32_t row = 0; row < block.Rows(); ++row) {
      words.push_back({KeyOf(block.Text(row), base), id++, static_cast<std::uint16_t>(length), row});
    }
  }
  std::sort(words.begin(), words.end(), [&lengths](const Word& a, const Word& b) {
    if (a.key != b.key) return a.key < b.key;
    const int order = CompareMatches(lengths[a.length].Text(a.row), lengths[b.length].Text(b.row));
    return order != 0 ? order < 0 : a.id < b.id;
  });
  std::vector<std::uint32_t> ranks(words.size());
  for (std::size_t rank = 0; rank < words.size(); ++rank) ranks[words[rank].id] = static_cast<std::uint32_t>(rank);
  return ranks;
}

LengthBlock MakeBlock(int length, const DecodedLength& decoded, const std::uint32_t* ranks) {
  const std::uint32_t rows = decoded.Rows();
  const auto exceptions = static_cast<std::uint32_t>(decoded.exceptionRows.size());
  const BlockLayout layout = BlockLayout::For(length, rows, exceptions, decoded.exceptionBytes);
  auto bytes = std::make_unique<std::uint64_t[]>(layout.size / sizeof(std::uint64_t));
  char* base = reinterpret_cast<char*>(bytes.get());
  if (rows > 0) {
    std::memcpy(base + layout.codes, decoded.codes.data(), decoded.codes.size());
    std::memcpy(base + layout.masks, decoded.masks.data(), rows * sizeof(std::uint32_t));
    std::memcpy(base + layout.ranks, ranks, rows * sizeof(std::uint32_t));
  }
  auto* offsets = reinterpret_cast<std::uint32_t*>(base + layout.exceptionOffsets);
  char* texts = base + layout.exceptionTexts;
  std::uint32_t at = 0;
  for (std::uint32_t i = 0; i < exceptions; ++i) {
    const std::uint32_t row = decoded.exceptionRows[i];
    const std::string_view text = decoded.Text(row);
    std::memcpy(base + layout.exceptionRows + i * sizeof(std::uint32_t), &row, sizeof row);
    offsets[i] = at;
    std::memcpy(texts + at, text.data(), text.size());
    at += static_cast<std::uint32_t>(text.size());
  }
  offsets[exceptions] = at;
  return LengthBlock(length, rows, exceptions, decoded.exceptionBytes, std::move(bytes));
}

struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

WordStoreBuild BuildWordStore(std::shared_ptr<const Dictionary> dictionary, int threads) {
  WordStoreBuild build;
  const Dictionary& d = *dictionary;
  const OpenedFile file = OpenDictionaryFile(d.path.c_str());
  const FileCloser closer{file.fd};
  if (file.result != OpenResult::Opened) {
    build.failure = file.error != 0 ? std::string("cannot be read: ") + std::strerror(file.error)
                                    : "was not read: the file was removed or replaced since it was loaded";
    return build;
  }
  if (file.identity != d.identity) {
    build.failure = "was not read: the file was replaced since it was loaded";
    return build;
  }

  std::vector<DecodedLength> lengths(qdx::kMaxSlots);
  std::atomic<int> next{1};
  RunOnThreads(std::max(1, std::min(threads, d.slotCount - 1)), [&](int) {
    for (int length = next++; length < d.slotCount; length = next++) DecodeLength(d, file.fd, length, lengths[length]);
  });

  const std::vector<std::uint32_t> ranks = RankWords(lengths);
  WordStore::RowCounts rows{};
  for (int length = 1; length < qdx::kMaxSlots; ++length) rows[length] = lengths[length].Rows();
  auto store = std::make_shared<WordStore>(dictionary, rows);
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    const std::uint32_t* lengthRanks = ranks.data() + store->FirstId(length);
    store->SetBlock(length, MakeBlock(length, lengths[length], lengthRanks), std::move(lengths[length].damage));
    lengths[length] = DecodedLength();  // its memory goes back before the next block's is taken
  }
  build.store = std::move(store);
  return build;
}

}  // namespace lom
