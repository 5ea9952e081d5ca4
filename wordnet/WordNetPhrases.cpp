// Reads the phrases of every data file and their tag counts (see
// WordNetPhrases.h).
#include "wordnet/WordNetPhrases.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "wordnet/SortedLineFile.h"
#include "wordnet/WordNetDatabase.h"
#include "wordnet/WordNetRecords.h"

namespace lom {
namespace {

constexpr PartOfSpeech kParts[] = {PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective,
                                   PartOfSpeech::Adverb};

// Lemma (lower case, underscores) to its tags. Each line of cntlist.rev is
// "sense_key sense_number tag_count", the key starting "lemma%". A line
// that does not read so is passed over: the counts only order the phrases,
// and so does a file that cannot be read whole.
std::unordered_map<std::string, long> ReadTagCounts(const std::string& folder) {
  std::unordered_map<std::string, long> counts;
  SortedLineFile file;
  if (!file.Open(folder + "/cntlist.rev")) return counts;
  file.ForEachLine([&](std::string_view line, std::uint64_t) {
    const std::size_t percent = line.find('%');
    const std::size_t lastBlank = line.find_last_of(' ');
    if (percent == std::string_view::npos || lastBlank == std::string_view::npos || lastBlank < percent) return true;
    const std::string_view lemma = line.substr(0, percent);
    if (lemma.find('_') == std::string_view::npos) return true;
    long count = 0;
    const char* first = line.data() + lastBlank + 1;
    const char* last = line.data() + line.size();
    if (!line.empty() && line.back() == '\r') --last;
    const auto [stop, problem] = std::from_chars(first, last, count);
    if (problem == std::errc() && stop == last && count > 0) counts[std::string(lemma)] += count;
    return true;
  });
  return counts;
}

bool ReadDataFile(const std::string& path, PartOfSpeech part, std::unordered_set<std::string>& seen,
                  std::vector<Phrase>& phrases, std::vector<std::string>& lemmas, std::string& error) {
  SortedLineFile file;
  if (!file.Open(path)) {
    error = "cannot open " + path + ": " + file.OpenProblem();
    return false;
  }
  SynsetRecord synset;
  long number = 0;
  bool malformed = false;
  const SortedLineFile::Status status = file.ForEachLine([&](std::string_view line, std::uint64_t offset) {
    ++number;
    // The licence at the top of each file is indented.
    if (line.empty() || line[0] == ' ') return true;
    if (!ParseSynsetLine(line, offset, part, synset)) {
      error = path + ": line " + std::to_string(number) + " is not a synset";
      malformed = true;
      return false;
    }
    for (const std::string& word : synset.words) {
      if (word.find('_') == std::string::npos || !seen.insert(word).second) continue;
      phrases.push_back({Spaced(word), 0});
      lemmas.push_back(IndexForm(Spaced(word)));
    }
    return true;
  });
  if (status == SortedLineFile::Status::Damaged) {
    error = "cannot read " + path + ": a line is too long or cannot be read";
    return false;
  }
  return !malformed;
}

}  // namespace

bool ReadWordNetPhrases(const std::string& folder, std::vector<Phrase>& phrases, std::string& error) {
  std::unordered_set<std::string> seen;
  std::vector<Phrase> found;
  std::vector<std::string> lemmas;  // each phrase's lemma as the counts name it
  for (PartOfSpeech part : kParts) {
    if (!ReadDataFile(folder + "/data." + FileSuffix(part), part, seen, found, lemmas, error)) return false;
  }
  const std::unordered_map<std::string, long> counts = ReadTagCounts(folder);
  for (std::size_t i = 0; i < found.size(); ++i) {
    const auto count = counts.find(lemmas[i]);
    if (count != counts.end()) found[i].count = count->second;
    phrases.push_back(std::move(found[i]));
  }
  return true;
}

}  // namespace lom
