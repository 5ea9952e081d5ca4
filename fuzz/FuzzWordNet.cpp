// Fuzz target for the WordNet reader (wordnet/): index, data and exception
// files. The input is a database in sections split at form feeds:
//
//   word \f index.noun \f data.noun \f noun.exc \f index.verb \f data.verb \f verb.exc
//
// Missing sections are empty files, and so are the adjective and adverb
// files. A data line that starts with "########" gets its own byte offset in
// their place, so that inputs can hold synsets the index finds. The word is
// looked up, and each key of the noun index and list too; the folder's
// phrases are read as lom-mkdict reads them; the words related to the word
// are searched as lom-find's search by meaning does. Traps:
//
// - a result that contradicts its status: entries with a failure, none when
//   found, a failure without its reason, a sense of a synset the index line
//   did not name;
// - a lookup whose answer is far larger than the database, which is a reader
//   that reads a line again and again (an index line naming one synset a
//   thousand times, an exception list giving a word a thousand forms);
// - a search by meaning whose status contradicts its problem, or that
//   relates more words than the database holds;
// - a search that disagrees with a plain walk through the lines: on the
//   sorted noun index, every line with the key, in file order; on any file,
//   only lines with the key; a line by line walk that misses a line or its
//   offset.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzScratch.h"
#include "wordnet/RelatedWords.h"
#include "wordnet/SortedLineFile.h"
#include "wordnet/WordNetDatabase.h"
#include "wordnet/WordNetMorphology.h"
#include "wordnet/WordNetPhrases.h"
#include "wordnet/WordNetRecords.h"

namespace lom::fuzz {

namespace {

constexpr char kSections[][12] = {"index.noun", "data.noun", "noun.exc", "index.verb", "data.verb", "verb.exc"};
constexpr char kEmptyFiles[][12] = {"index.adj", "data.adj", "index.adv", "data.adv"};
constexpr std::string_view kOffsetMark = "########";
// An answer may repeat a synset once for each form of the word that finds it
// (the word itself, its detached forms and the exception list's, and those
// of a collocation's first word), in each part of speech: never more.
constexpr std::size_t kMaxRepeats = 4 * (2 + 2 * 64 + 2 * 8);

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// The lines of a file as a plain walk sees them, with their offsets; a last
// line without a line ending counts.
struct Line {
  std::string_view text;
  std::uint64_t offset;
};
std::vector<Line> Lines(std::string_view file) {
  std::vector<Line> lines;
  std::uint64_t offset = 0;
  while (!file.empty()) {
    const std::size_t end = file.find('\n');
    const std::string_view line = file.substr(0, end);
    lines.push_back({line, offset});
    if (end == std::string_view::npos) break;
    file.remove_prefix(end + 1);
    offset += end + 1;
  }
  return lines;
}

bool AnyLineTooLong(const std::vector<Line>& lines) {
  return std::any_of(lines.begin(), lines.end(),
                     [](const Line& line) { return line.text.size() > SortedLineFile::kMaxLineLength; });
}

std::string_view KeyOf(std::string_view line) { return line.substr(0, line.find(' ')); }

// The data section with each offset mark replaced by the line's offset.
std::string WithOffsets(std::string_view data) {
  std::string file;
  for (const Line& line : Lines(data)) {
    if (line.text.substr(0, kOffsetMark.size()) == kOffsetMark) {
      char offset[16];
      std::snprintf(offset, sizeof offset, "%08llu", static_cast<unsigned long long>(file.size() % 100000000));
      file += offset;
      file += line.text.substr(kOffsetMark.size());
    } else {
      file += line.text;
    }
    if (line.offset + line.text.size() < data.size()) file += '\n';
  }
  return file;
}

std::size_t ResultBytes(const LookupResult& result) {
  std::size_t bytes = result.problem.size();
  for (const Entry& entry : result.entries) {
    bytes += entry.lemma.size();
    for (const Sense& sense : entry.senses) {
      bytes += sense.definition.size();
      for (const std::string& synonym : sense.synonyms) bytes += synonym.size();
      for (const Example& example : sense.examples) bytes += example.text.size() + example.source.size();
    }
  }
  return bytes;
}

void CheckLookup(const WordNetDatabase& database, std::string_view word, std::size_t databaseBytes) {
  const LookupResult result = database.Lookup(word);
  switch (result.status) {
    case LookupStatus::Found:
      if (result.entries.empty() || !result.problem.empty()) __builtin_trap();
      for (const Entry& entry : result.entries) {
        if (entry.senses.empty() || entry.lemma.empty()) __builtin_trap();
      }
      break;
    case LookupStatus::NoEntry:
    case LookupStatus::TooLong:
      if (!result.entries.empty() || !result.problem.empty()) __builtin_trap();
      break;
    case LookupStatus::DatabaseMissing:
    case LookupStatus::DatabaseDamaged:
      if (!result.entries.empty() || result.problem.empty()) __builtin_trap();
      break;
  }
  if ((result.status == LookupStatus::TooLong) != (CountCharacters(word) > kMaxLookupCharacters)) __builtin_trap();
  if (ResultBytes(result) > kMaxRepeats * databaseBytes + 4096) __builtin_trap();
}

void CheckMeaning(const WordNetDatabase& database, std::string_view word, std::size_t databaseBytes) {
  const RelatedWords related = FindRelatedWords(database, word);
  const bool failed =
      related.status == LookupStatus::DatabaseMissing || related.status == LookupStatus::DatabaseDamaged;
  if (failed == related.problem.empty()) __builtin_trap();
  if (related.status != LookupStatus::Found && !failed && related.Size() != 0) __builtin_trap();
  // Each word related is a word of a synset, two bytes at the least.
  if (related.Size() > databaseBytes / 2 + 1) __builtin_trap();
}

// FindEach on a file against the plain walk through its lines. On a sorted
// file it must give exactly the lines with the key; on any other, only such
// lines, and at most once each.
void CheckSearch(const std::string& path, const std::vector<Line>& lines, std::string_view key, bool sorted) {
  SortedLineFile file;
  if (!file.Open(path)) __builtin_trap();
  std::vector<std::string> found;
  const SortedLineFile::Status status = file.FindEach(key, [&](std::string_view line) {
    found.emplace_back(line);
    return true;
  });
  if (AnyLineTooLong(lines)) return;  // Damaged or not, depending on where the search lands
  if (status == SortedLineFile::Status::Damaged) __builtin_trap();
  if ((status == SortedLineFile::Status::Found) == found.empty()) __builtin_trap();
  std::vector<std::string> expected;
  for (const Line& line : lines) {
    if (KeyOf(line.text) == key) expected.emplace_back(line.text);
  }
  if (key.empty() || key.find(' ') != std::string_view::npos) expected.clear();
  for (const std::string& line : found) {
    if (KeyOf(line) != key) __builtin_trap();
  }
  if (found.size() > expected.size()) __builtin_trap();
  if (sorted && found != expected) __builtin_trap();
  std::string first;
  if ((file.FindFirst(key, first) == SortedLineFile::Status::Found) != !found.empty()) __builtin_trap();
  if (!found.empty() && first != found.front()) __builtin_trap();
}

void CheckWalk(const std::string& path, const std::vector<Line>& lines) {
  SortedLineFile file;
  if (!file.Open(path)) __builtin_trap();
  std::vector<Line> walked;
  std::vector<std::string> texts;
  const SortedLineFile::Status status = file.ForEachLine([&](std::string_view line, std::uint64_t offset) {
    texts.emplace_back(line);
    walked.push_back({{}, offset});
    return true;
  });
  if (AnyLineTooLong(lines)) {
    if (status != SortedLineFile::Status::Damaged) __builtin_trap();
    return;
  }
  if (status != SortedLineFile::Status::Found || walked.size() != lines.size()) __builtin_trap();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (texts[i] != lines[i].text || walked[i].offset != lines[i].offset) __builtin_trap();
  }
}

// Every line parsed as a record: a line taken must hold what was taken from it.
void CheckRecords(const std::vector<Line>& index, const std::vector<Line>& data, PartOfSpeech part) {
  IndexRecord record;
  for (const Line& line : index) {
    if (!ParseIndexLine(line.text, part, record)) continue;
    std::vector<std::uint64_t> offsets = record.synsetOffsets;
    std::sort(offsets.begin(), offsets.end());
    if (offsets.empty() || std::adjacent_find(offsets.begin(), offsets.end()) != offsets.end()) __builtin_trap();
  }
  SynsetRecord synset;
  for (const Line& line : data) {
    if (!ParseSynsetLine(line.text, line.offset, part, synset)) continue;
    if (synset.words.empty()) __builtin_trap();
    for (const std::string& word : synset.words) {
      if (word.empty() || CountCharacters(word) > kMaxLookupCharacters) __builtin_trap();
    }
  }
}

}  // namespace
}  // namespace lom::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lom;
  using namespace lom::fuzz;
  static const std::string folder = [] {
    const std::string path = ScratchPath("wordnet");
    std::filesystem::create_directory(path);
    for (const char* name : kEmptyFiles) WriteScratchFile(path + "/" + name, "");
    return path;
  }();

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> sections = Split(input, '\f');
  const std::string_view word = sections[0].substr(0, sections[0].find('\n'));
  std::string files[std::size(kSections)];
  for (std::size_t i = 0; i < std::size(kSections); ++i) {
    const std::string_view section = i + 1 < sections.size() ? sections[i + 1] : std::string_view();
    files[i] = kSections[i][0] == 'd' ? WithOffsets(section) : std::string(section);
    WriteScratchFile(folder + "/" + kSections[i], files[i]);
  }

  const WordNetDatabase database(folder);
  CheckLookup(database, word, size);
  CheckMeaning(database, word, size);
  const std::vector<Line> index = Lines(files[0]);
  for (std::size_t i = 0; i < index.size() && i < 8; ++i) CheckLookup(database, KeyOf(index[i].text), size);
  const std::vector<Line> exceptions = Lines(files[2]);
  for (std::size_t i = 0; i < exceptions.size() && i < 4; ++i) CheckLookup(database, KeyOf(exceptions[i].text), size);

  CheckRecords(index, Lines(files[1]), PartOfSpeech::Noun);
  CheckRecords(Lines(files[3]), Lines(files[4]), PartOfSpeech::Verb);
  CheckWalk(folder + "/data.noun", Lines(files[1]));

  // The noun index as given, and sorted as the search needs it.
  const std::string indexPath = folder + "/index.noun";
  const std::string key(KeyOf(word));
  CheckSearch(indexPath, index, key, false);
  std::vector<std::string> sortedLines;
  for (const Line& line : index) sortedLines.emplace_back(line.text);
  std::stable_sort(sortedLines.begin(), sortedLines.end(),
                   [](const std::string& a, const std::string& b) { return KeyOf(a) < KeyOf(b); });
  std::string sorted;
  for (const std::string& line : sortedLines) sorted += line + "\n";
  const std::string sortedPath = ScratchPath("sorted-index");
  WriteScratchFile(sortedPath, sorted);
  const std::vector<Line> sortedIndex = Lines(sorted);
  CheckSearch(sortedPath, sortedIndex, key, true);
  for (std::size_t i = 0; i < sortedIndex.size() && i < 8; ++i) {
    CheckSearch(sortedPath, sortedIndex, KeyOf(sortedIndex[i].text), true);
  }

  std::vector<Phrase> phrases;
  std::string error;
  if (ReadWordNetPhrases(folder, phrases, error)) {
    for (const Phrase& phrase : phrases) {
      if (phrase.text.find('_') != std::string::npos || phrase.text.find(' ') == std::string::npos) __builtin_trap();
    }
  } else if (error.empty()) {
    __builtin_trap();
  }
  return 0;
}
