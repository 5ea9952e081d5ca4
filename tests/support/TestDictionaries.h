// Helpers for tests that need dictionaries of their own: build one from a few
// words with the real builder, write hand-made contents, and read every word
// of a dictionary back through the real reader.
//
// Each file gets a path of its own, so that no test reads another's.
#ifndef LOM_TESTS_SUPPORT_TESTDICTIONARIES_H
#define LOM_TESTS_SUPPORT_TESTDICTIONARIES_H

#include <memory>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/QdxFormat.h"
#include "tools/mkdict/QdxWriter.h"

namespace lom::test {

// A path in the test's temporary directory that no earlier call returned.
std::string MakeTempPath(const std::string& stem);

// Builds a dictionary of the UTF-8 words with DictionaryBuilder and returns its
// path; on failure records a test failure and returns "".
std::string WriteTestDictionary(const std::vector<std::string>& wordsUtf8,
                                const std::string& descriptionUtf8 = "test dictionary");

// Writes the encoding of hand-made contents and returns its path ("" and a
// test failure when it cannot be written).
std::string WriteTestContents(const QdxContents& contents);

// Loads the file; on failure records a test failure, with the reason, and
// returns null.
std::shared_ptr<const Dictionary> LoadTestDictionary(const std::string& path);

// The words of a dictionary as the reader decodes them.
struct DictionaryWords {
  std::vector<std::string> byLength[qdx::kMaxSlots];  // display texts, Windows-1252, in block order
  std::string error;                                  // empty when every block read to its end
};

// Reads every length of the dictionary with WordReader and a matcher that
// accepts every word.
DictionaryWords ReadDictionaryWords(const Dictionary& dictionary);
// Loads the file and reads it so; `error` says when it cannot be loaded.
DictionaryWords ReadDictionaryWords(const std::string& path);

}  // namespace lom::test

#endif
