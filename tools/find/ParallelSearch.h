// lom-find's search on several threads: lengths are shared out among worker
// threads, each with its own matcher and reader, and the results are put
// back together so that the output is byte for byte what one thread prints,
// in both orders. Unsorted matches go out length by length as soon as every
// shorter length is done; sorted ones are sorted per length on the workers
// and merged at the end.
#ifndef LOM_TOOLS_FIND_PARALLELSEARCH_H
#define LOM_TOOLS_FIND_PARALLELSEARCH_H

#include <functional>
#include <string>
#include <string_view>

#include "settings/SettingsKeys.h"

namespace lom {

struct ParallelSearchOptions {
  std::string pattern;  // expanded, Windows-1252, already known to compile
  int shortest = 1;
  int longest = keys::kDefaultLongest;
  bool sorted = true;
  bool countOnly = false;
  int jobs = 2;
};

struct ParallelSearchOutput {
  std::function<void(std::string_view)> print;               // one match's display text
  std::function<void(const std::string&)> reportDamage;       // in length order, as one thread reports it
  std::function<bool()> failed;                               // the output cannot be written: stop
};

// Returns the number of matches.
long RunParallelSearch(const ParallelSearchOptions& options, const ParallelSearchOutput& output);

}  // namespace lom

#endif
