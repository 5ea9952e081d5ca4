// Whole files as bytes, for the settings tests, which write settings files by hand
// and check every byte a write leaves.
#ifndef LOM_TESTS_SETTINGS_SCRATCHFILES_H
#define LOM_TESTS_SETTINGS_SCRATCHFILES_H

#include <fstream>
#include <iterator>
#include <string>

namespace lom::test {

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace lom::test

#endif
