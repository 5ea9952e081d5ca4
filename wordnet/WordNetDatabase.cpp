// The lookup of WordNetDatabase (see WordNetDatabase.h): open the files,
// then for each part of speech find the word's candidate forms in the index
// and read the synsets of each form found (WordNetFiles). Every file is
// opened afresh for each lookup and closed after it.
#include "wordnet/WordNetDatabase.h"

#include <iterator>

#include "wordnet/WordNetFiles.h"
#include "wordnet/WordNetRecords.h"

namespace lom {
namespace {

// How the files name each part of speech, in the order of kPartsOfSpeech.
struct PartCodes {
  const char* suffix;  // of the file names
  char letter;         // in index lines and synsets
};
constexpr PartCodes kPartCodes[] = {{"noun", 'n'}, {"verb", 'v'}, {"adj", 'a'}, {"adv", 'r'}};
static_assert(std::size(kPartCodes) == kPartOfSpeechCount);

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (IsAsciiUpper(c)) c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Reads the entries of a word through the database's files.
class EntryReader {
 public:
  explicit EntryReader(const std::string& folder) : files_(folder) {}

  bool Open(LookupResult& result) { return files_.Open(result); }

  // Adds the entries of `key` (in index form) in every part of speech;
  // false, with the result filled in, when a file is damaged.
  bool Find(const std::string& key, LookupResult& result) {
    for (const PartOfSpeech partOfSpeech : kPartsOfSpeech) {
      const auto take = [&](const std::string& form, const IndexRecord& record) {
        return AddEntry(partOfSpeech, form, record, result);
      };
      if (!files_.FindForms(partOfSpeech, key, take, result)) return false;
    }
    return true;
  }

 private:
  bool AddEntry(PartOfSpeech partOfSpeech, const std::string& form, const IndexRecord& record, LookupResult& result) {
    Entry entry;
    entry.partOfSpeech = partOfSpeech;
    SynsetRecord synset;
    for (const std::uint64_t offset : record.synsetOffsets) {
      if (!files_.ReadSynset(partOfSpeech, offset, synset, result)) return false;
      entry.senses.push_back(MakeSense(synset, form, entry.lemma));
    }
    if (entry.lemma.empty()) entry.lemma = Spaced(form);
    result.entries.push_back(std::move(entry));
    return true;
  }

  // The sense of a synset for `form`: the synset's other words are its
  // synonyms. The first synset that holds the form names the entry, in the
  // case it writes it ("Paris", "CAT scan").
  static Sense MakeSense(const SynsetRecord& synset, const std::string& form, std::string& lemma) {
    Sense sense;
    SplitGloss(synset.gloss, sense);
    for (const std::string& word : synset.words) {
      if (LowerCase(word) != form) {
        sense.synonyms.push_back(Spaced(word));
      } else if (lemma.empty()) {
        lemma = Spaced(word);
      }
    }
    return sense;
  }

  WordNetFiles files_;
};

}  // namespace

const char* FileSuffix(PartOfSpeech partOfSpeech) { return kPartCodes[static_cast<int>(partOfSpeech)].suffix; }

char IndexLetter(PartOfSpeech partOfSpeech) { return kPartCodes[static_cast<int>(partOfSpeech)].letter; }

std::string IndexForm(std::string_view word) {
  std::string form;
  bool blank = false;
  for (const char c : word) {
    if (IsBlank(c)) {
      blank = true;
      continue;
    }
    if (blank && !form.empty()) form += '_';
    blank = false;
    form += IsAsciiUpper(c) ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return form;
}

std::size_t CountCharacters(std::string_view word) {
  std::size_t first = 0;
  std::size_t end = word.size();
  while (first < end && IsBlank(word[first])) ++first;
  while (end > first && IsBlank(word[end - 1])) --end;
  std::size_t characters = 0;
  for (std::size_t i = first; i < end; ++i) {
    // Every byte but the continuation bytes of a sequence starts a character.
    if ((static_cast<unsigned char>(word[i]) & 0xC0) != 0x80) ++characters;
  }
  return characters;
}

LookupResult WordNetDatabase::Check() const {
  LookupResult result;
  EntryReader database(folder_);
  database.Open(result);
  return result;
}

LookupResult WordNetDatabase::Lookup(std::string_view word) const {
  LookupResult result;
  if (CountCharacters(word) > kMaxLookupCharacters) {
    result.status = LookupStatus::TooLong;
    return result;
  }
  EntryReader database(folder_);
  if (!database.Open(result)) return result;
  const std::string key = IndexForm(word);
  if (key.empty() || !database.Find(key, result)) return result;
  result.status = result.entries.empty() ? LookupStatus::NoEntry : LookupStatus::Found;
  return result;
}

}  // namespace lom
