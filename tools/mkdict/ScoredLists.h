// ScoredLists: reads the scored word lists crossword constructors trade, for
// lom-mkdict's --scored: one `word;score` a line, the score from 0 to 100,
// higher for a better (commoner, livelier) answer.
//
// A score becomes a grade as the dictionary keeps them, lower commoner:
// grade = 101 - score, so 100 is grade 1 and 0 is grade 101, beside the
// levels 10 to 95 of the graded lists. A line without a score (no `;`, or
// no whole number after the last one) takes the default score; a score
// above 100 counts as 100. Blanks around the word and the score are
// dropped, as are Windows line endings and a byte order mark.
#ifndef LOM_TOOLS_MKDICT_SCOREDLISTS_H
#define LOM_TOOLS_MKDICT_SCOREDLISTS_H

#include <istream>
#include <string_view>
#include <vector>

#include "tools/mkdict/ScowlLists.h"

namespace lom {

inline constexpr int kDefaultScore = 50;
inline constexpr int kMaxScore = 100;

int GradeOfScore(int score);

// Splits one line into its word and score (`defaultScore` when it has none).
void ParseScoredLine(std::string_view line, int defaultScore, std::string_view& word, int& score);

// Appends each line's word with its grade to `words`, in the list's order.
// False when reading fails before the end.
bool ReadScoredList(std::istream& in, int defaultScore, std::vector<ScowlWord>& words);

}  // namespace lom

#endif
