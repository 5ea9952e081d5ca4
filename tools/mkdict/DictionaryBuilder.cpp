// Classifies and files words, and writes the dictionary (see
// DictionaryBuilder.h).
#include "tools/mkdict/DictionaryBuilder.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "dictionary/DictionaryChecksum.h"
#include "dictionary/Windows1252.h"
#include "tools/mkdict/QdxWriter.h"
#include "tools/mkdict/ReplaceFile.h"
#include "tools/mkdict/SymbolTable.h"

namespace lom {
namespace {

// An empty word counts as blank too, since it has no character that is not a space or a tab.
bool IsBlank(std::string_view word) { return word.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

WordResult DictionaryBuilder::AddWord(std::string_view word, int grade) {
  WordResult result = WordResult::Added;
  int letters = 0;
  // Blank lines return before the counting, so the report never mentions them.
  if (IsBlank(word)) return WordResult::Blank;
  // The first character the dictionary cannot hold ends the scan; letters are only counted until
  // then.
  for (unsigned char c : word) {
    if (!alphabet_.Contains(c)) {
      result = WordResult::BadCharacter;
      break;
    }
    if (alphabet_.IsLetter(c)) ++letters;
  }
  if (result == WordResult::Added) {
    // Only the first failing check is reported, in this order: a word with no letters is NoLetters
    // even if it is also too long.
    if (letters == 0) {
      result = WordResult::NoLetters;
    } else if (letters > qdx::kMaxWordLetters) {
      result = WordResult::TooManyLetters;
    } else if (word.size() > static_cast<std::size_t>(qdx::kMaxDisplayBytes)) {
      result = WordResult::TooLong;
    }
  }
  // Repeats are matched on exact bytes, so "Eagle" and "eagle" are both added.
  if (result == WordResult::Added && skipRepeats_ && added_.count(word) > 0) result = WordResult::Repeated;
  ++counts_[static_cast<int>(result)];
  if (result == WordResult::Added) {
    // The word's row among words of the same letter count, taken before Add makes the count one
    // larger.
    const std::size_t row = words_.Count(letters);
    const std::string_view stored = words_.Add(letters, word);
    // The set keeps the view of the stored copy, because `word` may be a temporary such as
    // AddUtf8Word's converted bytes.
    if (skipRepeats_) added_.insert(stored);
    std::vector<GradeRun>& runs = runs_[letters];
    // A grade is a run of rows: one that would fall stays in the run it is in.
    const int last = runs.empty() ? 0 : runs.back().grade;
    // Grades 1, 1, 3, 2, 5 on rows 0 to 4 give runs at rows 0, 2 and 4; row 3 stays in grade 3's
    // run. Leading grade-0 words start no run, and past kMaxGradeRuns runs no new run is started.
    if (grade > last && runs.size() < static_cast<std::size_t>(qdx::kMaxGradeRuns)) {
      runs.push_back({static_cast<std::uint32_t>(row), static_cast<std::uint16_t>(std::min(grade, 0xFFFF))});
    }
  }
  return result;
}

void DictionaryBuilder::SkipRepeats() {
  if (skipRepeats_) return;
  skipRepeats_ = true;
  // Enabled late, this seeds the set with every word already stored, so later repeats of them are
  // caught; duplicates added earlier stay.
  for (int letters = 1; letters <= qdx::kMaxWordLetters; ++letters) {
    words_.ForEach(letters, [this](std::string_view word) { added_.insert(word); });
  }
}

WordResult DictionaryBuilder::AddUtf8Word(std::string_view word, int grade) {
  std::string bytes;
  if (!Utf8ToWindows1252(word, bytes)) {
    // AddWord never sees this word, so the failure is counted here.
    ++counts_[static_cast<int>(WordResult::BadCharacter)];
    return WordResult::BadCharacter;
  }
  return AddWord(bytes, grade);
}

bool DictionaryBuilder::AddWordList(std::istream& in) {
  std::string line;
  for (bool first = true; std::getline(in, line); first = false) {
    // Lines of a file with CRLF endings lose their CR.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view word = line;
    // Editors on some systems open a UTF-8 file with a byte order mark.
    if (first && word.substr(0, 3) == "\xEF\xBB\xBF") word.remove_prefix(3);
    AddUtf8Word(word);
  }
  // Only a read error fails; the end of input ending getline is normal.
  return !in.bad();
}

std::string DictionaryBuilder::ReportCounts(const std::string& output) const {
  const long added = CountWords(WordResult::Added);
  std::string report = "wrote " + std::to_string(added) + (added == 1 ? " word" : " words") + " to " + output;
  struct Reason {
    WordResult result;
    std::string text;
  };
  const Reason reasons[] = {
      {WordResult::TooManyLetters, "longer than " + std::to_string(qdx::kMaxWordLetters) + " letters"},
      {WordResult::TooLong, "longer than " + std::to_string(qdx::kMaxDisplayBytes) + " characters"},
      {WordResult::BadCharacter, "with a character a dictionary cannot hold"},
      {WordResult::NoLetters, "without letters"},
      {WordResult::Repeated, "already added"},
  };
  // The first reason counted follows "; skipped ", the rest follow commas, for example "wrote 10
  // words to x; skipped 2 without letters, 1 already added".
  const char* separator = "; skipped ";
  for (const Reason& reason : reasons) {
    const long count = CountWords(reason.result);
    if (count == 0) continue;
    report += separator + std::to_string(count) + " " + reason.text;
    separator = ", ";
  }
  return report;
}

WriteResult DictionaryBuilder::Write(const std::string& path, std::string_view description) {
  WriteResult result;
  if (description.size() > qdx::kDescriptionSize - 1) {
    result.error =
        "the description is " + std::to_string(description.size()) + " characters long in Windows-1252; at most 79 fit";
    return result;
  }
  for (unsigned char c : description) {
    if (!alphabet_.Contains(c)) {
      result.error = "the description holds a control character";
      return result;
    }
  }

  // The code is cheapest for the characters as they are stored, the end mark
  // of every word and of every block included.
  std::vector<std::uint64_t> frequencies(qdx::kSymbolCount, 0);
  int longest = 0;
  for (int length = 1; length < qdx::kMaxSlots; ++length) {
    const std::size_t count = words_.Count(length);
    if (count == 0) continue;
    longest = length;
    words_.ForEach(length, [&](std::string_view word) {
      for (unsigned char c : word) ++frequencies[c];
    });
    // One end mark for each word and one for the block: three words of one length add 4.
    frequencies[qdx::kEndOfWordSymbol] += count + 1;
  }
  // The header and the symbol table; the words stay in words_.
  QdxContents contents;
  if (!MakeSymbolTable(alphabet_, frequencies, contents.records, result.error)) return result;

  contents.description = std::string(description);
  // Slots run from 0 to the longest length present, so lengths past it take no slot.
  contents.slotCount = longest + 1;
  contents.alphabetSize = alphabet_.CountLetterCodes();
  contents.anagramBound = alphabet_.CountLetterCodes();
  GradeTable grades;
  for (int length = 1; length < contents.slotCount; ++length) {
    for (const GradeRun& run : runs_[length]) grades.AddRun(length, run);
  }
  // Room for the whole grade table is reserved only when some length has a run.
  const std::size_t gradeBytes = grades.Empty() ? 0 : static_cast<std::size_t>(qdx::kMaxGradeTableSize);
  std::string bytes = EncodeQdx(contents, words_, gradeBytes + qdx::kChecksumRecordSize);
  if (!grades.Empty()) AppendGradeTable(bytes, contents.slotCount, grades);
  // Block offsets, and the checksum record's offset, are signed 32-bit numbers.
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    result.error = "the dictionary would be larger than 2 GiB";
    return result;
  }
  AppendChecksumRecord(bytes);
  result.written = ReplaceFile(path, bytes, result.error);
  return result;
}

}  // namespace lom
