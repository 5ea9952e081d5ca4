// Reads the letters a pattern requires off its code (see RequiredLetters.h).
// The walk follows the code's nesting as the matcher does: a body is an
// ordered part ended by END and an anagram part, then the sub-pattern's own
// END; after a `*` or a variable sub-pattern the rest of the level nests with
// an END of its own.
#include "pattern/RequiredLetters.h"

namespace lom {
namespace {

class CodeWalk {
 public:
  CodeWalk(const PatternByte* code, int size) : at_(code), end_(code + size) {}

  // The body of a sub-pattern whose stretch is at least `stretch` letters;
  // `required` takes its letters, `whole` those of its anagram part when
  // that is the whole pattern's (null otherwise).
  void Body(int stretch, LetterSet& required, LetterSet* whole, int* wholeElements) {
    if (Peek() == OP_END) {
      Take();
      return;
    }
    if (Peek() != OP_ANAGRAM) Sequence(required);
    if (Peek() == OP_ANAGRAM) {
      Take();
      const int elements = Take();
      if (wholeElements) *wholeElements = elements;
      // A stretch shorter than the element count may leave letters unused.
      LetterSet* letters = whole ? whole : stretch >= elements ? &required : nullptr;
      Anagram(required, letters);
    }
    Expect(OP_END);
  }

  bool Failed() const { return failed_; }
  bool TestsLetters() const { return testsLetters_; }
  bool PlacesGroups() const { return placesGroups_; }

 private:
  PatternByte Peek() {
    if (at_ >= end_) {
      failed_ = true;
      return OP_STOP;
    }
    return *at_;
  }
  PatternByte Take() {
    const PatternByte b = Peek();
    if (!failed_) ++at_;
    return b;
  }
  void Expect(PatternByte opcode) {
    if (Take() != opcode) failed_ = true;
  }

  // An ordered part, or the rest of a level, up to and past its END.
  void Sequence(LetterSet& required) {
    while (!failed_) {
      switch (Take()) {
        case OP_END: return;
        case OP_RUN:
          Take();
          while (!failed_ && !IsOpcode(Peek())) {
            Take();
            required.Add(Take());
            testsLetters_ = true;
          }
          break;
        case OP_MIXED_RUN:
          Take();
          while (!failed_ && !IsOpcode(Peek())) {
            const PatternByte entry = Take();
            testsLetters_ = true;
            if (!(entry & kChoiceEntry)) {
              required.Add(Take());
              continue;
            }
            const int count = Take();
            if (count == 1 && !(entry & kNegatedChoice)) required.Add(Peek());
            for (int i = 0; i < count; ++i) Take();
          }
          break;
        case OP_STAR:
        case OP_LAST_STAR:
          Take();
          Sequence(required);
          break;
        case OP_GROUP: {
          const int fixed = Take();
          Body(fixed, required, nullptr, nullptr);
          break;
        }
        case OP_VAR_GROUP:
        case OP_STAR_GROUP: {
          const int fixed = Take();
          Body(fixed, required, nullptr, nullptr);
          Sequence(required);
          break;
        }
        default: failed_ = true; return;
      }
    }
  }

  // An anagram part's elements, up to (not past) the sub-pattern's END.
  // `letters` takes its letter tests and one-letter choices, or nothing when
  // they may stay unused; its sub-patterns are always placed.
  void Anagram(LetterSet& required, LetterSet* letters) {
    while (!failed_ && Peek() != OP_END) {
      switch (Take()) {
        case OP_GROUP:
        case OP_VAR_GROUP:
        case OP_STAR_GROUP: {
          // Always placed, where a stretch may have no room for it: a word
          // can fail for want of length alone.
          placesGroups_ = true;
          const int fixed = Take();
          Body(fixed, required, nullptr, nullptr);
          break;
        }
        case OP_CHOICE:
        case OP_NOT_CHOICE: {
          const bool plain = at_[-1] == OP_CHOICE;
          const int count = Take();
          testsLetters_ = true;
          if (plain && count == 1 && letters) letters->Add(Peek());
          for (int i = 0; i < count; ++i) Take();
          break;
        }
        case OP_LETTERS: {
          const int count = Take();
          testsLetters_ = true;
          for (int i = 0; i < count; ++i) {
            const PatternByte letter = Take();
            if (letters) letters->Add(letter);
          }
          break;
        }
        case OP_LETTER_COUNTS:
          testsLetters_ = true;
          while (!failed_ && !IsOpcode(Peek())) {
            Take();
            const PatternByte letter = Take();
            if (letters) letters->Add(letter);
          }
          break;
        default: failed_ = true; return;
      }
    }
  }

  const PatternByte* at_;
  const PatternByte* const end_;
  bool failed_ = false;
  bool testsLetters_ = false;
  bool placesGroups_ = false;  // an anagram part holds a sub-pattern
};

}  // namespace

void RequiredLetters::Read(const PatternByte* code, int codeSize) {
  *this = RequiredLetters();
  if (codeSize < 3) return;
  const PatternByte header = code[0];
  if (header != OP_GROUP && header != OP_VAR_GROUP && header != OP_STAR_GROUP) return;
  CodeWalk walk(code + 2, codeSize - 2);
  LetterSet always;
  LetterSet whole;
  int wholeElements = -1;
  walk.Body(0, always, &whole, &wholeElements);
  if (walk.Failed()) return;
  always_ = always;
  whole_ = whole;
  if (wholeElements >= 0) wholeFrom_ = wholeElements;
  testsNoLetter_ = !walk.TestsLetters() && !walk.PlacesGroups();
}

}  // namespace lom
