// lom-mkdict: builds a QDX dictionary from UTF-8 word lists.
//
//   lom-mkdict -o OUT.qdx [--description TEXT] [WORDLIST...]
//
// The lists are read in the order given, standard input when none is named or
// where one is named "-". It reports the words written and skipped on standard
// error, and exits 0 on success and 2 on any error; a list that cannot be read
// stops it before anything is written.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/Windows1252.h"
#include "tools/mkdict/DictionaryBuilder.h"

namespace {

constexpr int kFailure = 2;
constexpr const char* kUsage = "usage: lom-mkdict -o OUT.qdx [--description TEXT] [WORDLIST...]\n";
constexpr const char* kHelp =
    "Builds a dictionary from word lists: UTF-8 text, one word a line. With no\n"
    "list, or with \"-\", the words come from standard input.\n"
    "\n"
    "  -o, --output FILE       the dictionary to write\n"
    "  --description TEXT      its description, at most 79 characters\n"
    "  -h, --help              show this help\n"
    "  --version               show the version\n";

struct Options {
  std::string output;
  std::string description;  // UTF-8
  std::vector<std::string> lists;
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

// Reads the command line into `options`; returns an error message, empty when
// the line is good.
std::string ParseArguments(int argc, char** argv, Options& options) {
  bool optionsEnded = false;
  bool hasOutput = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (optionsEnded || arg == "-" || arg.empty() || arg[0] != '-') {
      options.lists.emplace_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "-o" || arg == "--output" || arg == "--description") {
      if (i + 1 == argc) return std::string(arg) + " needs a value";
      (arg == "--description" ? options.description : options.output) = argv[++i];
      hasOutput = hasOutput || arg != "--description";
    } else if (arg.substr(0, 9) == "--output=") {
      options.output = arg.substr(9);
      hasOutput = true;
    } else if (arg.substr(0, 14) == "--description=") {
      options.description = arg.substr(14);
    } else {
      return "unknown option " + std::string(arg);
    }
  }
  if (!options.help && !options.version && (!hasOutput || options.output.empty())) return "no output file named";
  return {};
}

bool ReadList(const std::string& name, lom::DictionaryBuilder& builder, std::string& error) {
  if (name == "-") {
    if (builder.AddWordList(std::cin)) return true;
    error = "cannot read standard input";
    return false;
  }
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    error = "cannot open " + name + ": " + std::strerror(errno);
    return false;
  }
  if (builder.AddWordList(file)) return true;
  error = "cannot read " + name;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Past a file size limit a write then fails with EFBIG, which is reported
  // and cleaned up, instead of the signal killing the program mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  Options options;
  const std::string argumentError = ParseArguments(argc, argv, options);
  if (options.help) {
    std::cout << kUsage << kHelp;
    return 0;
  }
  if (options.version) {
    // LOM_VERSION is the project's version, given by the build.
    std::cout << "lom-mkdict " << LOM_VERSION << "\n";
    return 0;
  }
  if (!argumentError.empty()) return FailUsage(argumentError);

  std::string description;
  if (!lom::Utf8ToWindows1252(options.description, description)) {
    return Fail("the description is not UTF-8 text in the Windows-1252 character set");
  }
  if (options.lists.empty()) options.lists.emplace_back("-");

  lom::DictionaryBuilder builder;
  for (const std::string& list : options.lists) {
    std::string error;
    if (!ReadList(list, builder, error)) return Fail(error);
  }
  const lom::WriteResult result = builder.Write(options.output, description);
  if (!result.written) return Fail(result.error);
  std::cerr << "lom-mkdict: " << builder.ReportCounts(options.output) << "\n";
  return 0;
}
