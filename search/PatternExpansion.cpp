/*
 * Copies the pattern character by character, splicing in the configured texts for `@` and `#` and
 * passing each backslash on together with the character it guards.
 */
#include "search/PatternExpansion.h"

namespace lom {

std::string ExpandPattern(std::string_view pattern, std::string_view at, std::string_view hash) {
  std::string expanded;
  expanded.reserve(pattern.size());
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '@' && !at.empty()) {
      expanded += at;
    } else if (c == '#' && !hash.empty()) {
      expanded += hash;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      expanded += c;
      expanded += pattern[++i];
    } else {
      expanded += c;
    }
  }
  return expanded;
}

}  // namespace lom
