// lom-mkdict: builds a QDX dictionary from UTF-8 word lists, and from the
// graded word lists and phrases Debian packages.
//
//   lom-mkdict -o OUT.qdx [--description TEXT] [WORDLIST...]
//   lom-mkdict -o OUT.qdx [--description TEXT] [--scowl VARIETIES [--level N]
//              [--kinds KINDS]] [--phrases] [WORDLIST...]
//   lom-mkdict -o OUT.qdx [--description TEXT] --scored [--default-score N] [WORDLIST...]
//
// The lists are read in the order given, standard input when none is named or
// where one is named "-" (and no graded source is asked for); the graded
// words follow them, commonest first (GradedSources); with --scored the lists
// are scored (ScoredLists.h), graded by their scores among the graded words. It reports the words
// written and skipped on standard error, and exits 0 on success and 2 on any
// error; a source that cannot be read stops it before anything is written.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Windows1252.h"
#include "tools/common/UncaughtErrors.h"
#include "tools/mkdict/DictionaryBuilder.h"
#include "tools/mkdict/GradedSources.h"
#include "tools/mkdict/ScoredLists.h"

namespace {

constexpr int kFailure = 2;
constexpr const char* kUsage =
    "usage: lom-mkdict -o OUT.qdx [--description TEXT] [WORDLIST...]\n"
    "       lom-mkdict -o OUT.qdx [--description TEXT] [--scowl VARIETIES [--level N] [--kinds KINDS]]\n"
    "                  [--phrases] [WORDLIST...]\n"
    "       lom-mkdict -o OUT.qdx [--description TEXT] --scored [--default-score N] [WORDLIST...]\n";
constexpr const char* kHelp =
    "Builds a dictionary from word lists: UTF-8 text, one word a line. With no\n"
    "list, or with \"-\", the words come from standard input. The words of\n"
    "--scowl and --phrases follow the lists' words, commonest first.\n"
    "\n"
    "  -o, --output FILE       the dictionary to write\n"
    "  --description TEXT      its description, at most 79 characters\n"
    "  --scowl VARIETIES       Debian's graded lists (package scowl): english and\n"
    "                          these, separated by commas (american, british,\n"
    "                          canadian, australian, their other spellings\n"
    "                          variant_1, british_variant_1, ...), level by level\n"
    "  --level N               the rarest level taken, from 10 to 95 (default 80)\n"
    "  --kinds KINDS           the kinds taken, by commas, in this order within a\n"
    "                          level (default words,upper,contractions,\n"
    "                          abbreviations,proper-names); add possessives for\n"
    "                          the words ending in 's\n"
    "  --phrases               WordNet's phrases (package wordnet-base), with\n"
    "                          spaces for the underscores\n"
    "  --scowl-folder DIR      where the graded lists are (default\n"
    "                          /usr/share/dict/scowl)\n"
    "  --wordnet-folder DIR    where WordNet is (default /usr/share/wordnet)\n"
    "  --scored                the lists are scored, word;score a line, scores from\n"
    "                          0 to 100, higher better: the words go in best first,\n"
    "                          graded 101 minus their score\n"
    "  --default-score N       the score of a line without one (default 50)\n"
    "  -h, --help              show this help\n"
    "  --version               show the version\n";

// The default rarest level: what the scowl lists call huge.
constexpr int kDefaultLevel = 80;

struct Options {
  std::string output;
  std::string description;  // UTF-8
  std::vector<std::string> lists;
  lom::GradedSources graded;
  bool scoredLists = false;
  bool defaultScoreGiven = false;
  int defaultScore = lom::kDefaultScore;
  bool levelGiven = false;
  bool kindsGiven = false;
  bool help = false;
  bool version = false;
};

int FailUsage(const std::string& message) {
  std::cerr << "lom-mkdict: " << message << "\n" << kUsage;
  return kFailure;
}

int Fail(const std::string& message) {
  std::cerr << "lom-mkdict: " << message << "\n";
  return kFailure;
}

std::vector<std::string> SplitCommas(std::string_view text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    if (comma > start) parts.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return parts;
}

std::string SetKinds(std::string_view text, lom::ScowlSelection& selection) {
  selection.kinds.clear();
  for (const std::string& kind : SplitCommas(text)) {
    if (kind == lom::kPossessivesKind) {
      selection.possessives = true;
    } else if (std::find(std::begin(lom::kScowlKinds), std::end(lom::kScowlKinds), kind) !=
               std::end(lom::kScowlKinds)) {
      selection.kinds.push_back(kind);
    } else {
      return "unknown kind " + kind + " (the kinds are words, upper, contractions, abbreviations, proper-names " +
             "and possessives)";
    }
  }
  if (selection.kinds.empty()) return "--kinds names no kind of word";
  return {};
}

std::string SetLevel(const std::string& text, lom::ScowlSelection& selection) {
  char* end = nullptr;
  const long level = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || level < 0 || level > 100) {
    return "--level needs a level from 10 to 95, not '" + text + "'";
  }
  selection.level = static_cast<int>(level);
  return {};
}

// Sets an option that takes a value; returns an error message, empty when
// the value is good.
std::string SetValue(std::string_view option, const std::string& value, Options& options) {
  lom::GradedSources& graded = options.graded;
  if (option == "-o" || option == "--output") {
    options.output = value;
    if (value.empty()) return "no output file named";
  } else if (option == "--description") {
    options.description = value;
  } else if (option == "--scowl") {
    graded.scowl = true;
    graded.selection.varieties = SplitCommas(value);
    if (graded.selection.varieties.empty()) return "--scowl names no variety";
  } else if (option == "--level") {
    options.levelGiven = true;
    return SetLevel(value, graded.selection);
  } else if (option == "--kinds") {
    options.kindsGiven = true;
    return SetKinds(value, graded.selection);
  } else if (option == "--scowl-folder") {
    graded.selection.folder = value;
  } else if (option == "--wordnet-folder") {
    graded.wordnetFolder = value;
  } else if (option == "--default-score") {
    char* end = nullptr;
    const long score = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || score < 0 || score > lom::kMaxScore) {
      return "--default-score needs a score from 0 to 100, not '" + value + "'";
    }
    options.defaultScore = static_cast<int>(score);
    options.defaultScoreGiven = true;
  }
  return {};
}

constexpr std::string_view kValueOptions[] = {
    "-o",      "--output",       "--description",    "--scowl",        "--level",
    "--kinds", "--scowl-folder", "--wordnet-folder", "--default-score"};

// Reads the command line into `options`; returns an error message, empty when
// the line is good.
std::string ParseArguments(int argc, char** argv, Options& options) {
  bool optionsEnded = false;
  bool hasOutput = false;
  options.graded.selection.level = kDefaultLevel;
  options.graded.selection.kinds.assign(std::begin(lom::kScowlKinds), std::end(lom::kScowlKinds));
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, arg.substr(0, 2) == "--" ? equals : std::string_view::npos);
    const bool takesValue =
        std::find(std::begin(kValueOptions), std::end(kValueOptions), name) != std::end(kValueOptions);
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      options.lists.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--phrases") {
      options.graded.phrases = true;
    } else if (arg == "--scored") {
      options.scoredLists = true;
    } else if (takesValue) {
      std::string value;
      if (name.size() < arg.size()) {
        value = arg.substr(name.size() + 1);
      } else if (i + 1 == argc) {
        return std::string(arg) + " needs a value";
      } else {
        value = argv[++i];
      }
      hasOutput = hasOutput || name == "-o" || name == "--output";
      const std::string error = SetValue(name, value, options);
      if (!error.empty()) return error;
    } else {
      return "unknown option " + std::string(arg);
    }
  }
  if (options.help || options.version) return {};
  if (!hasOutput || options.output.empty()) return "no output file named";
  if ((options.levelGiven || options.kindsGiven) && !options.graded.scowl) return "--level and --kinds need --scowl";
  if (options.defaultScoreGiven && !options.scoredLists) return "--default-score needs --scored";
  return {};
}

// Reads a list into the builder, or, when the lists are scored, into the
// scored words, which go in with the graded ones.
bool ReadList(const std::string& name, const Options& options, lom::DictionaryBuilder& builder,
              std::vector<lom::ScowlWord>& scored, std::string& error) {
  const auto read = [&](std::istream& in) {
    return options.scoredLists ? lom::ReadScoredList(in, options.defaultScore, scored) : builder.AddWordList(in);
  };
  if (name == "-") {
    if (read(std::cin)) return true;
    error = "cannot read standard input";
    return false;
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    error = "cannot open " + name + ": " + std::strerror(errno);
    return false;
  }
  if (read(file)) return true;
  error = "cannot read " + name;
  return false;
}

// Writes the help or the version to standard output; a failed write (a full
// disk, /dev/full) is reported and fails, as every other failure does.
int PrintText(const std::string& text) {
  errno = 0;
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  return Fail(std::string("cannot write the output: ") + std::strerror(errno != 0 ? errno : EIO));
}

// Reads the sources and writes the dictionary. The words are kept packed, and
// the file is laid out in a string of its final size, about twice the size of
// the word lists in all; memory that still runs out is reported with what
// the build had taken in by then. Nothing is written before the whole
// dictionary is in memory, so the old one stays whole.
int Build(const Options& options, const std::string& description) {
  lom::DictionaryBuilder builder;
  try {
    lom::GradedSources graded = options.graded;
    for (const std::string& list : options.lists) {
      std::string error;
      if (!ReadList(list, options, builder, graded.scored, error)) return Fail(error);
    }
    if (graded.scowl || graded.phrases || options.scoredLists) {
      std::string error;
      if (!lom::AddGradedSources(graded, builder, error)) return Fail(error);
    }
    const lom::WriteResult result = builder.Write(options.output, description);
    if (!result.written) return Fail(result.error);
  } catch (const std::bad_alloc&) {
    const std::uint64_t megabytes = (builder.StoredBytes() + (1 << 19)) >> 20;
    return Fail("out of memory after " + std::to_string(megabytes) +
                " MB of words (a build needs about twice the size of its word lists); " + options.output +
                " is left as it was");
  }
  std::cerr << "lom-mkdict: " << builder.ReportCounts(options.output) << "\n";
  return 0;
}

int Run(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Past a file size limit a write then fails with EFBIG, which is reported
  // and cleaned up, instead of the signal killing the program mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  Options options;
  const std::string argumentError = ParseArguments(argc, argv, options);
  if (options.help) return PrintText(std::string(kUsage) + kHelp);
  // LOM_VERSION is the project's version, given by the build.
  if (options.version) return PrintText(std::string("lom-mkdict ") + LOM_VERSION + "\n");
  if (!argumentError.empty()) return FailUsage(argumentError);

  std::string description;
  if (!lom::Utf8ToWindows1252(options.description, description)) {
    return Fail("the description is not UTF-8 text in the Windows-1252 character set");
  }
  const bool graded = options.graded.scowl || options.graded.phrases;
  if (options.lists.empty() && !graded) options.lists.emplace_back("-");
  return Build(options, description);
}

}  // namespace

int main(int argc, char** argv) {
  return lom::RunReportingUncaughtErrors("lom-mkdict", [&] { return Run(argc, argv); });
}
