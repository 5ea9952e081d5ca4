#include "search/MatchOrder.h"

#include "dictionary/Windows1252.h"

namespace lom {
namespace {

template <typename Key>
int CompareBy(std::string_view a, std::string_view b, Key key) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int ka = key(static_cast<unsigned char>(a[i]));
    const int kb = key(static_cast<unsigned char>(b[i]));
    if (ka != kb) return ka < kb ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

int CompareMatches(std::string_view a, std::string_view b) {
  if (int c = CompareBy(a, b, [](unsigned char x) { return BaseLetter1252(x); })) return c;
  if (int c = CompareBy(a, b, [](unsigned char x) { return LowerCase1252(x); })) return c;
  return CompareBy(a, b, [](unsigned char x) { return x; });
}

}  // namespace lom
