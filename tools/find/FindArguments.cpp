// Reads lom-find's command line, over the defaults lom.ini gives.
#include <cstdlib>

#include "dictionary/Windows1252.h"
#include "pattern/MatchEngine.h"
#include "search/Enumeration.h"
#include "settings/InstalledDictionaries.h"
#include "tools/find/FindCommand.h"
#include "tools/find/FindSettings.h"

namespace lom {
namespace {

// Any whole number is taken: one out of range, however far, is clamped to
// low..high. Only what is not a number is refused.
bool ParseClamped(const std::string& text, long low, long high, int& value) {
  // An empty text would leave end at the terminator and pass the check below with 0, so it is
  // refused first.
  if (text.empty()) return false;
  char* end = nullptr;
  // Beyond the range of a long, strtol gives its largest or smallest: clamped too.
  const long n = std::strtol(text.c_str(), &end, 10);
  // A trailing character, as in "12x", leaves end short of the terminator and is refused; the
  // leading spaces and sign that strtol accepts are let through.
  if (*end != '\0') return false;
  // The clamp is done in long before the cast to int, so the cast cannot overflow while low and
  // high fit an int: "-j 0" with low 1 gives 1, and "-j -3" gives 1 too.
  value = static_cast<int>(n < low ? low : n > high ? high : n);
  return true;
}

// Lengths are clamped to those a search can ask for.
bool ParseLength(const std::string& text, int& value) { return ParseClamped(text, 1, MatchEngine::kMaxLength, value); }

// Letters for --with and --without, typed in UTF-8; a character that is no
// letter could only make the option mean nothing, or nothing match.
bool ParseLetters(const std::string& argument, const std::string& text, std::string& letters, std::string& error) {
  // The letters are checked after the conversion, so the test sees the Windows-1252 bytes the
  // search will compare, not the typed UTF-8 bytes.
  letters = Utf8ToWindows1252Lossy(text);
  for (const char c : letters) {
    if (!IsLetter1252(static_cast<unsigned char>(c))) {
      error = argument + " takes letters only, not '" + text + "'";
      return false;
    }
  }
  // An empty value, as in --with "", converts to nothing and passes the loop above, so it is
  // refused here.
  if (letters.empty()) {
    error = argument + " needs at least one letter";
    return false;
  }
  return true;
}

// --sort's orders: alphabet is --sorted, dictionary --unsorted.
bool ParseOrder(const std::string& text, FindOptions& options) {
  // commonness leaves options.sorted as it was, while alphabet, dictionary, --sorted and
  // --unsorted all clear byCommonness, so the last of these options given decides the order.
  if (text == "commonness") {
    options.byCommonness = true;
  } else if (text == "alphabet" || text == "dictionary") {
    options.byCommonness = false;
    options.sorted = text == "alphabet";
  } else {
    return false;
  }
  return true;
}

// A number of words in an answer, refused rather than clamped: --words 9
// asks for something the search cannot give.
bool ParseWords(const std::string& text, int& words) {
  // Only one digit from 1 to 4 is accepted: "04", "10" and "0" are refused by these tests rather
  // than clamped.
  if (text.size() != 1 || text[0] < '1' || text[0] > '4') return false;
  words = text[0] - '0';
  return true;
}

bool ParseLimit(const std::string& text, std::size_t& limit) {
  // Only digits pass, so a sign or a space, which strtoull would accept or skip, is refused; "0"
  // passes and stands for all answers.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
  char* end = nullptr;
  // A number beyond the range of unsigned long long gives its largest value from strtoull, which
  // leaves no practical limit.
  const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
  limit = static_cast<std::size_t>(n);
  return true;
}

}  // namespace

const char* FindUsage() {
  return "usage: lom-find [-d NAME|FILE] [-s N] [-l N] [--at TEXT] [--hash TEXT] [-e N,N...] [--with LETTERS]\n"
         "                [--without LETTERS] [--variables] [--sorted | --unsorted] [-c] [-j N]\n"
         "                [--grades] [--sort commonness|alphabet|dictionary] [--max-grade N]\n"
         "                [--words N] [--limit N] [--all-orders] PATTERN\n"
         "       lom-find -m TEXT [--why] [options as above] [PATTERN]\n"
         "       lom-find --info [-d NAME|FILE]\n"
         "       lom-find --check [-d NAME|FILE]\n"
         "       lom-find --explain [-d NAME|FILE] [--at TEXT] [--hash TEXT] [--variables] PATTERN\n"
         "       lom-find --list\n"
         "       lom-find --version\n";
}

bool ParseFindArguments(const std::vector<std::string>& arguments, FindOptions& options, std::string& error) {
  // The installed dictionaries' folders are filled in here, before parsing, because a -d name is
  // looked up in them at the end.
  options.folders = FindDictionaryFolders();
  return ParseFindArguments(arguments, FindSettingsPath(), options, error);
}

bool ParseFindArguments(const std::vector<std::string>& arguments, const std::string& profilePath, FindOptions& options,
                        std::string& error) {
  // The defaults are read before the loop, so any option on the command line overrides them; a
  // problem with the settings file is kept as a warning and does not stop the parse.
  if (!profilePath.empty()) options.settingsWarning = LoadFindDefaults(profilePath, options);
  bool havePattern = false;
  bool optionsEnded = false;
  bool dictionaryGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // value moves i onto the value it takes, so the loop's ++i steps past both; a value beginning
    // with a dash, as in "--at -x", is still taken as the value.
    auto value = [&](std::string& into) {
      if (i + 1 >= arguments.size()) {
        error = argument + " needs a value";
        return false;
      }
      into = arguments[++i];
      return true;
    };
    // Expansions are typed in UTF-8; the search takes Windows-1252.
    auto expansion = [&](std::string& into) {
      std::string text;
      if (!value(text)) return false;
      into = Utf8ToWindows1252Lossy(text);
      return true;
    };
    auto length = [&](int& into) {
      std::string text;
      if (!value(text)) return false;
      if (!ParseLength(text, into)) {
        error = argument + " needs a number, not '" + text + "'";
        return false;
      }
      return true;
    };

    // A lone "-" is too short to be an option and becomes the pattern; after "--" every argument
    // is a pattern, which is how a pattern starting with a dash is given.
    if (!optionsEnded && argument.size() > 1 && argument[0] == '-') {
      if (argument == "--") {
        optionsEnded = true;
      } else if (argument == "-d" || argument == "--dictionary") {
        if (!value(options.dictionary)) return false;
        // The name lookup at the end runs only when -d was on this command line, as this flag
        // records.
        dictionaryGiven = true;
      } else if (argument == "-s" || argument == "--shortest") {
        if (!length(options.shortest)) return false;
      } else if (argument == "-l" || argument == "--longest") {
        if (!length(options.longest)) return false;
      } else if (argument == "-j" || argument == "--jobs") {
        std::string text;
        if (!value(text)) return false;
        if (!ParseClamped(text, 1, kMaxFindJobs, options.jobs)) {
          error = argument + " needs a number, not '" + text + "'";
          return false;
        }
      } else if (argument == "--at") {
        if (!expansion(options.at)) return false;
      } else if (argument == "--hash") {
        if (!expansion(options.hash)) return false;
      } else if (argument == "-e" || argument == "--enumeration") {
        std::string text;
        if (!value(text)) return false;
        if (!ParseEnumeration(text, options.filter.enumeration, error)) return false;
      } else if (argument == "--with" || argument == "--without") {
        std::string text;
        if (!value(text)) return false;
        std::string& letters = argument == "--with" ? options.filter.withLetters : options.filter.withoutLetters;
        if (!ParseLetters(argument, text, letters, error)) return false;
      } else if (argument == "--variables") {
        options.filter.letterVariables = true;
      } else if (argument == "-m" || argument == "--meaning") {
        if (!value(options.meaning)) return false;
        // A value of only spaces and tabs, or an empty one, is refused, so an empty meaning never
        // reaches the lookup and later tests can use meaning.empty() as "not given".
        if (options.meaning.find_first_not_of(" \t") == std::string::npos) {
          error = argument + " needs a word or a phrase";
          return false;
        }
      } else if (argument == "--why") {
        options.reasons = true;
      } else if (argument == "--words") {
        std::string text;
        if (!value(text)) return false;
        if (!ParseWords(text, options.words)) {
          error = "--words takes 1 to 4, not '" + text + "'";
          return false;
        }
      } else if (argument == "--limit") {
        std::string text;
        if (!value(text)) return false;
        if (!ParseLimit(text, options.limit)) {
          error = "--limit needs a number of answers (0 for all), not '" + text + "'";
          return false;
        }
        // limitGiven keeps an explicit --limit, even 0 for all, from being replaced by
        // kDefaultPhraseLimit when --words is above 1.
        options.limitGiven = true;
      } else if (argument == "--all-orders") {
        options.allOrders = true;
      } else if (argument == "--sorted") {
        options.sorted = true;
        options.byCommonness = false;
      } else if (argument == "--unsorted") {
        options.sorted = false;
        options.byCommonness = false;
      } else if (argument == "--grades" || argument == "--sort" || argument == "--max-grade") {
        // Commonness: --grades, --sort and --max-grade.
        if (argument == "--grades") {
          options.grades = true;
        } else if (argument == "--sort") {
          std::string text;
          if (!value(text)) return false;
          if (!ParseOrder(text, options)) {
            error = "--sort takes commonness, alphabet or dictionary, not '" + text + "'";
            return false;
          }
        } else {
          std::string text;
          if (!value(text)) return false;
          // The clamp to 0..kMaxFindGrade turns a negative value such as -5 into 0, so a typed
          // --max-grade always counts as given in the --words check below.
          if (!ParseClamped(text, 0, kMaxFindGrade, options.maxGrade)) {
            error = argument + " needs a number, not '" + text + "'";
            return false;
          }
        }
      } else if (argument == "-c" || argument == "--count") {
        options.countOnly = true;
      } else if (argument == "--info") {
        options.info = true;
      } else if (argument == "--check") {
        options.check = true;
      } else if (argument == "--explain") {
        options.explain = true;
      } else if (argument == "--list") {
        options.list = true;
      } else if (argument == "-h" || argument == "--help") {
        options.help = true;
      } else if (argument == "--version") {
        options.version = true;
      } else {
        error = "unknown option " + argument;
        return false;
      }
      continue;
    }
    // Every argument that is not an option is taken as the pattern, so a second one, as in
    // "lom-find ab cd", is refused rather than joined.
    if (havePattern) {
      error = "one pattern only (quote a pattern that holds spaces or *)";
      return false;
    }
    options.pattern = argument;
    havePattern = true;
  }
  // A meaning alone asks for every word it relates to.
  if (!havePattern && !options.meaning.empty()) {
    options.pattern = "*";
    havePattern = true;
  }
  // --info, --check, --list, --help and --version work without a pattern; a search and --explain
  // need one, or a --meaning that supplied "*" above.
  if (!havePattern && !options.info && !options.check && !options.list && !options.help && !options.version) {
    error = "no pattern given";
    return false;
  }
  // This test runs after the loop, so --why may come before or after --meaning on the command
  // line.
  if (options.reasons && options.meaning.empty()) {
    error = "--why needs --meaning";
    return false;
  }
  // Answers of several words are ranked and can be countless: without a
  // limit the commonest are printed.
  if (options.words > 1 && !options.limitGiven) options.limit = kDefaultPhraseLimit;
  // An answer of several words has no one grade or meaning of its own.
  if (options.words > 1 &&
      (!options.meaning.empty() || options.grades || options.byCommonness || options.maxGrade >= 0)) {
    // These tests come after the default limit is set, so the error is reported whatever the order
    // of the options was.
    error = "--words 2 to 4 does not combine with --meaning, --grades, --sort commonness or --max-grade";
    return false;
  }
  // A name found is that dictionary; any other value is a file's path.
  if (dictionaryGiven) {
    // An empty result means no installed dictionary has that name; a value that looks like a name
    // is then kept in unknownName, so a failed load can say so, and any other value stays a file
    // path.
    const std::string installed = InstalledDictionaryPath(options.dictionary, options.folders);
    if (!installed.empty()) {
      options.dictionary = installed;
    } else if (IsDictionaryName(options.dictionary)) {
      options.unknownName = options.dictionary;
    }
  }
  return true;
}

}  // namespace lom
