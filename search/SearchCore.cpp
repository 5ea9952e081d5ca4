// The search core (see SearchCore.h): the pieces, the workers' scan, and the
// delivery in order.
#include "search/SearchCore.h"

#include <algorithm>
#include <new>

#include "dictionary/WordReader.h"
#include "pattern/MatchEngine.h"
#include "search/WorkerThreads.h"

namespace lom {

// A worker's own matcher, compiled on its own thread when it first scans,
// and the matches of its current step.
struct SearchCore::Worker {
  std::unique_ptr<MatchEngine> engine;
  int length = 0;  // the length the engine is set to
  std::vector<WordId> found;
  std::string texts;  // read from the file, with where each ends
  std::vector<std::uint32_t> textEnds;
};

namespace {

std::unique_ptr<MatchEngine> CompileFor(const SearchRequest& request) {
  auto engine = std::make_unique<MatchEngine>();
  engine->SetMinimumLetters(request.shortest);
  engine->SetMaximumLetters(request.longest);
  engine->Compile(request.pattern, request.store->Letters());
  return engine;
}

// The letters a match of `length` letters holds, as a word's letter mask
// shows them.
std::uint32_t RequiredMask(const MatchEngine& engine, int length) {
  const LetterSet letters = engine.Required().ForLength(length);
  std::uint32_t mask = 0;
  for (int code = 0; code < 128; ++code) {
    if (letters.Has(static_cast<LetterCode>(code))) mask |= LetterBit(static_cast<LetterCode>(code));
  }
  return mask;
}

}  // namespace

SearchCore::SearchCore(SearchRequest request) : request_(std::move(request)) {
  const Alphabet& alphabet = request_.store->Letters();
  std::vector<LetterVariable> variables;
  if (request_.filter.letterVariables) {
    LetterVariables found = FindLetterVariables(request_.pattern, alphabet);
    if (found.error) {
      errorText_ = found.error;
      return;
    }
    // The workers compile the pattern with its digits as wildcards.
    request_.pattern = std::move(found.pattern);
    variables = std::move(found.variables);
  }
  filter_ = MatchFilter(request_.filter, std::move(variables), alphabet);
  auto first = std::make_unique<Worker>();
  first->engine = CompileFor(request_);
  compiled_ = first->engine->IsCompiled();
  errorText_ = first->engine->ErrorText();
  everyWord_ = compiled_ && first->engine->Required().TestsNoLetter();
  if (compiled_) {
    lowest_ = first->engine->LowestLength();
    highest_ = std::min(first->engine->HighestLength(), qdx::kMaxWordLetters);
    if (filter_.OnlyLength() > 0) {
      lowest_ = std::max(lowest_, filter_.OnlyLength());
      highest_ = std::min(highest_, filter_.OnlyLength());
    }
  }
  workers_.push_back(std::move(first));
  // Delivering takes no memory of its own (DeliverReady).
  reading_ = request_.file >= 0;
  batch_.reserve(kPieceRows);
  if (reading_) batchTexts_.reserve(batch_.capacity());
  done_.reserve(qdx::kMaxSlots);
  const WordStore& store = *request_.store;
  for (int length = lowest_; compiled_ && length <= highest_; ++length) {
    const std::uint32_t rows = RowsSearched(length);
    if (reading_) {
      // Whether a length's block can be read is learnt by reading it.
      if (length >= store.Source().slotCount) continue;
      // A row limit of 0 leaves nothing of the length to read.
      if (rows == 0 && store.Rows(length) > 0) continue;
      Piece piece;
      piece.length = length;
      piece.end = rows;
      piece.lastOfLength = true;
      pieces_.push_back(std::move(piece));
      continue;
    }
    // A length without words is no step of the search, unless reading it
    // failed: that is told in its place.
    if (rows == 0 && store.Damage(length).empty()) continue;
    std::uint32_t begin = 0;
    do {
      Piece piece;
      piece.length = length;
      piece.begin = piece.next = begin;
      piece.end = std::min(rows, begin + kPieceRows);
      begin = piece.end;
      piece.lastOfLength = begin == rows;
      pieces_.push_back(std::move(piece));
    } while (begin < rows);
  }
}

SearchCore::~SearchCore() = default;

std::uint32_t SearchCore::RowsSearched(int length) const {
  const std::uint32_t rows = request_.store->Rows(length);
  const auto at = static_cast<std::size_t>(length);
  return at < request_.rowLimits.size() ? std::min(rows, request_.rowLimits[at]) : rows;
}

bool SearchCore::Complete() const { return head_ == pieces_.size(); }

bool SearchCore::Run(SearchSink& sink, int threads) {
  if (!compiled_ || outOfMemory_) return Complete();
  int wanted = std::max(1, threads);
  // Rows taken unseen cost only what the sink does with them, which one
  // thread feeds as fast as several: more would only contend for the pieces.
  // Reading the file, decoding is the cost, which threads share.
  // A filter to test is a cost again, unless the rows' masks settle it.
  if (everyWord_ && !reading_ && (!filter_.Active() || filter_.SettledByMasks())) wanted = 1;
  alone_ = wanted > 1;
  aloneUntil_ = std::chrono::steady_clock::now() + kAloneTime;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      nextPiece_ = head_;
      workerFailed_ = false;
      retreat_ = false;
      const std::size_t left = std::max<std::size_t>(pieces_.size() - head_, 1);
      wanted = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(wanted), left));
    }
    try {
      while (static_cast<int>(workers_.size()) < wanted) workers_.push_back(std::make_unique<Worker>());
    } catch (const std::bad_alloc&) {
      wanted = std::max(1, static_cast<int>(workers_.size()));
    }
    RunOnThreads(alone_ ? 1 : wanted, [this, &sink](int worker) { Work(worker, sink); });
    retreat_ = false;
    Deliver(sink);
    if (Complete() || outOfMemory_ || stop_.load(std::memory_order_relaxed)) break;
    if (alone_ && !workerFailed_) {
      alone_ = false;
      continue;
    }
    alone_ = false;
    if (!workerFailed_) continue;
    // What the threads took beside them may be what the search lacks: one
    // thread alone needs the least, and gives the same matches.
    if (wanted == 1) {
      outOfMemory_ = true;
      break;
    }
    // The other workers' compiled patterns go back before the one goes on.
    wanted = 1;
    workers_.resize(1);
  }
  return Complete();
}

void SearchCore::Work(int worker, SearchSink& sink) {
  Worker& w = *workers_[static_cast<std::size_t>(worker)];
  Piece* piece = nullptr;
  try {
    for (;;) {
      piece = nullptr;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        while (nextPiece_ < pieces_.size() && !piece) {
          Piece& candidate = pieces_[nextPiece_++];
          if (!candidate.taken && !Done(candidate)) piece = &candidate;
        }
        if (!piece || Stopping() || outOfMemory_ || AloneTimeOver()) return;
        piece->taken = true;
      }
      if (reading_)
        Read(w, *piece, sink);
      else
        Scan(w, *piece, sink);
    }
  } catch (const std::bad_alloc&) {
    // The step under way is lost, not its piece: the piece goes on from the
    // last step that was kept.
    std::lock_guard<std::mutex> lock(mutex_);
    if (piece) piece->taken = false;
    workerFailed_ = true;
  }
}

MatchEngine& SearchCore::EngineFor(Worker& worker, int length) {
  if (!worker.engine) worker.engine = CompileFor(request_);
  if (worker.length != length) {
    worker.engine->SetLength(length);
    worker.length = length;
  }
  return *worker.engine;
}

void SearchCore::Scan(Worker& worker, Piece& piece, SearchSink& sink) {
  const int length = piece.length;
  MatchEngine& engine = EngineFor(worker, length);
  const LengthBlock& block = request_.store->Block(length);
  const std::uint32_t* masks = block.Masks();
  const std::uint32_t need = RequiredMask(engine, length);
  // A pattern that tests no letter takes all the words of a length or none:
  // the first row answers for every row.
  const bool lengthDecides = engine.Required().TestsNoLetter();
  const bool everyWord = lengthDecides && engine.MatchWord(block.Row(piece.next));
  const WordId first = request_.store->FirstId(length);
  std::uint32_t row = piece.next;
  while (row < piece.end) {
    const std::uint32_t stepEnd = std::min(piece.end, row + kStepRows);
    worker.found.clear();
    if (everyWord && !filter_.Active()) {
      for (; row < stepEnd; ++row) worker.found.push_back(first + row);
    } else if (everyWord) {
      for (; row < stepEnd; ++row) {
        if (Keeps(block, first, row)) worker.found.push_back(first + row);
      }
    } else if (lengthDecides) {
      row = stepEnd;
    } else if (!filter_.Active()) {
      for (; row < stepEnd; ++row) {
        if ((masks[row] & need) == need && engine.MatchWord(block.Row(row))) worker.found.push_back(first + row);
      }
    } else {
      for (; row < stepEnd; ++row) {
        if ((masks[row] & need) == need && engine.MatchWord(block.Row(row)) && Keeps(block, first, row)) {
          worker.found.push_back(first + row);
        }
      }
    }
    bool head;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      piece.found.insert(piece.found.end(), worker.found.begin(), worker.found.end());
      piece.next = row;
      head = head_ < pieces_.size() && &piece == &pieces_[head_];
    }
    // The first unfinished piece streams; the others wait for it.
    if (head || row == piece.end) Deliver(sink);
    if (request_.afterStep) request_.afterStep();
    if (Stopping() || AloneTimeOver()) break;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  piece.taken = false;
}

bool SearchCore::Keeps(const LengthBlock& block, WordId first, std::uint32_t row) const {
  if (!filter_.KeepsRow(block.Row(row), block.Length(), block.Masks()[row])) return false;
  if (!filter_.NeedsText()) return true;
  WordText text;
  return filter_.KeepsText(request_.store->Text(first + row, text));
}

void SearchCore::Read(Worker& worker, Piece& piece, SearchSink& sink) {
  const int length = piece.length;
  MatchEngine& engine = EngineFor(worker, length);
  worker.found.clear();
  worker.texts.clear();
  worker.textEnds.clear();
  std::string damage;
  const WordStore& store = *request_.store;
  const WordId first = store.FirstId(length);
  // Past a row limit the reading stops: the rest of the block is not decoded.
  const std::uint32_t rows = RowsSearched(length);
  WordReader reader(store.Source(), request_.file);
  if (reader.SeekLength(length)) {
    // The reader hands out no more words than the header counts; the rows
    // may be fewer where the header counts more than the file could hold,
    // and the ids must not run into the next length's.
    std::uint32_t seen = 0;
    bool beyond = false;
    const auto test = [&](const LetterCode* word) {
      if (seen == rows) return beyond = true;
      ++seen;
      return engine.MatchWord(word) && filter_.KeepsLetters(word, length);
    };
    for (;;) {
      const WordReader::Result result = reader.NextMatch(test);
      if (result == WordReader::Result::Matched) {
        if (beyond) break;
        if (!filter_.KeepsText(reader.MatchText())) continue;
        worker.found.push_back(first + seen - 1);
        worker.texts += reader.MatchText();
        worker.textEnds.push_back(static_cast<std::uint32_t>(worker.texts.size()));
      } else if (result != WordReader::Result::BatchDone) {
        if (result == WordReader::Result::ReadFailed) damage = reader.DescribeDamage();
        break;
      }
    }
  } else if (reader.BlockDamage() != WordReader::Damage::None) {
    damage = reader.DescribeDamage();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    piece.found.swap(worker.found);
    piece.texts.swap(worker.texts);
    piece.textEnds.swap(worker.textEnds);
    piece.damage = std::move(damage);
    piece.next = piece.end;
    piece.read = true;
    piece.taken = false;
  }
  Deliver(sink);
  if (request_.afterStep) request_.afterStep();
}

void SearchCore::Deliver(SearchSink& sink) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (delivering_) {
    deliverAgain_ = true;
    return;
  }
  delivering_ = true;
  try {
    DeliverReady(sink, lock);
  } catch (const std::bad_alloc&) {
    // What the sink did not take stays with the pieces, to be delivered
    // again once the workers have left and given back what they hold.
    if (!lock.owns_lock()) lock.lock();
    workerFailed_ = true;
    retreat_ = true;
  }
  delivering_ = false;
}

// Copies what is ready into the batch, a few thousand at a time, hands it to
// the sink outside the lock, and only then takes it from the pieces: a sink
// that could not take it finds it there again. No other thread delivers
// meanwhile, and the workers only add to the pieces, so what was copied is
// still what is ready. A length's damage is told on its own, after its
// matches were taken, and marked told once it was. Nothing here takes memory
// of its own.
void SearchCore::DeliverReady(SearchSink& sink, std::unique_lock<std::mutex>& lock) {
  do {
    deliverAgain_ = false;
    batch_.clear();
    batchTexts_.clear();
    done_.clear();
    std::size_t head = head_;
    std::size_t taken = 0;  // from the piece at `head`, when the batch ends inside it
    int damaged = 0;        // the length whose damage is to be told after the batch
    while (head < pieces_.size() && batch_.size() < batch_.capacity()) {
      const Piece& piece = pieces_[head];
      const std::size_t room = batch_.capacity() - batch_.size();
      const std::size_t take = std::min(room, piece.found.size() - piece.delivered);
      const auto from = piece.found.begin() + static_cast<std::ptrdiff_t>(piece.delivered);
      batch_.insert(batch_.end(), from, from + static_cast<std::ptrdiff_t>(take));
      for (std::size_t i = piece.delivered; reading_ && i < piece.delivered + take; ++i) {
        const std::uint32_t begin = i == 0 ? 0 : piece.textEnds[i - 1];
        batchTexts_.emplace_back(piece.texts.data() + begin, piece.textEnds[i] - begin);
      }
      taken = take;
      if (piece.delivered + take < piece.found.size()) {
        deliverAgain_ = true;  // the batch is full
        break;
      }
      if (!Done(piece)) break;
      if (piece.lastOfLength && !piece.damageTold && !DamageOf(piece).empty()) {
        damaged = piece.length;
        break;
      }
      if (piece.lastOfLength) done_.push_back(piece.length);
      ++head;
      taken = 0;
    }
    int length = 0;
    std::uint32_t scanned = 0;
    if (head < pieces_.size()) {
      length = pieces_[head].length;
      for (std::size_t i = head; i < pieces_.size() && pieces_[i].length == length; ++i) {
        scanned += pieces_[i].next - pieces_[i].begin;
      }
      // The pieces of the length before the head are done.
      scanned += pieces_[head].begin;
    }
    lock.unlock();
    if (!batch_.empty()) {
      if (reading_)
        sink.AddReadMatches(batch_.data(), batchTexts_.data(), batch_.size());
      else
        sink.AddMatches(batch_.data(), batch_.size());
    }
    lock.lock();
    for (; head_ < head; ++head_) {
      std::vector<WordId>().swap(pieces_[head_].found);
      std::string().swap(pieces_[head_].texts);
      std::vector<std::uint32_t>().swap(pieces_[head_].textEnds);
      pieces_[head_].delivered = 0;
    }
    if (head_ < pieces_.size()) pieces_[head_].delivered += taken;
    if (damaged > 0) {
      lock.unlock();
      sink.ReportDamage(damaged, DamageOf(pieces_[head_]));
      lock.lock();
      Piece& piece = pieces_[head_];
      piece.damageTold = true;
      std::vector<WordId>().swap(piece.found);
      std::string().swap(piece.texts);
      std::vector<std::uint32_t>().swap(piece.textEnds);
      piece.delivered = 0;
      ++head_;
      deliverAgain_ = true;
      done_.push_back(damaged);
    }
    lock.unlock();
    for (int whole : done_) sink.ShowProgress(whole, request_.store->Rows(whole), request_.store->Rows(whole));
    if (length > 0 && damaged == 0) sink.ShowProgress(length, scanned, RowsSearched(length));
    lock.lock();
  } while (deliverAgain_);
}

}  // namespace lom
