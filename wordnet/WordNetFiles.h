// WordNetFiles: the open files of a WordNet database folder, for one reader
// at a time: each part of speech's index, data file and optional exception
// list. It finds a word's index records under each of its base forms and
// reads synsets by offset, filling a LookupResult with what is wrong when a
// file is missing or damaged. The definition lookup (WordNetDatabase) and
// the meaning search (RelatedWords) both read through it.
#ifndef LOM_WORDNET_WORDNETFILES_H
#define LOM_WORDNET_WORDNETFILES_H

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "wordnet/SortedLineFile.h"
#include "wordnet/WordNetDatabase.h"
#include "wordnet/WordNetRecords.h"

namespace lom {

inline constexpr PartOfSpeech kPartsOfSpeech[] = {PartOfSpeech::Noun, PartOfSpeech::Verb, PartOfSpeech::Adjective,
                                                  PartOfSpeech::Adverb};

class WordNetFiles {
 public:
  explicit WordNetFiles(std::string folder) : folder_(std::move(folder)) {}

  // Opens every part's files; false, with the result filled in, when one
  // cannot be opened.
  bool Open(LookupResult& result);

  // Calls `take` with each of `key`'s forms (in index form: the word itself,
  // then its base forms) that the part's index holds, and its index record.
  // False, with the result filled in, when a file is damaged, or when `take`
  // returns false (having filled it in).
  using FormTaker = std::function<bool(const std::string& form, const IndexRecord& record)>;
  bool FindForms(PartOfSpeech partOfSpeech, const std::string& key, const FormTaker& take, LookupResult& result);

  // The synset at `offset` of the part's data file; false, with the result
  // filled in, when there is none there or it is malformed.
  bool ReadSynset(PartOfSpeech partOfSpeech, std::uint64_t offset, SynsetRecord& synset, LookupResult& result);

  // The part's data file, for a reader that goes through it line by line.
  SortedLineFile& Data(PartOfSpeech partOfSpeech) { return parts_[static_cast<int>(partOfSpeech)].data; }

  static bool Fail(LookupResult& result, LookupStatus status, std::string problem);

 private:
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

  std::string PathOf(const std::string& name) const;
  static bool Missing(LookupResult& result, const std::string& name);
  bool ExceptionBases(PartFiles& files, std::string_view word, std::vector<std::string>& bases);

  std::string folder_;
  std::array<PartFiles, kPartOfSpeechCount> parts_;
  std::string exceptionProblem_;  // why an exception list failed the lookup
};

}  // namespace lom

#endif
