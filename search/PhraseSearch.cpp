// The search for answers of several words (see PhraseSearch.h).
#include "search/PhraseSearch.h"

#include <algorithm>
#include <cmath>

#include "pattern/MatchEngine.h"
#include "search/LetterVariables.h"
#include "search/WorkerThreads.h"

namespace lom {

struct PhraseSearch::Found {
  std::uint32_t commonness = 0;  // the rarest word's
  int words = 0;
  std::uint32_t indices[kMaxPhraseWords] = {};  // in printed order
};

struct PhraseSearch::Pass {
  std::size_t begin = 0;  // the rarest words it covers, as indices
  std::size_t end = 0;
  std::vector<std::uint8_t> done;  // per rarest word
  std::vector<Found> found;
  bool collected = false;  // every rarest word done, found sorted
  bool trimmed = false;    // found holds only the first answers
  std::size_t next = 0;    // found's first not yet delivered
  // Found again after a trimmed delivery: only the answers after the last
  // one delivered are kept.
  bool resumed = false;
  Found after;
};

struct PhraseSearch::Worker {
  // What is left of the anagram's letters: counts, their number and hash,
  // and the wildcards.
  int pool[128] = {};
  int poolLeft = 0;
  std::uint64_t poolHash = 0;
  int blanks = 0;
  int total = 0;  // letters of the words chosen
  std::uint32_t chosen[kMaxPhraseWords] = {};
  std::uint32_t masks[kMaxPhraseWords + 1] = {};
  // Per depth, per letter of its word: whether it came from the pool.
  bool fromPool[kMaxPhraseWords][qdx::kMaxSlots] = {};
  std::vector<std::uint32_t> lists[kMaxPhraseWords];
  std::vector<Found> found;
  unsigned steps = 0;
  std::unique_ptr<MatchEngine> engine;  // for a pattern that is no anagram
  int engineLength = 0;
  LetterCode joined[kMaxPhraseWords * qdx::kMaxSlots + 1];
  std::string text;
  WordText wordText;
};

PhraseSearch::PhraseSearch(PhraseRequest request) : request_(std::move(request)), limit_(request_.limit) { Prepare(); }

PhraseSearch::~PhraseSearch() = default;

void PhraseSearch::Prepare() {
  store_ = request_.store.get();
  if (request_.words < 1 || request_.words > kMaxPhraseWords) {
    errorText_ = "an answer has from 1 to 4 words";
    return;
  }
  const Alphabet& alphabet = store_->Letters();
  compiledPattern_ = request_.pattern;
  if (request_.filter.letterVariables) {
    LetterVariables found = FindLetterVariables(request_.pattern, alphabet);
    if (found.error) {
      errorText_ = found.error;
      return;
    }
    compiledPattern_ = std::move(found.pattern);
    variables_ = std::move(found.variables);
  }
  // The pattern is compiled whatever it is: a mistake in it is told as a
  // search of single words would tell it.
  MatchEngine engine;
  engine.SetMinimumLetters(request_.shortest);
  engine.SetMaximumLetters(request_.longest);
  engine.Compile(compiledPattern_, alphabet);
  if (!engine.IsCompiled()) {
    errorText_ = engine.ErrorText();
    return;
  }
  compiled_ = true;
  const int shortest = std::max(request_.shortest, 1);
  const int longest = std::min(request_.longest, static_cast<int>(qdx::kMaxWordLetters));
  byCounts_ = ReadAnagramLetters(compiledPattern_, alphabet, anagram_);
  if (byCounts_) {
    lowestTotal_ = std::max(shortest, anagram_.letters + anagram_.blanks);
    highestTotal_ = anagram_.extra ? longest : std::min(longest, anagram_.letters + anagram_.blanks);
  } else {
    lowestTotal_ = engine.LowestLength();
    highestTotal_ = std::min(engine.HighestLength(), longest);
    for (int total = lowestTotal_; total <= highestTotal_; ++total) {
      const LetterSet required = engine.Required().ForLength(total);
      for (int code = 0; code < 128; ++code) {
        if (required.Has(static_cast<LetterCode>(code))) requiredMask_[total] |= LetterBit(code);
      }
    }
  }
  maxWords_ = request_.words;
  const Enumeration& enumeration = request_.filter.enumeration;
  if (!enumeration.Empty()) {
    lowestTotal_ = std::max(lowestTotal_, enumeration.TotalLetters());
    highestTotal_ = std::min(highestTotal_, enumeration.TotalLetters());
    maxWords_ = std::min(maxWords_, static_cast<int>(enumeration.letters.size()));
  }

  // --without keeps words out; --with and the variables are tested on the
  // joined letters, the enumeration on the joined text.
  std::uint32_t refusedMask = 0;
  for (const char c : request_.filter.withoutLetters) {
    const LetterCode code = alphabet.letterCodes[static_cast<unsigned char>(c)];
    if (code == kNotALetter) continue;
    refused_[code] = true;
    if (code < 31) refusedMask |= LetterBit(code);
  }
  MatchFilterOptions joined;
  joined.withLetters = request_.filter.withLetters;
  joined.letterVariables = request_.filter.letterVariables;
  filter_ = MatchFilter(joined, variables_, alphabet);
  filterActive_ = filter_.Active();

  if (lowestTotal_ > highestTotal_) return;  // no answer can be
  PhraseWordRules rules;
  rules.anagram = byCounts_ ? &anagram_ : nullptr;
  rules.longest = highestTotal_;
  rules.refusedMask = refusedMask;
  rules.refused = request_.filter.withoutLetters.empty() ? nullptr : refused_;
  rules.enumeration = enumeration.Empty() ? nullptr : &enumeration;
  words_ = std::make_unique<PhraseWords>(*store_, rules);
  std::size_t begin = 0;
  for (const std::size_t end : words_->TierEnds()) {
    Pass pass;
    pass.begin = begin;
    pass.end = end;
    pass.done.assign(end - begin, 0);
    passes_.push_back(std::move(pass));
    begin = end;
  }
  for (std::size_t rarest = 0; rarest < words_->Count(); ++rarest) {
    totalWeight_ += WeightOf(static_cast<std::uint32_t>(rarest));
  }
}

bool PhraseSearch::Complete() const { return pass_ >= passes_.size(); }

bool PhraseSearch::LimitReached() const { return limit_ > 0 && delivered_ >= limit_ && !Complete(); }

// The sets a rarest word heads grow as the words before it to the power of
// the words that may join it.
double PhraseSearch::WeightOf(std::uint32_t rarest) const {
  return std::pow(static_cast<double>(rarest) + 1, maxWords_ - 1);
}

bool PhraseSearch::Run(PhraseSink& sink, int threads) {
  if (!compiled_) return false;
  while (pass_ < passes_.size()) {
    if (Stopping() || (limit_ > 0 && delivered_ >= limit_)) return false;
    Pass& pass = passes_[pass_];
    if (!pass.collected) {
      Collect(pass, threads);
      if (!pass.collected) return false;
      sink.ShowProgress(Progress());
    }
    if (!Deliver(pass, sink)) return false;
    if (pass.trimmed) {
      // The pass had more answers than it kept: it is found again, and
      // goes on after the last answer it gave.
      pass.after = pass.found.back();
      pass.resumed = true;
      pass.collected = false;
      pass.trimmed = false;
      pass.found.clear();
      pass.next = 0;
      std::fill(pass.done.begin(), pass.done.end(), 0);
      continue;
    }
    pass.found = std::vector<Found>();
    ++pass_;
  }
  progress_.store(1.0, std::memory_order_relaxed);
  sink.ShowProgress(1.0);
  return true;
}

namespace {

struct Rarest {
  std::vector<std::uint32_t> pending;
  std::atomic<std::size_t> next{0};
};

}  // namespace

void PhraseSearch::Collect(Pass& pass, int threads) {
  Rarest rarest;
  for (std::size_t i = pass.begin; i < pass.end; ++i) {
    if (!pass.done[i - pass.begin]) rarest.pending.push_back(static_cast<std::uint32_t>(i));
  }
  // A pass of few words is not worth a thread's start.
  const int wanted = static_cast<int>(std::min<std::size_t>(std::max(threads, 1), rarest.pending.size() / 16 + 1));
  while (static_cast<int>(workers_.size()) < wanted) workers_.push_back(std::make_unique<Worker>());
  RunOnThreads(wanted, [&](int index) {
    Worker& worker = *workers_[index];
    for (;;) {
      const std::size_t k = rarest.next.fetch_add(1, std::memory_order_relaxed);
      if (k >= rarest.pending.size() || Stopping()) return;
      worker.found.clear();
      if (!TryRarest(worker, rarest.pending[k])) return;
      const std::lock_guard<std::mutex> lock(mutex_);
      for (const Found& found : worker.found) {
        if (!pass.resumed || Earlier(pass.after, found)) pass.found.push_back(found);
      }
      pass.done[rarest.pending[k] - pass.begin] = 1;
      doneWeight_ += WeightOf(rarest.pending[k]);
      progress_.store(totalWeight_ > 0 ? doneWeight_ / totalWeight_ : 1.0, std::memory_order_relaxed);
      Trim(pass);
    }
  });
  if (std::find(pass.done.begin(), pass.done.end(), 0) != pass.done.end()) return;
  std::sort(pass.found.begin(), pass.found.end(), [this](const Found& a, const Found& b) { return Earlier(a, b); });
  if (pass.trimmed) pass.found.resize(std::min(pass.found.size(), Room()));
  pass.collected = true;
}

// Answers rank by their rarest word's commonness, then by their words' ranks
// in printed order.
bool PhraseSearch::Earlier(const Found& a, const Found& b) const {
  if (a.commonness != b.commonness) return a.commonness < b.commonness;
  for (int i = 0; i < a.words && i < b.words; ++i) {
    const std::uint32_t ra = (*words_)[a.indices[i]].rank;
    const std::uint32_t rb = (*words_)[b.indices[i]].rank;
    if (ra != rb) return ra < rb;
  }
  return a.words < b.words;
}

// The answers a pass keeps: what the limit leaves room for, and never more
// than memory should hold at once.
std::size_t PhraseSearch::Room() const {
  const std::size_t most = std::max<std::size_t>(request_.mostKept, 1);
  if (limit_ == 0) return most;
  return std::min(most, limit_ > delivered_ ? limit_ - delivered_ : 0);
}

void PhraseSearch::Trim(Pass& pass) {
  const std::size_t keep = Room();
  if (pass.found.size() <= keep + keep / 2 + 4096) return;
  std::nth_element(pass.found.begin(), pass.found.begin() + static_cast<std::ptrdiff_t>(keep), pass.found.end(),
                   [this](const Found& a, const Found& b) { return Earlier(a, b); });
  pass.found.resize(keep);
  pass.trimmed = true;
}

bool PhraseSearch::TryRarest(Worker& worker, std::uint32_t rarest) {
  for (int code = 0; code < 128; ++code) worker.pool[code] = anagram_.counts[code];
  worker.poolLeft = byCounts_ ? anagram_.letters : 0;
  worker.poolHash = 0;
  for (int code = 0; code < 128; ++code) worker.poolHash += anagram_.counts[code] * LetterHash(code);
  worker.blanks = anagram_.blanks;
  worker.total = 0;
  worker.masks[0] = 0;
  if (!Take(worker, 0, rarest)) return true;
  worker.chosen[0] = rarest;
  if (Ends(worker, 1)) Answer(worker, 1);
  bool going = true;
  if (GoesOn(worker, 1)) {
    if (LastDepth(1)) {
      going = Exact() ? LastWord(worker, 1, rarest) : LastHolding(worker, 1, rarest);
    } else {
      std::vector<std::uint32_t>& list = worker.lists[1];
      list.clear();
      for (std::uint32_t index = 0; index <= rarest && going; ++index) {
        if (Fits(worker, 1, index)) list.push_back(index);
        going = Looks(worker);
      }
      if (going) going = Extend(worker, 1, list.data(), list.size());
    }
  }
  Give(worker, 0, rarest);
  return going;
}

bool PhraseSearch::Looks(Worker& worker) { return (++worker.steps % kStepsBetweenLooks) != 0 || !Stopping(); }

bool PhraseSearch::Fits(Worker& worker, int depth, std::uint32_t index) {
  // Only the last word must take exactly what is left.
  if (LastDepth(depth) && Exact() && (*words_)[index].length != worker.poolLeft + worker.blanks) return false;
  if (!Take(worker, depth, index)) return false;
  Give(worker, depth, index);
  return true;
}

bool PhraseSearch::Extend(Worker& worker, int depth, const std::uint32_t* candidates, std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    if (!Looks(worker)) return false;
    const std::uint32_t index = candidates[k];
    if (!Take(worker, depth, index)) continue;
    worker.chosen[depth] = index;
    if (Ends(worker, depth + 1)) Answer(worker, depth + 1);
    bool going = true;
    if (GoesOn(worker, depth + 1)) {
      if (LastDepth(depth + 1)) {
        going = Exact() ? LastWord(worker, depth + 1, index) : LastHolding(worker, depth + 1, index);
      } else {
        // The next word's candidates: those of this one up to it that fit
        // what is left.
        std::vector<std::uint32_t>& list = worker.lists[depth + 1];
        list.clear();
        for (std::size_t j = 0; j <= k && going; ++j) {
          if (Fits(worker, depth + 1, candidates[j])) list.push_back(candidates[j]);
          going = Looks(worker);
        }
        if (going) going = Extend(worker, depth + 1, list.data(), list.size());
      }
    }
    Give(worker, depth, index);
    if (!going) return false;
  }
  return true;
}

// The last word takes exactly the letters left and as many more as there
// are wildcards left. It is looked up by the hash of those letters, for
// each way of choosing the wildcards' letters, or, when there are more
// such ways than words of its length to try, sought among those.
bool PhraseSearch::LastWord(Worker& worker, int depth, std::uint32_t highest) {
  const int length = worker.poolLeft + worker.blanks;
  if (length > qdx::kMaxWordLetters) return true;
  const std::vector<std::uint32_t>& ofLength = words_->OfLength(length);
  const std::size_t toTry =
      static_cast<std::size_t>(std::upper_bound(ofLength.begin(), ofLength.end(), highest) - ofLength.begin());
  const std::vector<LetterCode>& letters = words_->Letters();
  // Multisets of `blanks` letters from the words' letters.
  double ways = 1;
  for (int k = 0; k < worker.blanks; ++k) ways = ways * static_cast<double>(letters.size() + k) / (k + 1);
  if (ways > static_cast<double>(toTry)) {
    for (std::size_t k = 0; k < toTry; ++k) TryLast(worker, depth, ofLength[k]);
    return Looks(worker);
  }
  int chosen[kMaxPhraseWords * qdx::kMaxSlots] = {};
  const int blanks = worker.blanks;
  const std::uint64_t pool = worker.poolHash;
  for (;;) {
    std::uint64_t hash = pool;
    for (int k = 0; k < blanks; ++k) hash += LetterHash(letters[chosen[k]]);
    const auto range = words_->WithHash(hash);
    for (const std::uint32_t* at = range.first; at != range.second && *at <= highest; ++at) {
      if ((*words_)[*at].length == length) TryLast(worker, depth, *at);
    }
    // The next multiset: choices never falling.
    int k = blanks - 1;
    while (k >= 0 && chosen[k] + 1 == static_cast<int>(letters.size())) --k;
    if (k < 0) break;
    ++chosen[k];
    for (int j = k + 1; j < blanks; ++j) chosen[j] = chosen[k];
  }
  return Looks(worker);
}

// With a `*`, or a pattern that is no anagram, the last word may be any
// word; but it must hold every letter the answer needs that the words
// before it lack, so only the words holding the rarest of those are tried.
bool PhraseSearch::LastHolding(Worker& worker, int depth, std::uint32_t highest) {
  std::uint32_t needed = requiredMask_[lowestTotal_] & ~worker.masks[depth];
  for (int code = 0; code < 128; ++code) {
    if (worker.pool[code] > 0) needed |= LetterBit(static_cast<LetterCode>(code));
  }
  if (needed == 0) {
    for (std::uint32_t index = 0; index <= highest; ++index) {
      TryLast(worker, depth, index);
      if (!Looks(worker)) return false;
    }
    return true;
  }
  const std::vector<std::uint32_t>* fewest = nullptr;
  for (int bit = 0; bit < 32; ++bit) {
    if ((needed >> bit & 1) && (!fewest || words_->Holding(bit).size() < fewest->size())) {
      fewest = &words_->Holding(bit);
    }
  }
  for (const std::uint32_t index : *fewest) {
    if (index > highest) break;
    if (((*words_)[index].mask & needed) == needed) TryLast(worker, depth, index);
    if (!Looks(worker)) return false;
  }
  return true;
}

void PhraseSearch::TryLast(Worker& worker, int depth, std::uint32_t index) {
  if (!Take(worker, depth, index)) return;
  worker.chosen[depth] = index;
  if (Ends(worker, depth + 1)) Answer(worker, depth + 1);
  Give(worker, depth, index);
}

bool PhraseSearch::Take(Worker& worker, int depth, std::uint32_t index) {
  const PhraseWord& word = (*words_)[index];
  if (worker.total + word.length > highestTotal_) return false;
  bool* fromPool = worker.fromPool[depth];
  const bool exact = Exact();
  int beyond = 0;
  for (int i = 0; i < word.length; ++i) {
    const LetterCode c = word.letters[i];
    if (worker.pool[c] > 0) {
      --worker.pool[c];
      fromPool[i] = true;
    } else {
      fromPool[i] = false;
      ++beyond;
    }
  }
  if (exact && beyond > worker.blanks) {
    for (int i = 0; i < word.length; ++i) {
      if (fromPool[i]) ++worker.pool[word.letters[i]];
    }
    return false;
  }
  const int taken = word.length - beyond;
  worker.poolLeft -= taken;
  if (exact) worker.blanks -= beyond;
  for (int i = 0; i < word.length; ++i) {
    if (fromPool[i]) worker.poolHash -= LetterHash(word.letters[i]);
  }
  worker.total += word.length;
  worker.masks[depth + 1] = worker.masks[depth] | word.mask;
  return true;
}

void PhraseSearch::Give(Worker& worker, int depth, std::uint32_t index) {
  const PhraseWord& word = (*words_)[index];
  const bool* fromPool = worker.fromPool[depth];
  int beyond = 0;
  for (int i = 0; i < word.length; ++i) {
    if (fromPool[i]) {
      ++worker.pool[word.letters[i]];
      ++worker.poolLeft;
      worker.poolHash += LetterHash(word.letters[i]);
    } else {
      ++beyond;
    }
  }
  if (Exact()) worker.blanks += beyond;
  worker.total -= word.length;
}

bool PhraseSearch::Ends(const Worker& worker, int words) const {
  if (worker.total < lowestTotal_ || worker.poolLeft > 0) return false;
  if (Exact()) return worker.blanks == 0;
  return (worker.masks[words] & requiredMask_[worker.total]) == requiredMask_[worker.total];
}

bool PhraseSearch::GoesOn(const Worker& worker, int words) const {
  if (words >= maxWords_ || worker.total >= highestTotal_) return false;
  // What is left must fit in the letters still allowed.
  return worker.poolLeft + (Exact() ? worker.blanks : 0) <= highestTotal_ - worker.total;
}

void PhraseSearch::Answer(Worker& worker, int words) {
  std::uint32_t order[kMaxPhraseWords];
  std::copy(worker.chosen, worker.chosen + words, order);
  // At most four: sorted in place, the way the compiler can see through.
  for (int i = 1; i < words; ++i) {
    for (int j = i; j > 0 && order[j] < order[j - 1]; --j) std::swap(order[j], order[j - 1]);
  }
  const std::uint32_t commonness = (*words_)[order[words - 1]].commonness;
  // Commonest first is the first order tried, and with no enumeration
  // the only one printed unless all are asked for.
  const bool everyOrder = request_.allOrders || !request_.filter.enumeration.Empty();
  do {
    if (!OrderPasses(worker, order, words)) continue;
    Found found;
    found.commonness = commonness;
    found.words = words;
    std::copy(order, order + words, found.indices);
    worker.found.push_back(found);
    if (!everyOrder) return;
  } while (std::next_permutation(order, order + words));
}

bool PhraseSearch::OrderPasses(Worker& worker, const std::uint32_t* order, int words) {
  if (!request_.filter.enumeration.Empty()) {
    worker.text.clear();
    for (int i = 0; i < words; ++i) {
      if (i > 0) worker.text += ' ';
      worker.text += store_->Text((*words_)[order[i]].id, worker.wordText);
    }
    if (!request_.filter.enumeration.Fits(worker.text, store_->Letters())) return false;
  }
  if (byCounts_ && !filterActive_) return true;
  int total = 0;
  for (int i = 0; i < words; ++i) {
    const PhraseWord& word = (*words_)[order[i]];
    std::copy(word.letters, word.letters + word.length, worker.joined + total);
    total += word.length;
  }
  worker.joined[total] = kCodeWordEnd;
  if (!byCounts_) {
    if (!worker.engine) {
      worker.engine = std::make_unique<MatchEngine>();
      worker.engine->Compile(compiledPattern_, store_->Letters());
      worker.engineLength = 0;
    }
    if (worker.engineLength != total) {
      worker.engine->SetLength(total);
      worker.engineLength = total;
    }
    if (!worker.engine->MatchWord(worker.joined)) return false;
  }
  return !filterActive_ || filter_.KeepsLetters(worker.joined, total);
}

bool PhraseSearch::Deliver(Pass& pass, PhraseSink& sink) {
  Phrase phrases[kBatch];
  while (pass.next < pass.found.size()) {
    if (Stopping()) return false;
    std::size_t count = std::min(kBatch, pass.found.size() - pass.next);
    if (limit_ > 0) {
      if (delivered_ >= limit_) return false;
      count = std::min(count, limit_ - delivered_);
    }
    texts_.clear();
    texts_.reserve(kBatch * kMaxPhraseWords * kWordTextSize);
    WordText text;
    for (std::size_t i = 0; i < count; ++i) {
      const Found& found = pass.found[pass.next + i];
      Phrase& phrase = phrases[i];
      phrase.words = found.words;
      const std::size_t begin = texts_.size();
      for (int w = 0; w < found.words; ++w) {
        phrase.ids[w] = (*words_)[found.indices[w]].id;
        if (w > 0) texts_ += ' ';
        texts_ += store_->Text(phrase.ids[w], text);
      }
      phrase.text = std::string_view(texts_.data() + begin, texts_.size() - begin);
    }
    sink.AddPhrases(phrases, count);
    pass.next += count;
    delivered_ += count;
  }
  return true;
}

}  // namespace lom
