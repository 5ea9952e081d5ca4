// Simplifies a pattern text (see PatternSimplifier.h).
//
// The text is read once, left to right, into a tree of sub-patterns kept in a
// vector and walked with explicit stacks, so that no depth of nesting can
// exhaust the call stack. Each sub-pattern is folded as its `)` is read, when
// everything inside it is already folded; its lengths follow the compiler's
// rules, since whether it can vary decides what may be folded.
#include "pattern/PatternSimplifier.h"

#include <cstddef>
#include <vector>

#include "pattern/PatternCompiler.h"

namespace lom {
namespace {

struct Element {
  enum class Kind { kText, kStar, kGroup };
  Kind kind = Kind::kText;
  std::string_view text;  // kText: a letter, a wildcard, an escape or a choice list, as written
  std::size_t group = 0;  // kGroup: its index in Simplifier::groups_
};

// A sub-pattern, or the whole pattern (index 0).
struct Group {
  std::vector<Element> ordered;
  std::vector<Element> anagram;
  bool hasAnagram = false;
  // Once its `)` has been read: its fixed and extra length (an extra length
  // of kUnboundedExtra is unbounded), and whether its stretch can be shorter
  // than its anagram part's elements, so that some may stay unused.
  int fixed = 0;
  int extra = 0;
  bool mayLeaveElementsOut = false;

  // `(*)`, folded: it matches any stretch.
  bool IsStarOnly() const { return !hasAnagram && ordered.size() == 1 && ordered[0].kind == Element::Kind::kStar; }
  bool AnagramHasElements() const {
    for (const Element& e : anagram) {
      if (e.kind != Element::Kind::kStar) return true;
    }
    return false;
  }
};

class Simplifier {
 public:
  Simplifier(std::string_view text, const Alphabet& alphabet) : text_(text), alphabet_(alphabet) {}

  // False when the text is not a valid pattern.
  bool Parse();
  std::string Print() const;

 private:
  bool IsLetter(char c) const { return alphabet_.letterCodes[static_cast<unsigned char>(c)] != kNotALetter; }
  bool SkipChoiceList(std::size_t& i) const;
  void Add(Element element);
  void Close(std::size_t index);
  void PartLengths(const std::vector<Element>& part, int& fixed, int& extra) const;
  void ComputeLengths(Group& group) const;
  void Fold(Group& group) const;
  void StarOnlyElementsToStars(Group& group) const;
  static void DropElementlessAnagramPart(Group& group);
  void DropWildcardAnagramPart(Group& group) const;
  bool IsWildcard(const Element& element) const;
  bool IsOptionalWildcards(const Group& group) const;
  bool JoinOptionalWildcards(Group& around, std::size_t index);
  static void AppendOrdered(std::vector<Element>& part, const Element& element);

  std::string_view text_;
  const Alphabet& alphabet_;
  std::vector<Group> groups_;
  std::vector<std::size_t> open_;  // the sub-patterns being read, innermost last
};

bool Simplifier::Parse() {
  groups_.emplace_back();
  open_.push_back(0);
  for (std::size_t i = 0; i < text_.size();) {
    const char c = text_[i];
    const std::size_t start = i;
    switch (c) {
      case '\\':
        // A `\` that ends the text escapes the `)` the compiler appends.
        if (i + 1 == text_.size()) return false;
        i += 2;
        Add({Element::Kind::kText, text_.substr(start, 2)});
        break;
      case '[':
        if (!SkipChoiceList(i)) return false;
        Add({Element::Kind::kText, text_.substr(start, i - start)});
        break;
      case ']': return false;
      case '(':
        open_.push_back(groups_.size());
        groups_.emplace_back();
        ++i;
        break;
      case ')': {
        if (open_.size() == 1) return false;
        const std::size_t closed = open_.back();
        open_.pop_back();
        Close(closed);
        ++i;
        break;
      }
      case ';':
        if (groups_[open_.back()].hasAnagram) return false;
        groups_[open_.back()].hasAnagram = true;
        ++i;
        break;
      case '*':
        Add({Element::Kind::kStar, {}});
        ++i;
        break;
      default:
        Add({Element::Kind::kText, text_.substr(start, 1)});
        ++i;
        break;
    }
  }
  if (open_.size() != 1) return false;
  Fold(groups_[0]);
  // A whole pattern that is one variable sub-pattern is that sub-pattern:
  // the word is its stretch, and its own bounds are the pattern's.
  Group& whole = groups_[0];
  if (!whole.hasAnagram && whole.ordered.size() == 1 && whole.ordered[0].kind == Element::Kind::kGroup &&
      groups_[whole.ordered[0].group].extra > 0) {
    Group inner = groups_[whole.ordered[0].group];
    whole = std::move(inner);
  }
  return true;
}

// From the `[` at `i` to after its `]`, by the compiler's rule: the list holds
// letters, escaped or not; an escaped character that is not a letter ends it,
// and closes it if it is `]`.
bool Simplifier::SkipChoiceList(std::size_t& i) const {
  std::size_t j = i + 1;
  if (j < text_.size() && text_[j] == '^') ++j;
  for (; j < text_.size(); ++j) {
    char c = text_[j];
    if (c == ']') {
      i = j + 1;
      return true;
    }
    if (c == '\\' && j + 1 < text_.size()) {
      c = text_[++j];
      if (!IsLetter(c)) {
        i = j + 1;
        return c == ']';
      }
    } else if (!IsLetter(c)) {
      return false;
    }
  }
  return false;
}

void Simplifier::Add(Element element) {
  Group& group = groups_[open_.back()];
  if (group.hasAnagram) {
    group.anagram.push_back(element);
  } else {
    AppendOrdered(group.ordered, element);
  }
}

void Simplifier::AppendOrdered(std::vector<Element>& part, const Element& element) {
  if (element.kind == Element::Kind::kStar && !part.empty() && part.back().kind == Element::Kind::kStar) return;
  part.push_back(element);
}

// The sub-pattern `index` has just been read; folds it into the one around it.
void Simplifier::Close(std::size_t index) {
  Group& group = groups_[index];
  Fold(group);
  // It takes no letters, and matches the empty stretch wherever it stands.
  if (group.fixed == 0 && group.extra == 0) return;
  Group& around = groups_[open_.back()];
  const bool inOrderedPart = !around.hasAnagram;
  if (inOrderedPart && !group.hasAnagram && group.extra > 0) {
    if (around.ordered.empty()) {
      around.ordered.swap(group.ordered);
    } else {
      for (const Element& element : group.ordered) AppendOrdered(around.ordered, element);
    }
    return;
  }
  if (inOrderedPart && JoinOptionalWildcards(around, index)) return;
  Add({Element::Kind::kGroup, {}, index});
}

// `(*;...)` takes up to as many letters as its anagram part has wildcards,
// any letters, perhaps none: the `*` is capped by the anagram part, which
// may leave its elements unused.
bool Simplifier::IsOptionalWildcards(const Group& group) const {
  if (!group.hasAnagram || group.ordered.size() != 1 || group.ordered[0].kind != Element::Kind::kStar) return false;
  if (group.anagram.empty()) return false;
  for (const Element& e : group.anagram) {
    if (!IsWildcard(e)) return false;
  }
  return true;
}

// `.`, or any other character without a letter code, as written alone.
bool Simplifier::IsWildcard(const Element& e) const {
  return e.kind == Element::Kind::kText && e.text.size() == 1 && e.text[0] != '[' && !IsLetter(e.text[0]);
}

// Two such stretches side by side are one with the wildcards of both: up to
// a letters and then up to b are up to a + b. A chain of them would otherwise
// be a sub-pattern to work out at every start, one after another.
bool Simplifier::JoinOptionalWildcards(Group& around, std::size_t index) {
  if (around.ordered.empty() || around.ordered.back().kind != Element::Kind::kGroup) return false;
  Group& before = groups_[around.ordered.back().group];
  const Group& group = groups_[index];
  if (!IsOptionalWildcards(before) || !IsOptionalWildcards(group)) return false;
  before.anagram.insert(before.anagram.end(), group.anagram.begin(), group.anagram.end());
  ComputeLengths(before);
  return true;
}

// The fixed and extra length of one part, by the compiler's rules.
void Simplifier::PartLengths(const std::vector<Element>& part, int& fixed, int& extra) const {
  fixed = 0;
  extra = 0;
  bool star = false;
  for (const Element& e : part) {
    if (e.kind == Element::Kind::kStar) {
      star = true;
    } else if (e.kind == Element::Kind::kText) {
      ++fixed;
    } else {
      fixed += groups_[e.group].fixed;
      extra += groups_[e.group].extra;
    }
    if (extra > kUnboundedExtra) extra = kUnboundedExtra;
  }
  if (star) extra = kUnboundedExtra;
}

// The compiler's lengths: those of the ordered part, or of the anagram part
// when the ordered part takes no letters; a variable ordered part is bounded
// by a fixed anagram part that has more elements.
void Simplifier::ComputeLengths(Group& group) const {
  int fixed = 0, extra = 0, elements = 0, anagramExtra = 0;
  PartLengths(group.ordered, fixed, extra);
  PartLengths(group.anagram, elements, anagramExtra);
  if (fixed == 0 && extra == 0) {
    fixed = elements;
    extra = anagramExtra;
  }
  group.mayLeaveElementsOut = fixed < elements;
  if (extra > 0 && anagramExtra == 0 && elements > fixed) extra = elements - fixed;
  group.fixed = fixed;
  group.extra = extra;
}

// What can be folded inside a group whose `)` has just been read.
void Simplifier::Fold(Group& group) const {
  ComputeLengths(group);
  StarOnlyElementsToStars(group);
  DropElementlessAnagramPart(group);
  DropWildcardAnagramPart(group);
}

// While every element of an anagram part must be used, a `(*)` among them can
// always take no letters, and anything more only leaves fewer letters for the
// others: it means what a `*` there means, and costs a placement per block.
// Both let the stretch be longer and add no element, so lengths stay.
void Simplifier::StarOnlyElementsToStars(Group& group) const {
  if (group.mayLeaveElementsOut) return;
  for (Element& element : group.anagram) {
    if (element.kind == Element::Kind::kGroup && groups_[element.group].IsStarOnly()) {
      element = {Element::Kind::kStar, {}, 0};
    }
  }
}

// An anagram part of nothing but `*`s tests nothing: after an ordered part
// that takes letters it can go; alone, it lets the stretch be anything, as `*`
// does. Lengths stay as they are.
void Simplifier::DropElementlessAnagramPart(Group& group) {
  if (!group.hasAnagram || group.AnagramHasElements()) return;
  const bool star = !group.anagram.empty();
  group.hasAnagram = false;
  group.anagram.clear();
  if (group.ordered.empty() && star) group.ordered.push_back({Element::Kind::kStar, {}});
}

// An anagram part of wildcards (and perhaps `*`s) alone passes on any
// stretch: a stretch at least as long as its elements has a letter for each,
// and a shorter one may leave elements unused. All it can do is bound the
// stretch's length, which it does only when the ordered part is variable and
// shorter than its elements, and the part is fixed. Elsewhere it goes, and
// the sub-pattern that held it may then join the level around it: nested
// `*(`...`)*;.` is as cheap as what it holds.
void Simplifier::DropWildcardAnagramPart(Group& group) const {
  if (!group.hasAnagram || group.anagram.empty()) return;
  for (const Element& e : group.anagram) {
    if (e.kind != Element::Kind::kStar && !IsWildcard(e)) return;
  }
  int fixed = 0, extra = 0, elements = 0, anagramExtra = 0;
  PartLengths(group.ordered, fixed, extra);
  PartLengths(group.anagram, elements, anagramExtra);
  // With an ordered part that takes no letters, the anagram part gives the
  // stretch its length.
  if (fixed == 0 && extra == 0) return;
  if (extra > 0 && anagramExtra == 0 && elements > fixed) return;
  group.hasAnagram = false;
  group.anagram.clear();
  group.mayLeaveElementsOut = false;
}

std::string Simplifier::Print() const {
  struct Frame {
    std::size_t group;
    bool anagram;
    std::size_t next;
  };
  std::string out;
  std::vector<Frame> stack{{0, false, 0}};
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const Group& group = groups_[frame.group];
    const std::vector<Element>& part = frame.anagram ? group.anagram : group.ordered;
    if (frame.next < part.size()) {
      const Element& element = part[frame.next++];
      if (element.kind == Element::Kind::kText) {
        out += element.text;
      } else if (element.kind == Element::Kind::kStar) {
        out += '*';
      } else {
        out += '(';
        stack.push_back({element.group, false, 0});
      }
      continue;
    }
    if (!frame.anagram && group.hasAnagram) {
      out += ';';
      frame.anagram = true;
      frame.next = 0;
      continue;
    }
    stack.pop_back();
    if (!stack.empty()) out += ')';
  }
  return out;
}

}  // namespace

std::string SimplifyPattern(std::string_view text, const Alphabet& alphabet) {
  Simplifier simplifier(text, alphabet);
  if (!simplifier.Parse()) return std::string(text);
  return simplifier.Print();
}

}  // namespace lom
