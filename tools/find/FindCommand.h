// lom-find: the search of the desktop program, from the terminal and for
// scripts. Its options, and the run of one search or summary.
#ifndef LOM_TOOLS_FIND_FINDCOMMAND_H
#define LOM_TOOLS_FIND_FINDCOMMAND_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "search/MatchFilter.h"
#include "settings/SettingsKeys.h"

namespace lom {

struct FindOptions {
  std::string dictionary;  // empty: words.qdx beside the program
  // -d's value when it could have been an installed dictionary's name but no
  // dictionary has that name: it is then taken as a file, and the message
  // says both.
  std::string unknownName;
  // Where installed dictionaries are looked for (DictionaryFolders).
  std::vector<std::string> folders;
  int shortest = 1;
  int longest = keys::kDefaultLongest;
  std::string at;    // Windows-1252: lom.ini holds it so, and the command line's is converted
  std::string hash;  // Windows-1252, as `at`
  // --enumeration, --with, --without and --variables: the tests on whole
  // matches; the letters are in Windows-1252, as the pattern's.
  MatchFilterOptions filter;
  // --meaning: only the matches WordNet relates to this text (UTF-8), the
  // closest first; --why prints each one's reason beside it.
  std::string meaning;
  bool reasons = false;
  std::string wordnetFolder;  // $WNSEARCHDIR, else the system's database
  // --words, --limit and --all-orders: answers of up to `words` words
  // (FindPhrases.h), and how many answers are printed at most.
  int words = 1;
  std::size_t limit = 0;  // 0: every answer
  bool limitGiven = false;
  bool allOrders = false;
  bool sorted = true;
  // --grades, --sort and --max-grade: commonness, where the dictionary has
  // grades (dictionary/DictionaryGrades.h).
  bool grades = false;        // print each match's grade after a tab
  bool byCommonness = false;  // --sort commonness: over `sorted`
  int maxGrade = -1;          // only matches up to this grade; -1: all
  bool countOnly = false;
  int jobs = 0;  // threads that search lengths side by side; 0: one per core
  bool info = false;
  bool check = false;
  bool explain = false;  // print the compiled pattern instead of searching
  bool list = false;
  bool help = false;
  bool version = false;
  std::string pattern;          // UTF-8, as given
  std::string settingsWarning;  // what reading lom.ini leaves the user to know, or nothing
  // A search that read the dictionary's file, finding no cache of its words,
  // leaves building the cache to a process of its own that nobody waits for
  // (CacheInBackground.h); else it builds it before it returns. Only the
  // program itself sets it: a process that calls RunFind may not want a
  // child it did not start.
  bool cacheInBackground = false;
};

inline constexpr int kMaxFindJobs = 64;
// A grade is stored in 16 bits.
inline constexpr int kMaxFindGrade = 65535;

// The answers of several words printed without --limit: the commonest, a
// screenful or two beyond what a solver reads, found at once.
inline constexpr std::size_t kDefaultPhraseLimit = 1000;

// Exit statuses.
inline constexpr int kFoundMatches = 0;
inline constexpr int kFoundNothing = 1;
inline constexpr int kFindFailed = 2;

// Takes the defaults from lom.ini beside the program, then the arguments,
// which override them; -d takes the name of a dictionary in the folders of
// this program and user. False with `error` set when the arguments are not
// usable.
bool ParseFindArguments(const std::vector<std::string>& arguments, FindOptions& options, std::string& error);
// As above with the profile at `profilePath` (none when it is empty) and the
// installed dictionaries in `options.folders`.
bool ParseFindArguments(const std::vector<std::string>& arguments, const std::string& profilePath, FindOptions& options,
                        std::string& error);
const char* FindUsage();

// Runs the search, the explanation, the summary, the check or the list the
// options ask for, writing results to `out` and messages to `err`; returns
// the exit status, which is kFindFailed when the dictionary is damaged or `out` cannot be written.
int RunFind(const FindOptions& options, std::FILE* out, std::FILE* err);
// Writes the usage to `out`; the exit status, as RunFind's.
int PrintUsage(std::FILE* out, std::FILE* err);

}  // namespace lom

#endif
