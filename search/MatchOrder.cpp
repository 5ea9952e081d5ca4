#include "search/MatchOrder.h"

#include <array>

#include "dictionary/Windows1252.h"

namespace lom {
namespace {

using KeyTable = std::array<unsigned char, 256>;

// Sorting a whole dictionary compares millions of pairs: the keys are looked
// up in tables made once rather than worked out per character.
template <typename Key>
KeyTable MakeKeyTable(Key key) {
  KeyTable table{};
  for (int byte = 0; byte < 256; ++byte) table[byte] = key(static_cast<unsigned char>(byte));
  return table;
}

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
  static const KeyTable base = MakeKeyTable(BaseLetter1252);
  static const KeyTable lower = MakeKeyTable(LowerCase1252);
  if (int c = CompareBy(a, b, [](unsigned char x) { return base[x]; })) return c;
  if (int c = CompareBy(a, b, [](unsigned char x) { return lower[x]; })) return c;
  return CompareBy(a, b, [](unsigned char x) { return x; });
}

}  // namespace lom
