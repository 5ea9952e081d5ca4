// Building a dictionary's word store and writing its cache, after a search
// that read the dictionary's file because there was no cache yet.
//
// lom-find leaves this to a child process that nobody waits for: the search
// has printed its matches and the user has the prompt back, while the child
// builds the store on one thread at a low priority and writes the cache,
// which the next search maps. The child holds none of the parent's files
// open (a pipe reading lom-find's output ends with the parent), and, once it
// has started, nothing the parent does can disturb it. A child that cannot
// be started, or fails, costs the next search no more than this one cost.
#ifndef LOM_TOOLS_FIND_CACHEINBACKGROUND_H
#define LOM_TOOLS_FIND_CACHEINBACKGROUND_H

#include <memory>

#include "dictionary/Dictionary.h"

namespace lom {

// Builds the store of `dictionary` on up to `threads` threads and writes its
// cache; false when either failed.
bool CacheWordStore(const std::shared_ptr<const Dictionary>& dictionary, int threads);

// Does the same in a child process that runs on after this one ends. Call it
// with no other thread running and the output flushed.
void CacheWordStoreInBackground(const std::shared_ptr<const Dictionary>& dictionary);

}  // namespace lom

#endif
