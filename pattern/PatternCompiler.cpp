// Compiles a pattern text into pattern code (see PatternCompiler.h).
//
// Parsing is by recursion: a sub-pattern, and the rest of an ordered part after
// a `*` or a variable sub-pattern, are each one level deeper. Errors end the
// compile at once; the first error met wins.
#include "pattern/PatternCompiler.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "pattern/MatchCost.h"
#include "pattern/PatternErrors.h"
#include "pattern/PatternSimplifier.h"

namespace lom {
namespace {

// Positions a mixed run can hold: a negated choice entry at position 48 would
// be 240, an opcode's byte. A longer stretch of fixed positions goes on in
// another run, longer than any word by then.
constexpr int kMixedRunPositions = kFirstOpcode - (kChoiceEntry | kNegatedChoice);
static_assert(kMixedRunPositions > kLongestStretch, "a mixed run holds every position of a word");

bool IsChoiceListEnd(char c) {
  return c == '[' || c == ']' || c == '(' || c == ')' || c == ';' || c == '*' || c == '\0';
}

// The `*`s and variable sub-patterns of one ordered part. Only its last
// variable element can take all the slack that is left without trying
// alternatives, so the others are written to try each share.
struct Level {
  int lastVariable = -1;  // code position of its opcode
  bool hasStar = false;   // a `*` at this level, not inside a sub-pattern

  void Add(PatternByte* code, int at) {
    if (lastVariable >= 0 && code[lastVariable] == OP_STAR_GROUP) code[lastVariable] = OP_VAR_GROUP;
    lastVariable = at;
  }
  void Finish(PatternByte* code) const {
    if (lastVariable >= 0 && code[lastVariable] == OP_STAR) code[lastVariable] = OP_LAST_STAR;
  }
};

// A sub-pattern nested in an anagram part.
struct NestedGroup {
  int fixed = 0;
  int extra = 0;
  int codeEnd = 0;
};

class Compiler {
 public:
  Compiler(std::string_view text, const Alphabet& alphabet, PatternByte* code, int capacity, LengthRange searched)
      : text_(text), alphabet_(alphabet), code_(code), capacity_(capacity), searched_(searched) {
    text_.push_back(')');
    appendedClose_ = text_.size() - 1;
  }

  CompiledPattern Run() {
    CompiledPattern result;
    int extra = 0;
    int fixed = 0;
    // The whole pattern is the level the others nest in: it is not counted.
    if (ParseGroupAtDepth(extra, fixed) && pos_ != appendedClose_) error_ = errors::kUnmatchedClose;
    if (!error_ && !Emit(OP_STOP)) error_ = errors::kPatternTooLong;
    // Only the word lengths both the pattern and the search allow are read.
    const int highest =
        std::min(extra >= kLongestWord ? kLongestWord : std::min(fixed + extra, kLongestWord), searched_.longest);
    const int lowest = std::max(fixed, searched_.shortest);
    if (!error_) {
      result.cost = MatchCost::OfCode(code_, variableGroups_);
      if (!result.cost.WithinLimits(lowest, highest)) error_ = errors::kTooManySteps;
    }
    result.error = error_;
    result.fixedLength = fixed;
    result.extraLength = extra;
    result.lastOpcode = lastOpcode_;
    result.opcodeCount = opcodeCount_;
    result.variableGroups = std::move(variableGroups_);
    result.anagramTests = std::move(anagramTests_);
    return result;
  }

 private:
  char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  char Current() const { return At(pos_); }
  LetterCode LetterCodeOf(char c) const { return alphabet_.letterCodes[static_cast<unsigned char>(c)]; }

  bool Fail(const char* error) {
    if (!error_) error_ = error;
    return false;
  }

  // The code buffer keeps one byte for the final OP_STOP.
  bool Emit(PatternByte b) {
    if (written_ >= capacity_ - (b == OP_STOP ? 0 : 1)) return Fail(errors::kPatternTooLong);
    code_[written_++] = b;
    return true;
  }
  bool EmitCounted(PatternByte opcode) {
    Count(opcode);
    return Emit(opcode);
  }
  void Count(PatternByte opcode) {
    ++opcodeCount_;
    lastOpcode_ = opcode;
  }

  bool Enter() {
    if (++depth_ > kMaxNesting) return Fail(errors::kNestedTooDeeply);
    return true;
  }
  void Leave() { --depth_; }

  bool ParseGroup(int& callerExtra, int& fixed);
  bool ParseGroupAtDepth(int& callerExtra, int& fixed);
  bool ParseSequence(int& extra, Level& level, int& fixed);
  bool ParseRest(int& extra, Level& level, int& fixed);
  bool ParseAnagramPart(int& elements, int& extra, std::vector<NestedGroup>& nested);
  bool EmitChoiceList(std::size_t& i);
  std::size_t ScanChoiceList(std::size_t i, bool emit, int& listed, bool& closed);
  std::size_t SkipGroup(std::size_t i) const;

  std::string text_;
  std::size_t appendedClose_ = 0;
  std::size_t pos_ = 0;
  const Alphabet& alphabet_;
  PatternByte* code_;
  int capacity_;
  LengthRange searched_;
  int written_ = 0;
  const char* error_ = nullptr;
  PatternByte lastOpcode_ = OP_STOP;
  int opcodeCount_ = 0;
  std::vector<std::pair<int, int>> variableGroups_;
  std::vector<std::pair<int, int>> anagramTests_;
  int depth_ = 0;  // levels below the whole pattern
};

bool Compiler::ParseGroup(int& callerExtra, int& fixed) {
  if (!Enter()) return false;
  const bool parsed = ParseGroupAtDepth(callerExtra, fixed);
  Leave();
  return parsed;
}

// Starts after the `(` and leaves the position on the `)` that ends the sub-pattern.
bool Compiler::ParseGroupAtDepth(int& callerExtra, int& fixed) {
  const int header = written_;
  if (!EmitCounted(OP_GROUP) || !Emit(0)) return false;

  Level level;
  int extra = 0;
  fixed = 0;
  if (Current() != ';' && Current() != ')' && !ParseSequence(extra, level, fixed)) return false;

  int elements = 0;
  int anagramExtra = 0;
  int elementsAt = -1;
  std::vector<NestedGroup> nested;
  if (Current() == ';') {
    ++pos_;
    if (!Emit(OP_ANAGRAM)) return false;
    elementsAt = written_;
    if (!Emit(0) || !ParseAnagramPart(elements, anagramExtra, nested)) return false;
    if (!nested.empty()) anagramTests_.emplace_back(elementsAt - 1, nested.back().codeEnd);
  }

  if (fixed == 0 && extra == 0) {
    fixed = elements;
    extra = anagramExtra;
  }
  if (extra > 0) {
    // A variable ordered part cannot make the stretch longer than a fixed anagram part.
    if (anagramExtra == 0 && elements > fixed) extra = elements - fixed;
    code_[header] = level.hasStar ? OP_STAR_GROUP : OP_VAR_GROUP;
    Count(code_[header]);
    callerExtra += extra;
    variableGroups_.emplace_back(header, extra);
  }
  // Every length the code holds is a data byte.
  if (fixed > kMaxFixedLength) return Fail(errors::kTooManyLetters);
  level.Finish(code_);
  code_[header + 1] = static_cast<PatternByte>(fixed);
  if (elementsAt >= 0) code_[elementsAt] = static_cast<PatternByte>(elements);
  return Emit(OP_END);
}

// The rest of an ordered part after a `*` or a variable sub-pattern: one level
// deeper, for the compiler and the matcher alike.
bool Compiler::ParseRest(int& extra, Level& level, int& fixed) {
  if (!Enter()) return false;
  const bool parsed = ParseSequence(extra, level, fixed);
  Leave();
  return parsed;
}

// An ordered part, up to `;` or `)`. `fixed` receives its fixed length; `extra`
// is shared with the caller. The rest after a `*` or a variable sub-pattern
// writes its own END before this one.
bool Compiler::ParseSequence(int& extra, Level& level, int& fixed) {
  fixed = 0;
  int runAt = -1;    // code position of the current run's opcode
  int position = 0;  // in the stretch of fixed positions since the last `*` or sub-pattern
  int runStart = 0;  // the position where the current run starts
  auto closeRun = [&] {
    if (runAt < 0) return;
    code_[runAt + 1] = static_cast<PatternByte>(position - runStart);
    fixed += position - runStart;
    runAt = -1;
  };
  auto startRun = [&](PatternByte opcode) {
    runAt = written_;
    runStart = position;
    return EmitCounted(opcode) && Emit(0);
  };

  for (;;) {
    const char c = Current();
    if (c == ';' || c == ')') break;
    if (c == ']') return Fail(errors::kUnmatchedChoiceClose);
    if (c == '\0') return Fail(errors::kSubpatternNotTerminated);

    if (c == '(') {
      closeRun();
      position = 0;
      ++pos_;
      const int header = written_;
      int groupExtra = 0;
      int groupFixed = 0;
      if (!ParseGroup(groupExtra, groupFixed)) return false;
      fixed += groupFixed;
      ++pos_;  // the sub-pattern's `)`
      if (groupExtra > 0) {
        extra += groupExtra;
        level.Add(code_, header);
        int restFixed = 0;
        if (!ParseRest(extra, level, restFixed)) return false;
        fixed += restFixed;
        break;
      }
      continue;
    }

    if (c == '*') {
      extra = kUnboundedExtra;
      closeRun();
      position = 0;
      ++pos_;
      const int star = written_;
      if (!EmitCounted(OP_STAR) || !Emit(0)) return false;
      level.Add(code_, star);
      level.hasStar = true;
      int restFixed = 0;
      if (!ParseRest(extra, level, restFixed)) return false;
      code_[star + 1] = static_cast<PatternByte>(restFixed);
      fixed += restFixed;
      break;
    }

    if (c == '[') {
      // A mixed run keeps its entries' positions in six bits, below
      // kMixedRunPositions: a list beyond them starts a run of its own.
      if (runAt >= 0 && position - runStart >= kMixedRunPositions) closeRun();
      if (runAt >= 0) {
        code_[runAt] = OP_MIXED_RUN;
        Count(OP_MIXED_RUN);
      } else if (!startRun(OP_MIXED_RUN)) {
        return false;
      }
      ++pos_;
      const bool negated = Current() == '^';
      if (negated) ++pos_;
      const PatternByte entry =
          static_cast<PatternByte>((position - runStart) | kChoiceEntry | (negated ? kNegatedChoice : 0));
      if (!Emit(entry) || !EmitChoiceList(pos_)) return false;
      ++position;
      continue;
    }

    // One letter position: a letter, or a wildcard that writes nothing.
    if (runAt < 0 && !startRun(OP_RUN)) return false;
    char letter = c;
    bool escaped = false;
    if (c == '\\' && At(pos_ + 1) != '\0') {
      letter = At(++pos_);
      escaped = true;
    }
    ++pos_;
    const LetterCode code = LetterCodeOf(letter);
    if ((escaped || letter != '.') && code != kNotALetter) {
      if (position > kMaxRunPosition) return Fail(errors::kTooManyCharacters);
      // As for lists: a letter entry's position must not read as a list's.
      if (code_[runAt] == OP_MIXED_RUN && position - runStart >= kMixedRunPositions) {
        closeRun();
        if (!startRun(OP_RUN)) return false;
      }
      if (!Emit(static_cast<PatternByte>(position - runStart)) || !Emit(code)) return false;
    }
    ++position;
  }
  closeRun();
  return Emit(OP_END);
}

// Scans a choice list from `i`, just after `[` or `[^`, writing its letter codes
// when `emit`. Returns where the scan stopped: at a `]` when `closed`.
std::size_t Compiler::ScanChoiceList(std::size_t i, bool emit, int& listed, bool& closed) {
  listed = 0;
  for (;;) {
    char c = At(i);
    if (IsChoiceListEnd(c)) {
      closed = c == ']';
      return i;
    }
    if (c == '\\' && At(i + 1) != '\0') {
      c = At(++i);
      // An escaped character that is not a letter ends the list; an escaped `]` closes it.
      if (LetterCodeOf(c) == kNotALetter) {
        closed = c == ']';
        return i;
      }
    } else if (LetterCodeOf(c) == kNotALetter) {
      closed = false;
      return i;
    }
    if (emit && !Emit(LetterCodeOf(c))) {
      closed = false;
      return i;
    }
    ++listed;
    ++i;
  }
}

// Writes the count and letters of the choice list at `i` (after `[` and `^`),
// and moves `i` past its `]`.
bool Compiler::EmitChoiceList(std::size_t& i) {
  const int countAt = written_;
  if (!Emit(0)) return false;
  int listed = 0;
  bool closed = false;
  const std::size_t stop = ScanChoiceList(i, true, listed, closed);
  if (error_) return false;
  if (!closed) {
    return Fail(stop == appendedClose_ ? errors::kChoiceNotTerminated : errors::kInvalidChoiceCharacters);
  }
  if (listed > kMaxListedLetters) return Fail(errors::kTooManyChoices);
  code_[countAt] = static_cast<PatternByte>(listed);
  i = stop + 1;
  return true;
}

// From the `(` at `i`, the position after its matching `)`.
std::size_t Compiler::SkipGroup(std::size_t i) const {
  int depth = 0;
  for (;; ++i) {
    const char c = At(i);
    if (c == '\0') return i;
    if (c == '\\' && At(i + 1) != '\0') {
      ++i;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return i + 1;
    }
  }
}

// From the character after `;` to the `)` that ends the sub-pattern, where it
// leaves the position. A `\` and the character after it are one unit in every
// pass.
bool Compiler::ParseAnagramPart(int& elements, int& extra, std::vector<NestedGroup>& nested) {
  const std::size_t start = pos_;
  elements = 0;
  extra = 0;

  // Nested sub-patterns, written in order of appearance.
  std::size_t i = start;
  for (;;) {
    const char c = At(i);
    if (c == ')') break;
    if (c == '\0') return Fail(errors::kSubpatternNotTerminated);
    if (c == ';') return Fail(errors::kMoreThanOneSemicolon);
    if (c == '\\' && At(i + 1) != '\0') {
      i += 2;
    } else if (c == '(') {
      pos_ = i + 1;
      NestedGroup group;
      if (!ParseGroup(group.extra, group.fixed)) return false;
      group.codeEnd = written_;
      nested.push_back(group);
      extra += group.extra;
      elements += group.fixed;
      i = pos_ + 1;
    } else {
      ++i;
    }
  }
  const std::size_t end = i;

  // Choice lists.
  for (i = start; i < end;) {
    const char c = At(i);
    if (c == '\\' && At(i + 1) != '\0') {
      i += 2;
    } else if (c == '(') {
      i = SkipGroup(i);
    } else if (c == ']') {
      return Fail(errors::kUnmatchedChoiceClose);
    } else if (c == '[') {
      ++i;
      const bool negated = At(i) == '^';
      if (negated) ++i;
      if (!EmitCounted(negated ? OP_NOT_CHOICE : OP_CHOICE) || !EmitChoiceList(i)) return false;
      ++elements;
    } else {
      ++i;
    }
  }

  // Letters and wildcards, counted per letter code.
  int counts[256] = {};
  for (i = start; i < end;) {
    const char c = At(i);
    if (c == '(') {
      i = SkipGroup(i);
    } else if (c == '[') {
      ++i;
      if (At(i) == '^') ++i;
      int listed = 0;
      bool closed = false;
      i = ScanChoiceList(i, false, listed, closed) + 1;
    } else if (c == '*') {
      extra = kUnboundedExtra;
      ++i;
    } else {
      const bool escaped = c == '\\' && At(i + 1) != '\0';
      const char letter = escaped ? At(i + 1) : c;
      i += escaped ? 2 : 1;
      ++elements;
      const LetterCode code = LetterCodeOf(letter);
      if ((escaped || letter != '.') && code != kNotALetter) ++counts[code];
    }
  }
  if (elements > kMaxAnagramElements) return Fail(errors::kTooManyElements);

  int most = 0;
  int distinct = 0;
  for (int code = 0; code < alphabet_.anagramBound; ++code) {
    if (counts[code] > most) most = counts[code];
    if (counts[code] > 0) ++distinct;
  }
  if (most > 1) {
    if (!EmitCounted(OP_LETTER_COUNTS)) return false;
    for (int code = 0; code < alphabet_.anagramBound; ++code) {
      if (counts[code] > 0 &&
          (!Emit(static_cast<PatternByte>(counts[code])) || !Emit(static_cast<PatternByte>(code)))) {
        return false;
      }
    }
  } else if (most == 1) {
    if (!EmitCounted(OP_LETTERS) || !Emit(static_cast<PatternByte>(distinct))) return false;
    for (int code = 0; code < alphabet_.anagramBound; ++code) {
      if (counts[code] > 0 && !Emit(static_cast<PatternByte>(code))) return false;
    }
  }
  pos_ = end;
  return true;
}

// Limits that folding can bring a pattern within: its code grows with its
// sub-patterns and stars, its depth with their nesting, and its steps with
// both.
bool SimplifyingMayHelp(const char* error) {
  return error == errors::kPatternTooLong || error == errors::kNestedTooDeeply || error == errors::kTooManySteps;
}

}  // namespace

CompiledPattern CompilePatternCode(std::string_view text, const Alphabet& alphabet, PatternByte* code, int capacity,
                                   Simplification simplification, LengthRange searched) {
  const std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  if (text.size() > static_cast<std::size_t>(kMaxPatternText)) {
    CompiledPattern refused;
    refused.error = errors::kTextTooLong;
    return refused;
  }
  // Compiling the text as written first reports its syntax errors exactly as
  // they stand in it.
  CompiledPattern asWritten = Compiler(text, alphabet, code, capacity, searched).Run();
  if (simplification == Simplification::kAsWritten) return asWritten;
  if (asWritten.error && !SimplifyingMayHelp(asWritten.error)) return asWritten;
  const std::string simpler = SimplifyPattern(text, alphabet);
  if (simpler == text) return asWritten;
  CompiledPattern simplified = Compiler(simpler, alphabet, code, capacity, searched).Run();
  if (!simplified.error || asWritten.error) return simplified;
  // Joining a sub-pattern to the run before it can carry a letter past the
  // last run position, in a pattern longer than any word: keep it as written.
  return Compiler(text, alphabet, code, capacity, searched).Run();
}

}  // namespace lom
