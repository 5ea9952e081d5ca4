// The committed damaged dictionaries of tests/data: each must have exactly the
// outcome its manifest line names, whether LoadDictionary refuses it or the
// reader stops inside it, and no file there may go unchecked.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/CurrentDictionary.h"
#include "dictionary/InputEngine.h"
#include "pattern/MatchEngine.h"

namespace lom::test {
namespace {

const std::string kDataDirectory = LOM_TEST_DATA;
const std::string kManifest = kDataDirectory + "/corrupt-dictionaries.txt";

struct Expectation {
  enum class Kind { Refused, NoBlock, ReadFailed, Malformed };
  std::string file;
  Kind kind = Kind::Malformed;
  LoadResult refusal = LoadResult::Loaded;
  int length = 0;
  std::vector<std::string> matchesBefore;
  std::string line;  // as written, for messages
};

// Failures name the manifest line rather than dumping the structure's bytes.
void PrintTo(const Expectation& e, std::ostream* out) { *out << '"' << e.line << '"'; }

bool ParseLoadResult(const std::string& name, LoadResult& result) {
  static const std::pair<const char*, LoadResult> kNames[] = {
      {"NoFileName", LoadResult::NoFileName},
      {"CannotOpen", LoadResult::CannotOpen},
      {"NotADictionary", LoadResult::NotADictionary},
      {"ShortHeader", LoadResult::ShortHeader},
      {"UnsupportedHeader", LoadResult::UnsupportedHeader},
      {"BadSymbolTable", LoadResult::BadSymbolTable},
  };
  for (const auto& [text, value] : kNames) {
    if (name == text) {
      result = value;
      return true;
    }
  }
  return false;
}

bool ParseLength(const std::string& text, int& length) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 2) return false;
  length = std::stoi(text);
  return true;
}

std::vector<std::string> SplitOn(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1) {
    pieces.push_back(text.substr(from, at - from));
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

// A line the parser does not understand stays in the list as Malformed, so
// that its own test fails and names it.
Expectation ParseLine(const std::string& line) {
  Expectation e;
  e.line = line;
  std::istringstream in(line);
  std::string outcome, rest;
  if (!(in >> e.file >> outcome) || (in >> rest)) return e;
  const std::size_t colon = outcome.find(':');
  if (colon == std::string::npos) return e;
  const std::string kind = outcome.substr(0, colon);
  const std::string argument = outcome.substr(colon + 1);
  if (kind == "refused") {
    if (ParseLoadResult(argument, e.refusal)) e.kind = Expectation::Kind::Refused;
  } else if (kind == "noblock") {
    if (ParseLength(argument, e.length)) e.kind = Expectation::Kind::NoBlock;
  } else if (kind == "readfailed") {
    const std::size_t second = argument.find(':');
    if (second != std::string::npos && ParseLength(argument.substr(0, second), e.length)) {
      e.matchesBefore = SplitOn(argument.substr(second + 1), ',');
      e.kind = Expectation::Kind::ReadFailed;
    }
  }
  return e;
}

std::vector<Expectation> ReadManifest() {
  std::vector<Expectation> expectations;
  std::ifstream in(kManifest);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    expectations.push_back(ParseLine(line));
  }
  return expectations;
}

class CorruptDictionaryTest : public ::testing::TestWithParam<Expectation> {
 protected:
  void TearDown() override { LoadDictionary(nullptr); }
};

TEST_P(CorruptDictionaryTest, HasItsListedOutcome) {
  const Expectation& expected = GetParam();
  ASSERT_NE(expected.kind, Expectation::Kind::Malformed) << "manifest line: " << expected.line;
  const std::string path = kDataDirectory + "/" + expected.file;
  const bool loaded = LoadDictionary(path.c_str());

  if (expected.kind == Expectation::Kind::Refused) {
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(DictionaryLoaded());
    EXPECT_EQ(DictionaryLoadResult(), expected.refusal)
        << "refused as: " << DescribeLoadResult(DictionaryLoadResult())
        << "; expected: " << DescribeLoadResult(expected.refusal);
    return;
  }
  ASSERT_TRUE(loaded) << DescribeLoadResult(DictionaryLoadResult());

  // A pattern that accepts every word, compiled against the file's own alphabet.
  MatchEngine matcher;
  matcher.Compile("*");
  ASSERT_TRUE(matcher.IsCompiled()) << matcher.ErrorText();
  matcher.SetLength(expected.length);
  InputEngine reader(matcher);
  const bool seeked = reader.SeekLength(expected.length);
  if (expected.kind == Expectation::Kind::NoBlock) {
    EXPECT_FALSE(seeked);
    return;
  }
  ASSERT_TRUE(seeked);

  std::vector<std::string> matches;
  InputEngine::Result ending = InputEngine::Result::BatchDone;
  // Bounded, so that a reader that never ends its block fails instead of hanging.
  for (int call = 0; call < 1000; ++call) {
    ending = reader.NextMatch();
    if (ending == InputEngine::Result::Matched) matches.push_back(reader.MatchText());
    if (ending == InputEngine::Result::EndOfBlock || ending == InputEngine::Result::ReadFailed) break;
  }
  EXPECT_EQ(matches, expected.matchesBefore);
  EXPECT_EQ(ending, InputEngine::Result::ReadFailed);
  EXPECT_EQ(reader.MatchCodeWord()[0], kReadFailedMark);
  // The damaged word is not counted as read.
  EXPECT_EQ(reader.WordsRead(), static_cast<int>(expected.matchesBefore.size()));
}

std::string TestName(const ::testing::TestParamInfo<Expectation>& info) {
  // A line that names no usable file still gets a test, so that it fails.
  if (info.param.kind == Expectation::Kind::Malformed) return "MalformedLine" + std::to_string(info.index);
  std::string name = info.param.file;
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".qdx") == 0) name.resize(name.size() - 4);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Manifest, CorruptDictionaryTest, ::testing::ValuesIn(ReadManifest()), TestName);

TEST(CorruptDictionaryManifestTest, ListsEveryDictionaryInTheDataDirectory) {
  std::set<std::string> listed;
  for (const Expectation& e : ReadManifest()) {
    EXPECT_TRUE(listed.insert(e.file).second) << e.file << " is listed twice";
  }
  ASSERT_FALSE(listed.empty()) << "no entries in " << kManifest;
  for (const auto& entry : std::filesystem::directory_iterator(kDataDirectory)) {
    if (entry.path().extension() != ".qdx") continue;
    EXPECT_EQ(listed.count(entry.path().filename().string()), 1u) << entry.path() << " has no manifest line";
  }
}

}  // namespace
}  // namespace lom::test
