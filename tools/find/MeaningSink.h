// Where lom-find's search by meaning puts its matches: it keeps those the
// meaning relates to (RelatedWords), and at the end prints them closest
// first, then commonest, then in alphabetical order; with the reasons when
// asked, each after a tab ("eagle<TAB>a kind of bird of prey"), after the
// grade when that is asked too.
#ifndef LOM_TOOLS_FIND_MEANINGSINK_H
#define LOM_TOOLS_FIND_MEANINGSINK_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "search/SearchCore.h"
#include "tools/find/FindOutput.h"
#include "wordnet/RelatedWords.h"

namespace lom {

class MeaningSink : public SearchSink {
 public:
  // `related` must outlive the sink.
  MeaningSink(const std::shared_ptr<const WordStore>& store, const RelatedWords& related);

  void AddMatches(const WordId* ids, std::size_t count) override;
  void AddReadMatches(const WordId* ids, const std::string_view* texts, std::size_t count) override;

  // Prints what was kept, at most `limit` (0: all), each with its grade
  // when asked, or only how many with `countOnly`.
  void Print(FindOutput& out, bool countOnly, bool reasons, bool grades, std::size_t limit);
  long Count() const { return static_cast<long>(kept_.size()); }

 private:
  struct Kept {
    int steps;
    int grade;
    std::string text;  // Windows-1252
    const std::string* why;
  };
  void Keep(WordId id, std::string_view text);

  const WordStore& store_;
  const RelatedWords& related_;
  std::vector<Kept> kept_;
};

}  // namespace lom

#endif
