#include "tests/pattern/ReferenceMatcher.h"

#include <algorithm>
#include <bitset>
#include <memory>
#include <utility>

namespace lom::test {
namespace {

// Stands for "no upper bound" in extra lengths; sums saturate here so that
// several unbounded parts stay unbounded instead of growing.
constexpr int kUnbounded = 15000;
constexpr int kLongestWord = 32;

using LetterSet = std::bitset<128>;

int AddExtra(int a, int b) { return std::min(a + b, kUnbounded); }

struct Pattern;

struct Element {
  enum class Kind { Single, Star, Sub };
  Kind kind = Kind::Single;
  LetterSet accepts;             // Single: the letters this position may hold
  std::unique_ptr<Pattern> sub;  // Sub: the nested pattern
};

struct Pattern {
  std::vector<Element> ordered;
  bool hasAnagram = false;
  std::vector<Element> anagram;
  int fixed = 0;  // shortest stretch
  int extra = 0;  // how much longer the stretch may be
  // An ordered part that can only ever take zero letters (nothing, or only
  // "()") places no demand; the anagram part alone decides the stretch.
  bool orderedPlacesNoDemand = true;
};

// Fixed and extra length of one part, counting sub-patterns by their own lengths.
void PartLengths(const std::vector<Element>& part, int& fixed, int& extra) {
  fixed = 0;
  extra = 0;
  for (const Element& e : part) {
    switch (e.kind) {
      case Element::Kind::Single: fixed += 1; break;
      case Element::Kind::Star: extra = kUnbounded; break;
      case Element::Kind::Sub:
        fixed += e.sub->fixed;
        extra = AddExtra(extra, e.sub->extra);
        break;
    }
  }
}

void ComputeLengths(Pattern& p) {
  int orderedFixed, orderedExtra, anagramFixed, anagramExtra;
  PartLengths(p.ordered, orderedFixed, orderedExtra);
  PartLengths(p.anagram, anagramFixed, anagramExtra);
  p.orderedPlacesNoDemand = orderedFixed == 0 && orderedExtra == 0;
  if (p.orderedPlacesNoDemand) {
    p.fixed = anagramFixed;
    p.extra = anagramExtra;
    return;
  }
  p.fixed = orderedFixed;
  p.extra = orderedExtra;
  // A variable ordered part must not stretch past what a fixed anagram allows.
  if (p.extra > 0 && anagramExtra == 0 && anagramFixed > p.fixed) p.extra = anagramFixed - p.fixed;
}

class Parser {
 public:
  Parser(std::string_view text, const ReferenceAlphabet& alphabet)
      : text_(text), alphabet_(alphabet), size_(std::clamp(alphabet.alphabetSize, 0, 128)) {
    for (int code = 0; code < size_; ++code) allLetters_.set(code);
  }

  // nullptr when the text is not a valid pattern.
  std::unique_ptr<Pattern> ParseWhole() {
    std::unique_ptr<Pattern> p = ParsePattern();
    if (!p || pos_ != text_.size()) return nullptr;  // a ')' without its '('
    return p;
  }

 private:
  // -1 if the character is not a letter of this alphabet.
  int LetterCode(unsigned char c) const {
    int code = alphabet_.letterCode[c];
    return code < size_ ? code : -1;
  }

  // A plain character: its own letter, or any letter if it is not one.
  LetterSet LetterOrAny(unsigned char c) const {
    int code = LetterCode(c);
    if (code < 0) return allLetters_;
    LetterSet one;
    one.set(code);
    return one;
  }

  // Reads up to a ')' or the end of the text, leaving the ')' for the caller.
  std::unique_ptr<Pattern> ParsePattern() {
    auto p = std::make_unique<Pattern>();
    std::vector<Element>* part = &p->ordered;
    while (pos_ < text_.size() && text_[pos_] != ')') {
      if (text_[pos_] == ';') {
        if (p->hasAnagram) return nullptr;
        ++pos_;
        p->hasAnagram = true;
        part = &p->anagram;
        continue;
      }
      Element e;
      if (!ParseElement(e)) return nullptr;
      part->push_back(std::move(e));
    }
    ComputeLengths(*p);
    return p;
  }

  bool ParseElement(Element& e) {
    unsigned char c = static_cast<unsigned char>(text_[pos_++]);
    switch (c) {
      case '*': e.kind = Element::Kind::Star; return true;
      case '(':
        e.kind = Element::Kind::Sub;
        e.sub = ParsePattern();
        if (!e.sub || pos_ == text_.size()) return false;  // never closed
        ++pos_;                                            // the ')'
        return true;
      case '[': return ParseList(e);
      case '.': e.accepts = allLetters_; return true;
      case '\\':
        if (pos_ == text_.size()) return false;
        c = static_cast<unsigned char>(text_[pos_++]);
        break;
      default: break;
    }
    e.accepts = LetterOrAny(c);
    return true;
  }

  // Called just after the '['.
  bool ParseList(Element& e) {
    bool negated = false;
    if (pos_ < text_.size() && text_[pos_] == '^') {
      negated = true;
      ++pos_;
    }
    LetterSet listed;
    for (;;) {
      if (pos_ == text_.size()) return false;
      unsigned char c = static_cast<unsigned char>(text_[pos_++]);
      if (c == ']') break;
      if (c == '\\') {
        if (pos_ == text_.size()) return false;
        c = static_cast<unsigned char>(text_[pos_++]);
        if (c == ']') break;
      }
      int code = LetterCode(c);
      if (code < 0) return false;  // only letters belong in a list
      listed.set(code);
    }
    e.accepts = negated ? allLetters_ & ~listed : listed;
    return true;
  }

  std::string_view text_;
  const ReferenceAlphabet& alphabet_;
  int size_;
  LetterSet allLetters_;
  size_t pos_ = 0;
};

bool MatchesPattern(const Pattern& p, const unsigned char* s, int len);

// Does the stretch s[0..len) split into consecutive pieces for elems[i..]?
bool MatchesOrdered(const std::vector<Element>& elems, size_t i, const unsigned char* s, int len) {
  if (i == elems.size()) return len == 0;
  const Element& e = elems[i];
  if (e.kind == Element::Kind::Single)
    return len > 0 && e.accepts[s[0]] && MatchesOrdered(elems, i + 1, s + 1, len - 1);
  for (int take = 0; take <= len; ++take) {
    bool pieceFits = e.kind == Element::Kind::Star || MatchesPattern(*e.sub, s, take);
    if (pieceFits && MatchesOrdered(elems, i + 1, s + take, len - take)) return true;
  }
  return false;
}

// Everything the anagram search needs, so the recursive steps stay short.
struct AnagramSearch {
  const unsigned char* s;
  int len;
  std::vector<const LetterSet*> singles;
  std::vector<const Pattern*> subs;
  int needed = 0;           // singles plus the fixed lengths of the sub-patterns
  std::vector<bool> taken;  // positions already given to a block or a single
  std::vector<bool> usedSingle;

  // Long enough for every element: each single gets its own free position.
  bool PlaceEverySingle(size_t i) {
    if (i == singles.size()) return true;
    for (int pos = 0; pos < len; ++pos) {
      if (taken[pos] || !(*singles[i])[s[pos]]) continue;
      taken[pos] = true;
      bool ok = PlaceEverySingle(i + 1);
      taken[pos] = false;
      if (ok) return true;
    }
    return false;
  }

  // Too short for every element: each free position is taken by a distinct single.
  bool CoverEveryPosition(int pos) {
    while (pos < len && taken[pos]) ++pos;
    if (pos == len) return true;
    for (size_t i = 0; i < singles.size(); ++i) {
      if (usedSingle[i] || !(*singles[i])[s[pos]]) continue;
      usedSingle[i] = true;
      bool ok = CoverEveryPosition(pos + 1);
      usedSingle[i] = false;
      if (ok) return true;
    }
    return false;
  }

  // Sub-patterns are always used: give each a disjoint block, then the singles.
  bool PlaceBlocks(size_t k) {
    if (k == subs.size()) return len >= needed ? PlaceEverySingle(0) : CoverEveryPosition(0);
    for (int start = 0; start <= len; ++start) {
      for (int end = start; end <= len; ++end) {
        if (end > start && taken[end - 1]) break;  // block would overlap another
        if (!MatchesPattern(*subs[k], s + start, end - start)) continue;
        std::fill(taken.begin() + start, taken.begin() + end, true);
        bool ok = PlaceBlocks(k + 1);
        std::fill(taken.begin() + start, taken.begin() + end, false);
        if (ok) return true;
      }
    }
    return false;
  }
};

bool MatchesAnagram(const std::vector<Element>& elems, const unsigned char* s, int len) {
  AnagramSearch search{s, len, {}, {}, 0, std::vector<bool>(len, false), {}};
  for (const Element& e : elems) {
    if (e.kind == Element::Kind::Single) {
      search.singles.push_back(&e.accepts);
      search.needed += 1;
    } else if (e.kind == Element::Kind::Sub) {
      search.subs.push_back(e.sub.get());
      search.needed += e.sub->fixed;
    }
    // A '*' is not an element here; it only shows up in the length limits.
  }
  search.usedSingle.assign(search.singles.size(), false);
  return search.PlaceBlocks(0);
}

bool MatchesPattern(const Pattern& p, const unsigned char* s, int len) {
  if (len < p.fixed || len > p.fixed + p.extra) return false;
  if (!p.orderedPlacesNoDemand && !MatchesOrdered(p.ordered, 0, s, len)) return false;
  return !p.hasAnagram || MatchesAnagram(p.anagram, s, len);
}

}  // namespace

ReferenceResult ReferenceMatch(std::string_view pattern, const ReferenceAlphabet& alphabet,
                               const std::vector<unsigned char>& word, int minLetters, int maxLetters) {
  std::unique_ptr<Pattern> p = Parser(pattern, alphabet).ParseWhole();
  if (!p) return ReferenceResult::Unsupported;
  int len = static_cast<int>(word.size());
  int shortest = std::max(p->fixed, minLetters);
  int longest = std::min({p->fixed + p->extra, kLongestWord, maxLetters});
  if (len < shortest || len > longest) return ReferenceResult::NoMatch;
  for (unsigned char code : word) {
    if (code >= alphabet.alphabetSize || code >= 128) return ReferenceResult::NoMatch;
  }
  return MatchesPattern(*p, word.data(), len) ? ReferenceResult::Match : ReferenceResult::NoMatch;
}

bool ReferenceLengths(std::string_view pattern, const ReferenceAlphabet& alphabet, int& minimum, int& maximum) {
  std::unique_ptr<Pattern> p = Parser(pattern, alphabet).ParseWhole();
  if (!p) return false;
  minimum = p->fixed;
  maximum = std::min(p->fixed + p->extra, kLongestWord);
  return true;
}

}  // namespace lom::test
