// Reads the phrases of every data file and their tag counts (see
// WordNetPhrases.h).
#include "wordnet/WordNetPhrases.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "wordnet/WordNetDatabase.h"
#include "wordnet/WordNetRecords.h"

namespace lom {
namespace {

constexpr PartOfSpeech kParts[] = {PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective,
                                   PartOfSpeech::Adverb};

// Lemma (lower case, underscores) to its tags. Each line of cntlist.rev is
// "sense_key sense_number tag_count", the key starting "lemma%". A line
// that does not read so is passed over: the counts only order the phrases.
std::unordered_map<std::string, long> ReadTagCounts(const std::string& folder) {
  std::unordered_map<std::string, long> counts;
  std::ifstream in(folder + "/cntlist.rev", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t percent = line.find('%');
    const std::size_t lastBlank = line.find_last_of(' ');
    if (percent == std::string::npos || lastBlank == std::string::npos || lastBlank < percent) continue;
    std::string_view lemma(line.data(), percent);
    if (lemma.find('_') == std::string_view::npos) continue;
    long count = 0;
    const char* first = line.data() + lastBlank + 1;
    const char* last = line.data() + line.size();
    if (!line.empty() && line.back() == '\r') --last;
    const auto [stop, problem] = std::from_chars(first, last, count);
    if (problem == std::errc() && stop == last && count > 0) counts[std::string(lemma)] += count;
  }
  return counts;
}

bool ReadDataFile(const std::string& path, PartOfSpeech part, std::unordered_set<std::string>& seen,
                  std::vector<Phrase>& phrases, std::vector<std::string>& lemmas, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  std::string line;
  SynsetRecord synset;
  std::uint64_t offset = 0;
  for (long number = 1; std::getline(in, line); ++number) {
    const std::uint64_t lineOffset = offset;
    offset += line.size() + 1;
    // The licence at the top of each file is indented.
    if (line.empty() || line[0] == ' ') continue;
    if (!ParseSynsetLine(line, lineOffset, part, synset)) {
      error = path + ": line " + std::to_string(number) + " is not a synset";
      return false;
    }
    for (const std::string& word : synset.words) {
      if (word.find('_') == std::string::npos || !seen.insert(word).second) continue;
      phrases.push_back({Spaced(word), 0});
      lemmas.push_back(IndexForm(Spaced(word)));
    }
  }
  if (in.bad()) {
    error = "cannot read " + path;
    return false;
  }
  return true;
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
