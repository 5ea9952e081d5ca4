// The dictionary and word store fuzz_store_cache reads cache files for, and
// fuzz_make_seeds writes its seed for: a few words built into a dictionary,
// whose identity is then set to a fixed one, so that the cache written for
// it is the same file at every run wherever the dictionary lies. A cache
// ties itself to that identity and to the checksum the dictionary's record
// holds, so reading it never looks at the dictionary's file.
#ifndef LOM_FUZZ_STORECACHEFIXTURE_H
#define LOM_FUZZ_STORECACHEFIXTURE_H

#include <memory>
#include <string>

#include "dictionary/Dictionary.h"
#include "search/WordStore.h"

namespace lom::fuzz {

struct StoreCacheFixture {
  std::shared_ptr<const Dictionary> dictionary;  // its identity the fixed one
  std::shared_ptr<const WordStore> store;        // the dictionary's words, read from `dictionary`
};

// Builds the dictionary at `path` and its store; aborts when it cannot.
StoreCacheFixture MakeStoreCacheFixture(const std::string& path);

}  // namespace lom::fuzz

#endif
