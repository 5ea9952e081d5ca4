// lom-find's sink for the search by meaning (see MeaningSink.h).
#include "tools/find/MeaningSink.h"

#include <algorithm>
#include <string>

#include "dictionary/Windows1252.h"
#include "search/MatchOrder.h"

namespace lom {

// The store is held by reference only, so the caller must keep it alive while the sink is used.
MeaningSink::MeaningSink(const std::shared_ptr<const WordStore>& store, const RelatedWords& related)
    : store_(*store), related_(related) {}

void MeaningSink::Keep(WordId id, std::string_view text) {
  // WordNet writes its lemmas in ASCII, as RelationKey compares them.
  const RelatedWord* found = related_.Find(text);
  // Words that RelatedWords does not find are dropped; a kept one copies its text, and `why`
  // points into `related_`, which is why that must outlive the sink.
  if (found) kept_.push_back({found->steps, store_.Grade(id), std::string(text), &found->why});
}

void MeaningSink::AddMatches(const WordId* ids, std::size_t count) {
  WordText text;
  // One buffer serves every id; Keep copies the text before the next id's text is fetched.
  for (std::size_t i = 0; i < count; ++i) Keep(ids[i], store_.Text(ids[i], text));
}

void MeaningSink::AddReadMatches(const WordId* ids, const std::string_view* texts, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) Keep(ids[i], texts[i]);
}

void MeaningSink::Print(FindOutput& out, bool countOnly, bool reasons, bool grades, std::size_t limit) {
  if (countOnly) {
    out.Printf("%ld\n", Count());
    return;
  }
  // Ungraded words (0) go after the graded ones of the same closeness.
  const auto grade = [](int g) { return g == 0 ? 1000 : g; };
  // The sort is stable, so ties keep their arrival order; for example "ant" (steps 1, grade 0),
  // "bee" (steps 1, grade 2) and "cat" (steps 2, grade 1) print as bee, ant, cat.
  std::stable_sort(kept_.begin(), kept_.end(), [&](const Kept& a, const Kept& b) {
    if (a.steps != b.steps) return a.steps < b.steps;
    if (a.grade != b.grade) return grade(a.grade) < grade(b.grade);
    return CompareMatches(a.text, b.text) < 0;
  });
  std::string line;
  // A limit of 0, or one above the number kept, shows every kept word.
  const std::size_t shown = limit > 0 ? std::min(limit, kept_.size()) : kept_.size();
  for (std::size_t i = 0; i < shown && !out.Failed(); ++i) {
    const Kept& kept = kept_[i];
    line = Windows1252ToUtf8(kept.text);
    // Grade 0 means ungraded and prints as "-".
    if (grades) line += kept.grade > 0 ? "\t" + std::to_string(kept.grade) : std::string("\t-");
    if (reasons) line += "\t" + *kept.why;
    line += '\n';
    out.Write(line);
  }
}

}  // namespace lom
