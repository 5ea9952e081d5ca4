// Pattern code as readable text, for tests, fuzzers and `lom-find --explain`:
// "GROUP 3 | RUN 3 0=2 2=19 | END | END | STOP".
#ifndef LOM_PATTERN_PATTERNDISASSEMBLER_H
#define LOM_PATTERN_PATTERNDISASSEMBLER_H

#include <string>

#include "pattern/PatternCode.h"

namespace lom {

// Reads from `code` up to its OP_STOP, never more than `size` bytes.
std::string DisassemblePattern(const PatternByte* code, int size);

}  // namespace lom

#endif
