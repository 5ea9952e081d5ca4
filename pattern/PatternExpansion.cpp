// `@` and `#` expansion, bounded by what the compiler reads (see PatternExpansion.h).
#include "pattern/PatternExpansion.h"

#include "pattern/PatternCompiler.h"

namespace lom {

std::string ExpandPattern(std::string_view pattern, std::string_view at, std::string_view hash) {
  // One character more than the compiler reads is enough for it to refuse.
  constexpr std::size_t kLongest = static_cast<std::size_t>(kMaxPatternText) + 1;
  std::string expanded;
  expanded.reserve(pattern.size() < kLongest ? pattern.size() : kLongest);
  auto append = [&](std::string_view piece) {
    const std::size_t room = kLongest - expanded.size();
    expanded.append(piece.substr(0, room));
    return expanded.size() < kLongest;
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    std::string_view piece = pattern.substr(i, 1);
    if (c == '@' && !at.empty()) {
      piece = at;
    } else if (c == '#' && !hash.empty()) {
      piece = hash;
    } else if (c == '\\' && i + 1 < pattern.size()) {
      piece = pattern.substr(i++, 2);
    }
    if (!append(piece)) break;
  }
  return expanded;
}

}  // namespace lom
