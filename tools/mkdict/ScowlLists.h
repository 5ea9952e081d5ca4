// ScowlLists: reads Debian's graded English word lists, the scowl package's
// folder /usr/share/dict/scowl, for lom-mkdict's --scowl.
//
// Each file there is named <variety>-<kind>.<level>: the variety is english
// (the words every spelling shares), american, british, canadian, australian
// or one of their variants; the kind is words, upper (capitalised words),
// proper-names, abbreviations or contractions; the level runs from 10, the
// commonest words, to 95, the rarest. A level's file holds only the words
// first found at that level, so a list "up to 60" is the union of every level
// up to 60. The words are read level by level, so the commonest come first.
#ifndef LOM_TOOLS_MKDICT_SCOWLLISTS_H
#define LOM_TOOLS_MKDICT_SCOWLLISTS_H

#include <string>
#include <string_view>
#include <vector>

namespace lom {

inline constexpr char kDefaultScowlFolder[] = "/usr/share/dict/scowl";
// Taken by every selection, before the varieties asked for.
inline constexpr char kSharedVariety[] = "english";
// The kinds in the order a level's words are taken by default: everyday
// words first, names last.
inline constexpr const char* kScowlKinds[] = {"words", "upper", "contractions", "abbreviations", "proper-names"};
// Not a kind of the folder's: the words ending in 's that the lists hold,
// which a selection leaves out unless it names this.
inline constexpr char kPossessivesKind[] = "possessives";

struct ScowlSelection {
  std::string folder = kDefaultScowlFolder;
  std::vector<std::string> varieties;  // after kSharedVariety
  int level = 95;                      // the rarest level taken
  std::vector<std::string> kinds;      // in the order a level takes them
  bool possessives = false;
};

struct ScowlWord {
  std::string text;  // UTF-8, as the list writes it
  int level;
};

// Splits "<variety>-<kind>.<level>"; false for any other name. The variety
// is the text before the first hyphen: the kind proper-names holds one.
bool ParseScowlFileName(std::string_view name, std::string& variety, std::string& kind, int& level);

// The selection's words: level by level, commonest first; within a level,
// kind by kind in the selection's order, and the shared variety before the
// others, each file in its own order. Appends to `words`. False, with
// `error`, when the folder or one of its files cannot be read, or when the
// folder holds no list of a variety asked for.
bool ReadScowlWords(const ScowlSelection& selection, std::vector<ScowlWord>& words, std::string& error);

}  // namespace lom

#endif
