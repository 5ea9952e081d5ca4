// Parsing of the WordNet index and data lines (see WordNetRecords.h). The
// fields are separated by single blanks; the gloss, the free text after the
// data line's "|", is the one part that may hold anything.
#include "wordnet/WordNetRecords.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

namespace lom {
namespace {

constexpr std::size_t kOffsetDigits = 8;
// Adjectives in data.adj may carry one of these after the word.
constexpr std::string_view kAdjectiveMarkers[] = {"(a)", "(p)", "(ip)"};

// Splits at runs of blanks; no field is empty.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start < text.size()) {
    if (text[start] == ' ') {
      ++start;
      continue;
    }
    const std::size_t end = text.find(' ', start);
    const std::size_t stop = end == std::string_view::npos ? text.size() : end;
    fields.push_back(text.substr(start, stop - start));
    start = stop;
  }
  return fields;
}

// A whole field as a number in `base`; false for anything else, including
// an empty field, a sign and a value that does not fit.
template <typename Number>
bool ParseNumber(std::string_view field, int base, Number& value) {
  if (field.empty()) return false;
  const char* end = field.data() + field.size();
  const auto [stop, error] = std::from_chars(field.data(), end, value, base);
  return error == std::errc() && stop == end;
}

bool ParseOffset(std::string_view field, std::uint64_t& offset) {
  return field.size() == kOffsetDigits && ParseNumber(field, 10, offset);
}

// Adjective satellites ('s') live in data.adj beside the head adjectives.
bool IsSynsetTypeOf(std::string_view type, PartOfSpeech partOfSpeech) {
  if (type.size() != 1) return false;
  if (partOfSpeech == PartOfSpeech::Adjective && type[0] == 's') return true;
  return type[0] == IndexLetter(partOfSpeech);
}

// A pointer's part of speech: n, v, a, r, or s for an adjective satellite.
bool ParsePartLetter(std::string_view letter, PartOfSpeech& partOfSpeech) {
  if (letter.size() != 1) return false;
  for (const PartOfSpeech part :
       {PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective, PartOfSpeech::Adverb}) {
    if (IsSynsetTypeOf(letter, part)) {
      partOfSpeech = part;
      return true;
    }
  }
  return false;
}

std::string_view WithoutMarker(std::string_view word) {
  for (std::string_view marker : kAdjectiveMarkers) {
    if (word.size() > marker.size() && word.substr(word.size() - marker.size()) == marker) {
      return word.substr(0, word.size() - marker.size());
    }
  }
  return word;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The gloss's parts: split at semicolons that are not inside quotation marks.
std::vector<std::string_view> GlossParts(std::string_view gloss) {
  std::vector<std::string_view> parts;
  bool quoted = false;
  std::size_t start = 0;
  for (std::size_t i = 0; i < gloss.size(); ++i) {
    if (gloss[i] == '"') quoted = !quoted;
    if (gloss[i] == ';' && !quoted) {
      parts.push_back(gloss.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(gloss.substr(start));
  return parts;
}

// `part` opens with a quotation mark. "text" and "text" - Source are split
// into their text and source; anything else ("a" or "b") is kept whole but
// for its outer quotation marks.
Example ParseExample(std::string_view part) {
  const std::string_view inner = part.substr(1);
  const std::size_t close = inner.find('"');
  if (close != std::string_view::npos) {
    const std::string_view after = Trimmed(inner.substr(close + 1));
    if (after.empty()) return {std::string(inner.substr(0, close)), {}};
    if (after.front() == '-') {
      return {std::string(inner.substr(0, close)), std::string(Trimmed(after.substr(1)))};
    }
  }
  std::string_view text = inner;
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  return {std::string(text), {}};
}

}  // namespace

bool ParseIndexLine(std::string_view line, PartOfSpeech partOfSpeech, IndexRecord& record) {
  record.synsetOffsets.clear();
  const std::vector<std::string_view> fields = Fields(line);
  // lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt synset_offset...
  std::size_t senseCount = 0;
  std::size_t pointerCount = 0;
  if (fields.size() < 4 || fields[1].size() != 1 || fields[1][0] != IndexLetter(partOfSpeech) ||
      !ParseNumber(fields[2], 10, senseCount) || !ParseNumber(fields[3], 10, pointerCount)) {
    return false;
  }
  // The counts are checked against the number of fields before anything is
  // sized by them.
  if (pointerCount > fields.size()) return false;
  const std::size_t firstOffset = 4 + pointerCount + 2;
  if (senseCount == 0 || fields.size() < firstOffset || fields.size() - firstOffset != senseCount) return false;
  std::size_t repeatedSenseCount = 0;
  if (!ParseNumber(fields[4 + pointerCount], 10, repeatedSenseCount) || repeatedSenseCount != senseCount) return false;
  record.synsetOffsets.resize(senseCount);
  for (std::size_t i = 0; i < senseCount; ++i) {
    if (!ParseOffset(fields[firstOffset + i], record.synsetOffsets[i])) return false;
  }
  // Each sense is another synset. A line that named one synset thousands of
  // times would have the reader read and show its line as often.
  std::vector<std::uint64_t> sorted = record.synsetOffsets;
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}

bool ParseSynsetLine(std::string_view line, std::uint64_t offset, PartOfSpeech partOfSpeech, SynsetRecord& record) {
  record.words.clear();
  record.pointers.clear();
  record.gloss.clear();
  const std::size_t bar = line.find(" | ");
  const std::vector<std::string_view> fields = Fields(line.substr(0, bar));
  // synset_offset lex_filenum ss_type w_cnt word lex_id [word lex_id...] p_cnt ...
  std::uint64_t ownOffset = 0;
  unsigned wordCount = 0;
  if (fields.size() < 4 || !ParseOffset(fields[0], ownOffset) || ownOffset != offset ||
      !IsSynsetTypeOf(fields[2], partOfSpeech) || fields[3].size() != 2 || !ParseNumber(fields[3], 16, wordCount) ||
      wordCount == 0 || fields.size() < 4 + 2 * std::size_t{wordCount} + 1) {
    return false;
  }
  for (unsigned i = 0; i < wordCount; ++i) {
    // A synset's words are lemmas, which a lookup finds: none is longer than
    // a lookup takes. Laid out as a link, one word of 64 KB would hold the
    // window for a second.
    const std::string_view word = WithoutMarker(fields[4 + 2 * i]);
    if (CountCharacters(word) > kMaxLookupCharacters) return false;
    record.words.emplace_back(word);
  }
  // p_cnt [pointer_symbol synset_offset pos source/target...]
  const std::size_t pointersAt = 4 + 2 * std::size_t{wordCount};
  unsigned pointerCount = 0;
  if (!ParseNumber(fields[pointersAt], 10, pointerCount) ||
      fields.size() < pointersAt + 1 + 4 * std::size_t{pointerCount}) {
    return false;
  }
  for (unsigned i = 0; i < pointerCount; ++i) {
    const std::size_t at = pointersAt + 1 + 4 * std::size_t{i};
    SynsetPointer pointer;
    pointer.symbol = std::string(fields[at]);
    unsigned words = 0;
    if (!ParseOffset(fields[at + 1], pointer.offset) || !ParsePartLetter(fields[at + 2], pointer.partOfSpeech) ||
        fields[at + 3].size() != 4 || !ParseNumber(fields[at + 3], 16, words)) {
      return false;
    }
    pointer.sourceWord = words >> 8;
    pointer.targetWord = words & 0xFF;
    record.pointers.push_back(std::move(pointer));
  }
  // A synset without a gloss is allowed by the format, if rare.
  if (bar != std::string_view::npos) record.gloss = std::string(Trimmed(line.substr(bar + 3)));
  return true;
}

void SplitGloss(std::string_view gloss, Sense& sense) {
  sense.definition.clear();
  sense.examples.clear();
  for (std::string_view part : GlossParts(gloss)) {
    part = Trimmed(part);
    if (part.empty()) continue;
    if (part.front() == '"') {
      sense.examples.push_back(ParseExample(part));
      continue;
    }
    if (!sense.definition.empty()) sense.definition += "; ";
    sense.definition += part;
  }
}

std::string Spaced(std::string_view word) {
  std::string spaced(word);
  for (char& c : spaced) {
    if (c == '_') c = ' ';
  }
  return spaced;
}

}  // namespace lom
