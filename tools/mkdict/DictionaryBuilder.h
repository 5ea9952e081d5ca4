// DictionaryBuilder: collects the words of a word list and writes them as a
// QDX dictionary; the working part of lom-mkdict.
//
// Each word is filed under its number of letters, keeping the order in which
// it came; nothing is sorted or merged, so a list's order and any repeats are
// the dictionary's, unless repeats are asked to be skipped. A word the format
// cannot hold is skipped and counted by reason. Write then works out the code
// from the characters actually stored, checks that the reader can decode it,
// and writes the file.
//
// A word may come with a grade, its commonness (1 and up, lower is commoner):
// the graded sources add each length's words grade after grade, and the file
// then keeps where each grade starts (dictionary/DictionaryGrades.h). A word
// given a lower grade than the word before it of its length takes that
// word's grade, since a grade is a run of rows; a word without one (grade 0)
// before any graded word of its length is ungraded, and after one takes its
// grade likewise. Without a graded word the file has no grade table.
//
// The words are kept packed (PackedWords) and the file is laid out in one
// string of its final size, so a build takes about twice the size of its
// word lists in memory (bench/MkdictMemoryBenchmark).
#ifndef LOM_TOOLS_MKDICT_DICTIONARYBUILDER_H
#define LOM_TOOLS_MKDICT_DICTIONARYBUILDER_H

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dictionary/DictionaryGrades.h"
#include "tools/mkdict/DictionaryAlphabet.h"
#include "tools/mkdict/PackedWords.h"

namespace lom {

enum class WordResult {
  Added,
  TooManyLetters,  // more than qdx::kMaxWordLetters letters
  TooLong,         // more than qdx::kMaxDisplayBytes bytes
  BadCharacter,    // invalid UTF-8, or a character the dictionary cannot hold
  NoLetters,       // not blank, but without a letter
  Blank,           // empty or only spaces and tabs: ignored, not counted
  Repeated,        // added before, once SkipRepeats was called
};
inline constexpr int kWordResultCount = 7;

struct WriteResult {
  bool written = false;
  std::string error;  // why not, when not
};

class DictionaryBuilder {
 public:
  // Adds a word given as Windows-1252 bytes, with its grade or 0.
  WordResult AddWord(std::string_view word, int grade = 0);
  // Adds a word given as UTF-8.
  WordResult AddUtf8Word(std::string_view word, int grade = 0);
  // Adds every line of a UTF-8 word list, one word a line, ended by LF or
  // CR LF; a byte order mark at its start is dropped. False when reading
  // fails before the end.
  bool AddWordList(std::istream& in);
  // From now on a word that was added before, whether before or after this
  // call, is skipped as Repeated.
  void SkipRepeats();

  // The words given so far with that result.
  long CountWords(WordResult result) const { return counts_[static_cast<int>(result)]; }
  // "wrote N words to OUTPUT", then the non-zero skip counts by reason.
  std::string ReportCounts(const std::string& output) const;

  // The bytes of the words kept so far, with one byte for each word's end.
  std::uint64_t StoredBytes() const { return words_.Bytes(); }

  // Writes the dictionary with a Windows-1252 description of at most 79 bytes,
  // its grade table when a word has a grade, and its checksum record, replacing the file only once all of it is
  // written: a failure leaves any old file as it was.
  WriteResult Write(const std::string& path, std::string_view description);

 private:
  DictionaryAlphabet alphabet_;
  PackedWords words_;
  // Where each grade starts in each length, ascending.
  std::vector<GradeRun> runs_[qdx::kMaxSlots];
  bool skipRepeats_ = false;
  std::unordered_set<std::string_view> added_;  // every word in words_, once repeats are skipped
  long counts_[kWordResultCount] = {};
};

}  // namespace lom

#endif
