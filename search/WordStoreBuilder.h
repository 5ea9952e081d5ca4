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

#include <cstdint>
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

// The words of a length as the dictionary's header counts them, but never
// more than the rest of the file could hold: a header may say anything.
std::uint32_t CountedRows(const Dictionary& dictionary, int length);
// The same for every length: the rows of a store that only names the words
// of a search that reads the file (SearchRequest::file).
WordStore::RowCounts CountedRows(const Dictionary& dictionary);

// The dictionary's file, open for reading its words, or -1 with `failure`
// saying why not: it cannot be opened, or is no longer the file loaded.
int OpenWordsFile(const Dictionary& dictionary, std::string& failure);

}  // namespace lom

#endif
