// WordStoreCache: a word store kept in a file between runs of lom-find, so
// that only the first search of a dictionary decodes it.
//
// The file lives in $XDG_CACHE_HOME/lom/ (~/.cache/lom/ when that is not
// set), one per dictionary, named after the dictionary's full path. It
// holds the store's blocks as they lie in memory, after a header that ties
// it to one dictionary file: its device, inode, size and modification time,
// and its checksum (the one its checksum record holds, or one computed over
// the file where it has no record). A cache is used only while all of that
// still holds, and a block only when its own checksum does; anything else
// (stale, damaged, cut short, unreadable, not the user's own) is as if there
// were no cache, and the next write replaces it. A dictionary whose file is
// damaged or whose checksum does not hold is never cached: every search of it
// reads the file itself, and says what is wrong with it.
//
// A cache file is written whole into a temporary file and renamed into
// place, mode 0600 in a folder of mode 0700, so a reader sees an old cache or
// a new one, never half of one. A cache that cannot be written (no home, a
// full disk, a read-only folder) costs nothing but the next search's decoding.
#ifndef LOM_SEARCH_WORDSTORECACHE_H
#define LOM_SEARCH_WORDSTORECACHE_H

#include <memory>
#include <string>

#include "dictionary/Dictionary.h"
#include "search/WordStore.h"

namespace lom {

// The cache file of the dictionary at `path`, or empty when there is no
// folder for it (no HOME and no XDG_CACHE_HOME).
std::string WordStoreCachePath(const std::string& path);

// The dictionary's store as the cache holds it, with the blocks of the
// lengths from `shortest` to `longest` read; null when there is no usable
// cache.
std::shared_ptr<const WordStore> ReadWordStoreCache(const std::shared_ptr<const Dictionary>& dictionary, int shortest,
                                                    int longest);

// Writes a whole store (every length read, no damage) as its dictionary's
// cache; false when it did not.
bool WriteWordStoreCache(const WordStore& store);

// The store of `dictionary` with at least the lengths from `shortest` to
// `longest`: the cache's when it holds, else decoded afresh on up to
// `threads` threads and cached for the next search. `failure` says why a
// null store could not be made.
std::shared_ptr<const WordStore> OpenWordStore(const std::shared_ptr<const Dictionary>& dictionary, int shortest,
                                               int longest, int threads, std::string& failure);

}  // namespace lom

#endif
