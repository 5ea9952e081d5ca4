// WordStoreBuilder: decodes a whole dictionary into a WordStore.
//
// The lengths are shared out among threads, each with its own reader; all
// read through one handle on the file, opened once, each at its own offsets,
// so no thread moves or closes another's. Where no further thread can be
// started (a limit on threads or memory) the ones there are do all the work,
// down to the calling thread alone, and the store is the same.
//
// Last, every word is ranked in the alphabetical order of matches
// (MatchOrder.h), equal texts in store order: the order a stable sort of any
// search's matches, found in store order, gives them.
#ifndef LOM_SEARCH_WORDSTOREBUILDER_H
#define LOM_SEARCH_WORDSTOREBUILDER_H

#include <memory>
#include <string>

#include "dictionary/Dictionary.h"
#include "search/WordStore.h"

namespace lom {

struct WordStoreBuild {
  std::shared_ptr<const WordStore> store;  // null when the file could not be read at all
  // Why not: the file cannot be opened, or is no longer the one loaded.
  std::string failure;
};

WordStoreBuild BuildWordStore(std::shared_ptr<const Dictionary> dictionary, int threads);

}  // namespace lom

#endif
