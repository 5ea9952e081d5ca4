// The `@` and `#` of a pattern, replaced by the texts the user configured for
// them before the pattern is compiled.
#ifndef LOM_SEARCH_PATTERNEXPANSION_H
#define LOM_SEARCH_PATTERNEXPANSION_H

#include <string>
#include <string_view>

namespace lom {

// Each `@` becomes `at` and each `#` becomes `hash`, inserted verbatim (they
// may carry pattern syntax of their own); an empty expansion leaves its
// character in place. A `\` keeps the character after it as it is, so `\@`
// reaches the compiler unexpanded, backslash included.
std::string ExpandPattern(std::string_view pattern, std::string_view at, std::string_view hash);

}  // namespace lom

#endif
