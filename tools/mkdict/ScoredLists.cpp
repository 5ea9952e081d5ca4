// Reads scored word lists (see ScoredLists.h).
#include "tools/mkdict/ScoredLists.h"

#include <algorithm>
#include <string>

namespace lom {
namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

// The score is clamped to 0..100 before it is turned over, so 73 gives grade 28, while -5 counts
// as 0 (grade 101) and 150 as 100 (grade 1).
int GradeOfScore(int score) { return kMaxScore + 1 - std::clamp(score, 0, kMaxScore); }

void ParseScoredLine(std::string_view line, int defaultScore, std::string_view& word, int& score) {
  word = Trimmed(line);
  score = defaultScore;
  // The last semicolon is taken, so in "a;b;60" the word is "a;b" and the score 60.
  const std::size_t semicolon = word.rfind(';');
  if (semicolon == std::string_view::npos) return;
  const std::string_view number = Trimmed(word.substr(semicolon + 1));
  // At most nine digits keeps std::stoi within int. A line that fails this test keeps the default
  // score, and its word is the whole trimmed line, semicolon included.
  if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string_view::npos) return;
  score = std::min(std::stoi(std::string(number)), kMaxScore);
  word = Trimmed(word.substr(0, semicolon));
}

bool ReadScoredList(std::istream& in, int defaultScore, std::vector<ScowlWord>& words) {
  std::string line;
  for (bool first = true; std::getline(in, line); first = false) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string_view text = line;
    // A byte order mark is dropped only at the start of the first line.
    if (first && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string_view word;
    int score;
    ParseScoredLine(text, defaultScore, word, score);
    // A blank word is left to the builder, which ignores it.
    words.push_back({std::string(word), GradeOfScore(score)});
  }
  // Reaching the end of input sets failbit and eofbit, which is normal; only badbit counts as a
  // read failure.
  return !in.bad();
}

}  // namespace lom
