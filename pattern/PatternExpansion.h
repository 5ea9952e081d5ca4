// The `@` and `#` of a pattern, replaced by the texts the user configured for
// them before the pattern is compiled: the first step of the pattern's text
// on its way to the simplifier and the compiler.
#ifndef LOM_PATTERN_PATTERNEXPANSION_H
#define LOM_PATTERN_PATTERNEXPANSION_H

#include <string>
#include <string_view>

namespace lom {

// Each `@` becomes `at` and each `#` becomes `hash`, inserted verbatim (they
// may carry pattern syntax of their own); an empty expansion leaves its
// character in place. A `\` keeps the character after it as it is, so `\@`
// reaches the compiler unexpanded, backslash included, and so does a `\`
// that ends the pattern.
//
// A few characters can stand for a great many (a hundred thousand `@`s for
// as many letters each), so the text is built only as far as the compiler
// reads: an expansion longer than kMaxPatternText (PatternCompiler.h) stops
// one character beyond it, and the compiler refuses that text as too long,
// naming the limit.
std::string ExpandPattern(std::string_view pattern, std::string_view at, std::string_view hash);

}  // namespace lom

#endif
