/*
 * Turns pattern code into one line of text: each opcode's name followed by its data bytes, with
 * entries joined by " | ". DisassemblePattern moves one Reader through the bytes. After each
 * opcode it passes the Reader to a helper that uses up that opcode's data bytes. It returns after
 * OP_STOP or once `size` bytes are read.
 */
#include "pattern/PatternDisassembler.h"

#include <array>

namespace lom {
namespace {

constexpr std::array<const char*, 14> kOpcodeNames = {"RUN",       "MIXED_RUN",     "STAR",   "LAST_STAR",  "ANAGRAM",
                                                      "LETTERS",   "LETTER_COUNTS", "CHOICE", "NOT_CHOICE", "GROUP",
                                                      "VAR_GROUP", "STAR_GROUP",    "END",    "STOP"};
// Names are indexed by opcode minus kFirstOpcode, so their order must follow the opcode values.
static_assert(kOpcodeNames.size() == OP_STOP - kFirstOpcode + 1, "one name per opcode");

class Reader {
 public:
  Reader(const PatternByte* code, int size) : code_(code), size_(size) {}
  bool AtEnd() const { return at_ >= size_; }
  // The helpers loop on this, so they stop at the next opcode or at the end of the code.
  bool AtData() const { return !AtEnd() && !IsOpcode(code_[at_]); }
  // Past the end this gives -1, which is printed instead of reading beyond `size`.
  int Next() { return AtEnd() ? -1 : code_[at_++]; }

 private:
  const PatternByte* code_;
  int size_;
  int at_ = 0;
};

void AppendNumber(std::string& out, int n) {
  out += ' ';
  out += std::to_string(n);
}

// A count, then that many letter codes.
void AppendList(std::string& out, Reader& in) {
  const int count = in.Next();
  out += '[';
  // If the count claims more letters than remain, the list stops at the end of the code.
  for (int i = 0; i < count && !in.AtEnd(); ++i) {
    if (i) out += ',';
    out += std::to_string(in.Next());
  }
  out += ']';
}

void AppendMixedEntries(std::string& out, Reader& in) {
  while (in.AtData()) {
    const int entry = in.Next();
    out += ' ';
    // A choice entry prints as its position, "=" or "=^" when negated, then its list, such as
    // "3=^[5,7]". A plain entry prints as position=letter.
    if (entry & kChoiceEntry) {
      out += std::to_string(entry & kChoicePositionMask);
      out += (entry & kNegatedChoice) ? "=^" : "=";
      AppendList(out, in);
    } else {
      out += std::to_string(entry) + "=" + std::to_string(in.Next());
    }
  }
}

void AppendPairs(std::string& out, Reader& in, const char* separator) {
  while (in.AtData()) {
    const int first = in.Next();
    out += ' ' + std::to_string(first) + separator + std::to_string(in.Next());
  }
}

}  // namespace

std::string DisassemblePattern(const PatternByte* code, int size) {
  Reader in(code, size);
  std::string out;
  while (!in.AtEnd()) {
    if (!out.empty()) out += " | ";
    const int op = in.Next();
    // A stray data byte shows as "?n", and the next byte starts a new entry.
    if (!IsOpcode(static_cast<PatternByte>(op))) {
      out += "?" + std::to_string(op);
      continue;
    }
    out += kOpcodeNames[op - kFirstOpcode];
    switch (op) {
      case OP_RUN:
        AppendNumber(out, in.Next());
        AppendPairs(out, in, "=");
        break;
      case OP_MIXED_RUN:
        AppendNumber(out, in.Next());
        AppendMixedEntries(out, in);
        break;
      case OP_LETTERS:
        out += ' ';
        AppendList(out, in);
        break;
      case OP_LETTER_COUNTS: AppendPairs(out, in, "x"); break;
      case OP_CHOICE:
      case OP_NOT_CHOICE:
        out += ' ';
        AppendList(out, in);
        break;
      case OP_STAR:
      case OP_LAST_STAR:
      case OP_ANAGRAM:
      case OP_GROUP:
      case OP_VAR_GROUP:
      case OP_STAR_GROUP: AppendNumber(out, in.Next()); break;
      case OP_STOP: return out;
      default: break;
    }
  }
  return out;
}

}  // namespace lom
