// The pattern simplifier: rewrites a pattern text into a shorter one that
// means the same, before the compiler turns it into pattern code.
//
// A sub-pattern in an ordered part only groups, and a `*` beside a `*` adds
// nothing; but the code keeps every sub-pattern and every `*` as a level of
// its own, the matcher works out a sub-pattern at each start it may take, and
// the compiler's estimate counts every level. So `(*(*(*z)))` would cost
// more than `*z` costs. The simplifier folds such shapes away:
//  - a sub-pattern without an anagram part that can vary in length joins the
//    ordered part around it: `x(a*b)c` becomes `xa*bc`;
//  - stars side by side in an ordered part become one: `a**b` is `a*b`;
//  - a sub-pattern that takes no letters at all, such as `()` or `(();)`, is
//    dropped, in an ordered part and in an anagram part alike;
//  - a whole pattern that is one variable sub-pattern is that sub-pattern:
//    `(;a(b*c))` is `;a(b*c)`;
//  - an anagram part without elements (nothing, or only `*`s) tests nothing:
//    after an ordered part that takes letters it is dropped (`a*;` is
//    `a*`); after one that takes none it means what `*` means (`(;*)` is
//    `(*)`);
//  - nor does one of wildcards alone, unless it bounds the length of a
//    variable ordered part shorter than it: `(*a*;.)` is `(*a*)`, and so
//    `*(*a*;.)*;.` is `*a*`, while `(a*;..)` stays.
// Sub-patterns of fixed length are kept: they cost one call each, and the
// code of patterns such as `(ab)*` stays as it is. Everything else (letters,
// wildcards, choice lists, escapes) is copied as written, in order.
#ifndef LOM_PATTERN_PATTERNSIMPLIFIER_H
#define LOM_PATTERN_PATTERNSIMPLIFIER_H

#include <string>
#include <string_view>

#include "dictionary/LetterCode.h"

namespace lom {

// The simplified text; the text as it is when it is not a valid pattern, so
// that compiling it reports its error. Works without recursion, however
// deeply the text nests.
std::string SimplifyPattern(std::string_view text, const Alphabet& alphabet);

}  // namespace lom

#endif
