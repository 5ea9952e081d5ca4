// Test dictionaries (see TestDictionaries.h).
#include "tests/support/TestDictionaries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "dictionary/Dictionary.h"
#include "dictionary/Windows1252.h"
#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"
#include "tools/mkdict/DictionaryBuilder.h"
#include "tools/mkdict/ReplaceFile.h"

namespace lom::test {

namespace {

// One folder per test process, made by mkdtemp: a name built from the
// process id alone can meet the leftovers of an earlier run whose process
// had the same id. Removed when the process ends.
class ProcessFolder {
 public:
  // If mkdtemp fails, path_ stays empty and MakeTempPath falls back to names built from the
  // process id.
  ProcessFolder() {
    std::string pattern = ::testing::TempDir() + "lom-test-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern + "/";
  }
  ~ProcessFolder() {
    if (path_.empty()) return;
    std::error_code ignored;
    // Tests take permissions away to show refusals; give them back so that
    // everything can go.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      // Symlinks are skipped so that permissions are never changed on a target outside the folder.
      if (it->is_directory(ignored) && !it->is_symlink(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
    }
    // Errors are ignored because this runs while the process is ending, when nothing is left to
    // report them to.
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::string MakeTempPath(const std::string& stem) {
  // The folder is made on the first call and removed, with everything in it, when the process
  // ends.
  static ProcessFolder folder;
  // The serial number makes each call's name unique within the process, so two calls with the stem
  // "built.qdx" get "1-built.qdx" and "2-built.qdx".
  static int serial = 0;
  const std::string base =
      folder.path().empty() ? ::testing::TempDir() + "lom-" + std::to_string(::getpid()) + "-" : folder.path();
  return base + std::to_string(++serial) + "-" + stem;
}

std::string WriteTestDictionary(const std::vector<std::string>& wordsUtf8, const std::string& descriptionUtf8) {
  DictionaryBuilder builder;
  for (const std::string& word : wordsUtf8) builder.AddUtf8Word(word);
  std::string description;
  // A description that cannot be written as Windows-1252 fails the test before any file is
  // written.
  if (!Utf8ToWindows1252(descriptionUtf8, description)) {
    ADD_FAILURE() << "the description is not Windows-1252 text";
    return "";
  }
  const std::string path = MakeTempPath("built.qdx");
  const WriteResult result = builder.Write(path, description);
  if (!result.written) {
    ADD_FAILURE() << "cannot build a test dictionary: " << result.error;
    return "";
  }
  return path;
}

std::string WriteTestContents(const QdxContents& contents) {
  const std::string path = MakeTempPath("made.qdx");
  std::string error;
  // On failure, ReplaceFile fills in error, which becomes the test failure's message.
  if (!ReplaceFile(path, EncodeQdx(contents), error)) {
    ADD_FAILURE() << error;
    return "";
  }
  return path;
}

std::shared_ptr<const Dictionary> LoadTestDictionary(const std::string& path) {
  const DictionaryLoad load = LoadDictionary(path);
  if (!load.Loaded()) ADD_FAILURE() << "cannot load " << path << ": " << load.Describe();
  return load.dictionary;
}

DictionaryWords ReadDictionaryWords(const std::string& path) {
  // Here a load failure goes into words.error and does not fail the test, so a caller can expect
  // it.
  const DictionaryLoad load = LoadDictionary(path);
  if (!load.Loaded()) {
    DictionaryWords words;
    words.error = "cannot load " + path + ": " + load.Describe();
    return words;
  }
  return ReadDictionaryWords(*load.dictionary);
}

DictionaryWords ReadDictionaryWords(const Dictionary& dictionary) {
  DictionaryWords words;
  auto matcher = std::make_unique<MatchEngine>();
  // The pattern * is compiled against the dictionary's own alphabet so that it matches every word
  // of whatever length SetLength sets.
  matcher->Compile("*", dictionary.alphabet);
  if (!matcher->IsCompiled()) {
    words.error = "the pattern * does not compile";
    return words;
  }
  WordReader reader(dictionary);
  // Slot 0 is never read; lengths run from 1 up to slotCount - 1.
  for (int length = 1; length < dictionary.slotCount; ++length) {
    matcher->SetLength(length);
    // A length whose block cannot be found is skipped as empty and is not an error.
    if (!reader.SeekLength(length)) continue;  // an empty slot
    for (;;) {
      const WordReader::Result result =
          reader.NextMatch([&matcher](const LetterCode* codeWord) { return matcher->MatchWord(codeWord); });
      if (result == WordReader::Result::Matched) {
        words.byLength[length].emplace_back(reader.MatchText());
      } else if (result == WordReader::Result::EndOfBlock) {
        break;
      } else if (result == WordReader::Result::ReadFailed) {
        words.error = "the block of length " + std::to_string(length) + " fails after " +
                      std::to_string(reader.WordsRead()) + " words";
        return words;
      }
    }
  }
  return words;
}

}  // namespace lom::test
