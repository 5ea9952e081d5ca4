// Test dictionaries (see TestDictionaries.h).
#include "tests/support/TestDictionaries.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "dictionary/Dictionary.h"
#include "dictionary/Windows1252.h"
#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"
#include "tools/mkdict/DictionaryBuilder.h"
#include "tools/mkdict/ReplaceFile.h"

namespace lom::test {

std::string MakeTempPath(const std::string& stem) {
  static int serial = 0;
  return ::testing::TempDir() + "lom-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + "-" + stem;
}

std::string WriteTestDictionary(const std::vector<std::string>& wordsUtf8, const std::string& descriptionUtf8) {
  DictionaryBuilder builder;
  for (const std::string& word : wordsUtf8) builder.AddUtf8Word(word);
  std::string description;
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
  matcher->Compile("*", dictionary.alphabet);
  if (!matcher->IsCompiled()) {
    words.error = "the pattern * does not compile";
    return words;
  }
  WordReader reader(dictionary);
  for (int length = 1; length < dictionary.slotCount; ++length) {
    matcher->SetLength(length);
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
