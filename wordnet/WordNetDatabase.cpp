// The lookup of WordNetDatabase (see WordNetDatabase.h): open the files,
// then for each part of speech find the word's candidate forms in the index
// and read the synsets of each form found. Every file is opened afresh for
// each lookup and closed after it.
//
// What a lookup reads is bounded by the word and the files, never by their
// product: an exception list gives a word at most kMaxBaseForms base forms,
// only the first index line of a form is read, and an index line names each
// synset once, so a crafted database costs a lookup no more than reading it.
#include "wordnet/WordNetDatabase.h"

#include <array>
#include <filesystem>
#include <iterator>
#include <memory>
#include <optional>

#include "wordnet/SortedLineFile.h"
#include "wordnet/WordNetMorphology.h"
#include "wordnet/WordNetRecords.h"

namespace lom {
namespace {

constexpr PartOfSpeech kPartsOfSpeech[] = {PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective,
                                           PartOfSpeech::Adverb};
static_assert(std::size(kPartsOfSpeech) == kPartOfSpeechCount);

// How the files name each part of speech, in the order of kPartsOfSpeech.
struct PartCodes {
  const char* suffix;  // of the file names
  char letter;         // in index lines and synsets
};
constexpr PartCodes kPartCodes[] = {{"noun", 'n'}, {"verb", 'v'}, {"adj", 'a'}, {"adv", 'r'}};
static_assert(std::size(kPartCodes) == kPartOfSpeechCount);

// The most base forms an exception list may give one word, over all its
// lines: WordNet's give two at most ("better good well"). Each costs a
// search of the index.
constexpr std::size_t kMaxBaseForms = 64;

bool IsAsciiUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (IsAsciiUpper(c)) c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// The open files of one part of speech. The exception list is optional: a
// database without it still finds every base form and the regular
// inflections.
struct PartFiles {
  std::string indexName;
  std::string dataName;
  std::string exceptionsName;
  SortedLineFile index;
  SortedLineFile data;
  std::optional<SortedLineFile> exceptions;
};

class OpenDatabase {
 public:
  explicit OpenDatabase(const std::string& folder) : folder_(folder) {}

  // Opens every part's files; false, with the result filled in, when one
  // cannot be opened.
  bool Open(LookupResult& result) {
    if (!std::filesystem::is_directory(folder_)) {
      return Fail(result, LookupStatus::DatabaseMissing, "the folder does not exist");
    }
    for (int i = 0; i < kPartOfSpeechCount; ++i) {
      PartFiles& files = parts_[i];
      const std::string suffix = FileSuffix(kPartsOfSpeech[i]);
      files.indexName = "index." + suffix;
      files.dataName = "data." + suffix;
      files.exceptionsName = suffix + ".exc";
      if (!files.index.Open(PathOf(files.indexName))) return Missing(result, files.indexName);
      if (!files.data.Open(PathOf(files.dataName))) return Missing(result, files.dataName);
      files.exceptions.emplace();
      if (!files.exceptions->Open(PathOf(files.exceptionsName))) files.exceptions.reset();
    }
    return true;
  }

  // Adds the entries of `key` (in index form) in every part of speech;
  // false, with the result filled in, when a file is damaged.
  bool Find(const std::string& key, LookupResult& result) {
    for (int i = 0; i < kPartOfSpeechCount; ++i) {
      PartFiles& files = parts_[i];
      const auto exceptions = [&](std::string_view word, std::vector<std::string>& bases) {
        return ExceptionBases(files, word, bases);
      };
      std::vector<std::string> forms;
      if (!CandidateForms(key, kPartsOfSpeech[i], exceptions, forms)) {
        return Fail(result, LookupStatus::DatabaseDamaged, std::move(exceptionProblem_));
      }
      for (const std::string& form : forms) {
        if (!FindForm(files, kPartsOfSpeech[i], form, result)) return false;
      }
    }
    return true;
  }

 private:
  std::string PathOf(const std::string& name) const { return (std::filesystem::path(folder_) / name).string(); }

  static bool Fail(LookupResult& result, LookupStatus status, std::string problem) {
    result.status = status;
    result.entries.clear();
    result.problem = std::move(problem);
    return false;
  }

  static bool Missing(LookupResult& result, const std::string& name) {
    return Fail(result, LookupStatus::DatabaseMissing, name + " is missing or cannot be read");
  }

  // An exception line is the inflected form, then its base forms. False,
  // with exceptionProblem_ set, when the list cannot be read or gives too
  // many.
  bool ExceptionBases(PartFiles& files, std::string_view word, std::vector<std::string>& bases) {
    if (!files.exceptions) return true;
    const std::size_t before = bases.size();
    bool tooMany = false;
    const auto takeLine = [&](std::string_view rest) {
      rest.remove_prefix(word.size());
      while (!rest.empty()) {
        const std::size_t start = rest.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        rest.remove_prefix(start);
        if (bases.size() - before == kMaxBaseForms) {
          tooMany = true;
          return false;
        }
        const std::size_t end = std::min(rest.find(' '), rest.size());
        bases.emplace_back(rest.substr(0, end));
        rest.remove_prefix(end);
      }
      return true;
    };
    if (files.exceptions->FindEach(word, takeLine) == SortedLineFile::Status::Damaged) {
      exceptionProblem_ = files.exceptionsName + " cannot be read";
      return false;
    }
    if (tooMany) {
      exceptionProblem_ = files.exceptionsName + " gives \"" + std::string(word) + "\" more than " +
                          std::to_string(kMaxBaseForms) + " base forms";
      return false;
    }
    return true;
  }

  bool FindForm(PartFiles& files, PartOfSpeech partOfSpeech, const std::string& form, LookupResult& result) {
    std::string line;
    switch (files.index.FindFirst(form, line)) {
      case SortedLineFile::Status::NotFound: return true;
      case SortedLineFile::Status::Damaged:
        return Fail(result, LookupStatus::DatabaseDamaged,
                    files.indexName + " cannot be searched: a line is too long or cannot be read");
      case SortedLineFile::Status::Found: break;
    }
    IndexRecord record;
    if (!ParseIndexLine(line, partOfSpeech, record)) {
      return Fail(result, LookupStatus::DatabaseDamaged,
                  files.indexName + " has a malformed line for \"" + form + "\"");
    }
    Entry entry;
    entry.partOfSpeech = partOfSpeech;
    SynsetRecord synset;
    for (const std::uint64_t offset : record.synsetOffsets) {
      const std::string where = files.dataName + " at byte " + std::to_string(offset);
      if (files.data.ReadLineAt(offset, line) != SortedLineFile::Status::Found) {
        return Fail(result, LookupStatus::DatabaseDamaged, "no synset in " + where);
      }
      if (!ParseSynsetLine(line, offset, partOfSpeech, synset)) {
        return Fail(result, LookupStatus::DatabaseDamaged, "a malformed synset in " + where);
      }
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

  const std::string& folder_;
  std::array<PartFiles, kPartOfSpeechCount> parts_;
  std::string exceptionProblem_;  // why an exception list failed the lookup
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
  OpenDatabase database(folder_);
  database.Open(result);
  return result;
}

LookupResult WordNetDatabase::Lookup(std::string_view word) const {
  LookupResult result;
  if (CountCharacters(word) > kMaxLookupCharacters) {
    result.status = LookupStatus::TooLong;
    return result;
  }
  OpenDatabase database(folder_);
  if (!database.Open(result)) return result;
  const std::string key = IndexForm(word);
  if (key.empty() || !database.Find(key, result)) return result;
  result.status = result.entries.empty() ? LookupStatus::NoEntry : LookupStatus::Found;
  return result;
}

}  // namespace lom
