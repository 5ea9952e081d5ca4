// The committed damaged dictionaries of tests/data: each must have exactly the
// outcome its manifest line names, whether LoadDictionary refuses it, the
// reader stops inside it, or its checksum tells, and no file there may go
// unchecked.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/Dictionary.h"
#include "dictionary/DictionaryCheck.h"
#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"

namespace lom::test {
namespace {

// The data directory comes from the LOM_TEST_DATA build macro, and the manifest is read from
// inside it.
const std::string kDataDirectory = LOM_TEST_DATA;
const std::string kManifest = kDataDirectory + "/corrupt-dictionaries.txt";

// One parsed manifest line. Its kind decides which other fields count: refusal for Refused; length
// for NoBlock, Unread and ReadFailed; damage for Unread and ReadFailed; checksum for Checksum;
// matchesBefore for ReadFailed. The fields not used keep their defaults, so a NoBlock line expects
// damage None.
struct Expectation {
  enum class Kind { Refused, NoBlock, Unread, ReadFailed, Checksum, Malformed };
  std::string file;
  Kind kind = Kind::Malformed;
  LoadResult refusal = LoadResult::Loaded;
  int length = 0;
  WordReader::Damage damage = WordReader::Damage::None;
  ChecksumState checksum = ChecksumState::None;
  std::vector<std::string> matchesBefore;
  std::string line;  // as written, for messages
};

// Failures name the manifest line rather than dumping the structure's bytes.
void PrintTo(const Expectation& e, std::ostream* out) { *out << '"' << e.line << '"'; }

// Scans the table in order and leaves result untouched when no name matches. Parsing therefore
// fails without changing the field.
template <typename Value, std::size_t N>
bool ParseName(const std::pair<const char*, Value> (&names)[N], const std::string& name, Value& result) {
  for (const auto& [text, value] : names) {
    if (name == text) {
      result = value;
      return true;
    }
  }
  return false;
}

bool ParseLoadResult(const std::string& name, LoadResult& result) {
  static const std::pair<const char*, LoadResult> kNames[] = {
      {"NoFileName", LoadResult::NoFileName},         {"NoSuchFile", LoadResult::NoSuchFile},
      {"CannotOpen", LoadResult::CannotOpen},         {"NotADictionary", LoadResult::NotADictionary},
      {"ShortHeader", LoadResult::ShortHeader},       {"UnsupportedHeader", LoadResult::UnsupportedHeader},
      {"BadSymbolTable", LoadResult::BadSymbolTable}, {"ControlCharacter", LoadResult::ControlCharacter},
  };
  return ParseName(kNames, name, result);
}

bool ParseDamage(const std::string& name, WordReader::Damage& damage) {
  using Damage = WordReader::Damage;
  static const std::pair<const char*, Damage> kNames[] = {
      {"OutsideFile", Damage::OutsideFile}, {"CutShort", Damage::CutShort},   {"BadWord", Damage::BadWord},
      {"WordCount", Damage::WordCount},     {"ReadError", Damage::ReadError}, {"Replaced", Damage::Replaced},
  };
  return ParseName(kNames, name, damage);
}

bool ParseChecksum(const std::string& name, ChecksumState& state) {
  static const std::pair<const char*, ChecksumState> kNames[] = {
      {"None", ChecksumState::None},       {"Correct", ChecksumState::Correct},       {"Wrong", ChecksumState::Wrong},
      {"Missing", ChecksumState::Missing}, {"Unreadable", ChecksumState::Unreadable},
  };
  return ParseName(kNames, name, state);
}

// Accepts only one or two decimal digits, so stoi can neither throw nor overflow. "07" gives 7,
// while "", "-1" and "123" are refused.
bool ParseLength(const std::string& text, int& length) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 2) return false;
  length = std::stoi(text);
  return true;
}

// Empty text gives no pieces rather than one empty piece. Otherwise every separator ends a piece,
// so "a,,b" gives "a", "", "b" and "a," gives "a", "".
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
  // The line must hold exactly two whitespace-separated fields, the file name and the outcome. A
  // third field, or a missing one, leaves the line Malformed.
  if (!(in >> e.file >> outcome) || (in >> rest)) return e;
  // Only the first colon splits the outcome. "unread:5:CutShort" gives the kind "unread" and the
  // argument "5:CutShort", which the unread branch splits again.
  const std::size_t colon = outcome.find(':');
  if (colon == std::string::npos) return e;
  const std::string kind = outcome.substr(0, colon);
  const std::string argument = outcome.substr(colon + 1);
  if (kind == "refused") {
    if (ParseLoadResult(argument, e.refusal)) e.kind = Expectation::Kind::Refused;
  } else if (kind == "noblock") {
    if (ParseLength(argument, e.length)) e.kind = Expectation::Kind::NoBlock;
  } else if (kind == "unread") {
    const std::vector<std::string> fields = SplitOn(argument, ':');
    if (fields.size() == 2 && ParseLength(fields[0], e.length) && ParseDamage(fields[1], e.damage)) {
      e.kind = Expectation::Kind::Unread;
    }
  } else if (kind == "readfailed") {
    // The form is length:damage:matches. When the second colon is missing, third stays npos, so
    // the condition fails. "4:BadWord:" leaves an empty match list, because SplitOn("") returns no
    // pieces.
    const std::size_t second = argument.find(':');
    const std::size_t third = second == std::string::npos ? second : argument.find(':', second + 1);
    if (third != std::string::npos && ParseLength(argument.substr(0, second), e.length) &&
        ParseDamage(argument.substr(second + 1, third - second - 1), e.damage)) {
      e.matchesBefore = SplitOn(argument.substr(third + 1), ',');
      e.kind = Expectation::Kind::ReadFailed;
    }
  } else if (kind == "checksum") {
    if (ParseChecksum(argument, e.checksum)) e.kind = Expectation::Kind::Checksum;
  }
  return e;
}

// Blank lines and lines starting with '#' are skipped. A manifest that cannot be opened yields an
// empty list, which the directory test below reports.
std::vector<Expectation> ReadManifest() {
  std::vector<Expectation> expectations;
  std::ifstream in(kManifest);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    expectations.push_back(ParseLine(line));
  }
  return expectations;
}

class CorruptDictionaryTest : public ::testing::TestWithParam<Expectation> {};

TEST_P(CorruptDictionaryTest, HasItsListedOutcome) {
  const Expectation& expected = GetParam();
  // Stopping here makes an unparsable line fail under its own name instead of being tested as
  // something else.
  ASSERT_NE(expected.kind, Expectation::Kind::Malformed) << "manifest line: " << expected.line;
  const std::string path = kDataDirectory + "/" + expected.file;
  const DictionaryLoad load = LoadDictionary(path);

  if (expected.kind == Expectation::Kind::Refused) {
    EXPECT_FALSE(load.Loaded());
    EXPECT_EQ(load.dictionary, nullptr);
    EXPECT_EQ(load.result, expected.refusal)
        << "refused as: " << DescribeLoadResult(load.result) << "; expected: " << DescribeLoadResult(expected.refusal);
    return;
  }
  // Every kind other than Refused needs a loaded dictionary before its checks mean anything.
  ASSERT_TRUE(load.Loaded()) << load.Describe();
  const Dictionary& dictionary = *load.dictionary;
  if (expected.kind == Expectation::Kind::Checksum) {
    EXPECT_EQ(dictionary.checksum, expected.checksum) << DescribeChecksumState(dictionary.checksum);
    const DictionaryCheckReport report = CheckDictionary(dictionary);
    // The streamed message is built only when the expectation fails, so front() is reached only
    // when damaged has an entry.
    EXPECT_TRUE(report.damaged.empty()) << report.damaged.front().text;
    return;
  }
  // A file with no checksum outcome is expected to carry no checksum record at all. Its damage
  // must then show up in the blocks.
  EXPECT_EQ(dictionary.checksum, ChecksumState::None) << "a file without a checksum record";

  // A pattern that accepts every word, compiled against the file's own alphabet.
  MatchEngine matcher;
  matcher.Compile("*", dictionary.alphabet);
  ASSERT_TRUE(matcher.IsCompiled()) << matcher.ErrorText();
  // The matcher and the reader are both set to the length under test. SeekLength's result
  // separates damage in the block index from damage in the words.
  matcher.SetLength(expected.length);
  WordReader reader(dictionary);
  const bool seeked = reader.SeekLength(expected.length);
  // Both kinds expect the seek to fail. NoBlock lines expect damage None through the default,
  // while Unread lines name their damage.
  if (expected.kind == Expectation::Kind::NoBlock || expected.kind == Expectation::Kind::Unread) {
    EXPECT_FALSE(seeked);
    EXPECT_EQ(reader.BlockDamage(), expected.damage) << reader.DescribeDamage();
    return;
  }
  ASSERT_TRUE(seeked);

  std::vector<std::string> matches;
  WordReader::Result ending = WordReader::Result::BatchDone;
  // Bounded, so that a reader that never ends its block fails instead of hanging.
  for (int call = 0; call < 1000; ++call) {
    // Only a Matched result adds text. Any other result that is neither EndOfBlock nor ReadFailed
    // just moves on to the next call.
    ending = reader.NextMatch([&matcher](const LetterCode* word) { return matcher.MatchWord(word); });
    if (ending == WordReader::Result::Matched) matches.push_back(reader.MatchText());
    if (ending == WordReader::Result::EndOfBlock || ending == WordReader::Result::ReadFailed) break;
  }
  // A file listed as readfailed must yield exactly its listed words, in order, before the read
  // fails. The read must end in ReadFailed with the named damage, not at the block's end.
  EXPECT_EQ(matches, expected.matchesBefore);
  EXPECT_EQ(ending, WordReader::Result::ReadFailed);
  EXPECT_EQ(reader.BlockDamage(), expected.damage) << reader.DescribeDamage();
  EXPECT_EQ(reader.MatchCodeWord()[0], kReadFailedMark);
  // The damaged word is not counted as read.
  EXPECT_EQ(reader.WordsRead(), static_cast<int>(expected.matchesBefore.size()));
}

// Test names must be built from letters, digits and '_' only. A ".qdx" suffix is dropped only when
// a name is left, and other characters become '_', so "cut-short.v2.qdx" becomes "cut_short_v2".
// Malformed lines are named by index, since their file field may be empty or repeated.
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

// The manifest is read while tests are registered, once for each instantiation.
INSTANTIATE_TEST_SUITE_P(Manifest, CorruptDictionaryTest, ::testing::ValuesIn(ReadManifest()), TestName);

// Only ".qdx" files in the directory must appear in the manifest. A manifest line naming a file
// that is absent fails instead in its own parameterised test.
TEST(CorruptDictionaryManifestTest, ListsEveryDictionaryInTheDataDirectory) {
  std::set<std::string> listed;
  for (const Expectation& e : ReadManifest()) {
    // insert reports false for a name already in the set. Malformed lines count too, through
    // whatever file field they parsed.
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
