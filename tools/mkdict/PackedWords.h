// PackedWords: the words of a dictionary being built, filed by letter count,
// each length's in the order they came. They are packed: each word's bytes
// and a NUL after them (no word holds a control character), in chunks of
// up to 256 KB that never move once made, so that a view of a stored
// word stays valid while the store lives. A list of one-letter words took 17
// times its size in memory as one std::string each (32 bytes for "a\n");
// packed, the words take about their own size.
#ifndef LOM_TOOLS_MKDICT_PACKEDWORDS_H
#define LOM_TOOLS_MKDICT_PACKEDWORDS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/QdxFormat.h"

namespace lom {

class PackedWords {
 public:
  // Stores a word of `letters` letters, 1 to qdx::kMaxWordLetters; returns a
  // view of the stored copy.
  std::string_view Add(int letters, std::string_view word);

  // The words of `letters` letters.
  std::size_t Count(int letters) const { return lengths_[letters].count; }
  // The bytes of every word stored, with their ends.
  std::uint64_t Bytes() const { return bytes_; }

  // Calls `visit` with each word of `letters` letters, in the order added.
  template <typename Visit>
  void ForEach(int letters, Visit visit) const {
    for (const std::string& chunk : lengths_[letters].chunks) {
      for (std::size_t at = 0; at < chunk.size();) {
        const std::size_t end = chunk.find('\0', at);
        visit(std::string_view(chunk.data() + at, end - at));
        at = end + 1;
      }
    }
  }

 private:
  struct Length {
    std::vector<std::string> chunks;  // each filled up to the capacity it was made with, never beyond
    std::size_t count = 0;
  };

  Length lengths_[qdx::kMaxSlots];
  std::uint64_t bytes_ = 0;
};

}  // namespace lom

#endif
