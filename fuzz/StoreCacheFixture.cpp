// The fixed dictionary and store of the cache target (see StoreCacheFixture.h).
#include "fuzz/StoreCacheFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "search/WordStoreBuilder.h"
#include "tools/mkdict/DictionaryBuilder.h"

namespace lom::fuzz {
namespace {

// Every failure of the fixture ends the process here with its reason on stderr, since a fuzz
// target cannot run without the fixture.
[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "store cache fixture: %s\n", why.c_str());
  std::abort();
}

}  // namespace

// Writes the words to `path`, loads them back, builds their store, then rebuilds that store around
// a copy of the dictionary whose identity is fixed.
StoreCacheFixture MakeStoreCacheFixture(const std::string& path) {
  // Several lengths, texts kept as exceptions, and letters beyond a to z.
  DictionaryBuilder builder;
  for (const char* word : {"a",
                           "I",
                           "at",
                           "it",
                           "cat",
                           "Cat",
                           "act",
                           "tac",
                           "cot",
                           "dog",
                           "coat",
                           "taco",
                           "café",
                           "Café",
                           "o'clock",
                           "ice cream",
                           "naïve",
                           "straße",
                           "Æsop",
                           "elephant",
                           "antelope",
                           "rock 'n' roll",
                           "jack-in-the-box",
                           "smörgåsbord",
                           "dichlorodiphenyltrichloroethane"}) {
    builder.AddUtf8Word(word);
  }
  const WriteResult written = builder.Write(path, "store cache fixture");
  if (!written.written) Fail(written.error);
  const DictionaryLoad load = LoadDictionary(path);
  if (!load.Loaded()) Fail(load.Describe());
  // The store is built from the loaded dictionary, so its blocks match what the file holds.
  const WordStoreBuild build = BuildWordStore(load.dictionary, 1);
  if (!build.store) Fail(build.failure);

  // A copy, so the identity can be changed without touching the loaded dictionary that
  // `build.store` was made from.
  auto fixed = std::make_shared<Dictionary>(*load.dictionary);
  fixed->identity.device = 0x4C4F4D;
  fixed->identity.inode = 1;
  fixed->identity.modified = {1700000000, 0};
  // A cache ties itself to the checksum record, so a dictionary without a correct one cannot serve
  // as the fixture.
  if (fixed->checksum != ChecksumState::Correct) Fail("the dictionary has no correct checksum record");

  // The same blocks, read from the dictionary of the fixed identity.
  const WordStore& built = *build.store;
  WordStore::RowCounts rows{};
  // Lengths run from 1; entry 0 of `rows` stays zero.
  for (int length = 1; length < qdx::kMaxSlots; ++length) rows[length] = built.Rows(length);
  auto store = std::make_shared<WordStore>(fixed, rows);
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    const LengthBlock& block = built.Block(length);
    // A length with no rows gets no block.
    if (block.Rows() == 0) continue;
    // The block's bytes are copied into a buffer that the new LengthBlock shares, so they outlive
    // `build` when this function returns.
    std::shared_ptr<std::uint64_t[]> bytes(new std::uint64_t[block.Size() / sizeof(std::uint64_t)]);
    std::memcpy(bytes.get(), block.Bytes(), block.Size());
    // Each block keeps its rows, exceptions, text bytes and damage as built.
    store->SetBlock(length,
                    LengthBlock(length, block.Rows(), block.Exceptions(), block.TextBytes(), bytes, bytes.get()),
                    built.Damage(length));
  }
  return {fixed, store};
}

}  // namespace lom::fuzz
