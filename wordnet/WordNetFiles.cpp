// The open files of a WordNet database (see WordNetFiles.h).
//
// What a lookup reads is bounded by the word and the files, never by their
// product: an exception list gives a word at most kMaxBaseForms base forms,
// only the first index line of a form is read, and an index line names each
// synset once, so a crafted database costs a lookup no more than reading it.
#include "wordnet/WordNetFiles.h"

#include <filesystem>
#include <iterator>

#include "wordnet/WordNetMorphology.h"

namespace lom {
namespace {

static_assert(std::size(kPartsOfSpeech) == kPartOfSpeechCount);

// The most base forms an exception list may give one word, over all its
// lines: WordNet's give two at most ("better good well"). Each costs a
// search of the index.
constexpr std::size_t kMaxBaseForms = 64;

}  // namespace

bool WordNetFiles::Open(LookupResult& result) {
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

bool WordNetFiles::FindForms(PartOfSpeech partOfSpeech, const std::string& key, const FormTaker& take,
                             LookupResult& result) {
  PartFiles& files = parts_[static_cast<int>(partOfSpeech)];
  const auto exceptions = [&](std::string_view word, std::vector<std::string>& bases) {
    return ExceptionBases(files, word, bases);
  };
  std::vector<std::string> forms;
  if (!CandidateForms(key, partOfSpeech, exceptions, forms)) {
    return Fail(result, LookupStatus::DatabaseDamaged, std::move(exceptionProblem_));
  }
  std::string line;
  for (const std::string& form : forms) {
    switch (files.index.FindFirst(form, line)) {
      case SortedLineFile::Status::NotFound: continue;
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
    if (!take(form, record)) return false;
  }
  return true;
}

bool WordNetFiles::ReadSynset(PartOfSpeech partOfSpeech, std::uint64_t offset, SynsetRecord& synset,
                              LookupResult& result) {
  PartFiles& files = parts_[static_cast<int>(partOfSpeech)];
  std::string line;
  const std::string where = files.dataName + " at byte " + std::to_string(offset);
  if (files.data.ReadLineAt(offset, line) != SortedLineFile::Status::Found) {
    return Fail(result, LookupStatus::DatabaseDamaged, "no synset in " + where);
  }
  if (!ParseSynsetLine(line, offset, partOfSpeech, synset)) {
    return Fail(result, LookupStatus::DatabaseDamaged, "a malformed synset in " + where);
  }
  return true;
}

bool WordNetFiles::Fail(LookupResult& result, LookupStatus status, std::string problem) {
  result.status = status;
  result.entries.clear();
  result.problem = std::move(problem);
  return false;
}

std::string WordNetFiles::PathOf(const std::string& name) const {
  return (std::filesystem::path(folder_) / name).string();
}

bool WordNetFiles::Missing(LookupResult& result, const std::string& name) {
  return Fail(result, LookupStatus::DatabaseMissing, name + " is missing or cannot be read");
}

// An exception line is the inflected form, then its base forms. False, with
// exceptionProblem_ set, when the list cannot be read or gives too many.
bool WordNetFiles::ExceptionBases(PartFiles& files, std::string_view word, std::vector<std::string>& bases) {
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

}  // namespace lom
