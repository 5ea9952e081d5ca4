// The scratch files of a fuzz target: the engines read dictionaries and
// lom.ini only from files, so every input is written to one first.
#ifndef LOM_FUZZ_FUZZSCRATCH_H
#define LOM_FUZZ_FUZZSCRATCH_H

#include <string>
#include <string_view>

namespace lom::fuzz {

// A path in this process's scratch directory; the same name gives the same path.
std::string ScratchPath(const char* name);
// Replaces the file with the bytes; aborts when it cannot.
void WriteScratchFile(const std::string& path, std::string_view bytes);
std::string ReadScratchFile(const std::string& path);

}  // namespace lom::fuzz

#endif
