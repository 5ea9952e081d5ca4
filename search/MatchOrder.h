// The alphabetical order of matches, shared by the command-line search and the
// window's match list so that both list the same words in the same order.
//
// Matches are compared without regard to letter case or accents first (so
// café sorts beside cafe, not after every z), then with accents, then byte for
// byte; texts that are equal throughout keep the order in which they were found.
#ifndef LOM_SEARCH_MATCHORDER_H
#define LOM_SEARCH_MATCHORDER_H

#include <string_view>

namespace lom {

// Negative, zero or positive as `a` sorts before, with or after `b`; both are
// Windows-1252 display texts.
int CompareMatches(std::string_view a, std::string_view b);

struct MatchLess {
  bool operator()(std::string_view a, std::string_view b) const { return CompareMatches(a, b) < 0; }
};

}  // namespace lom

#endif
