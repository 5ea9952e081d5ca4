// The search core (see SearchCore.h): the pieces, the workers' scan, and the
// delivery in order.
#include "search/SearchCore.h"

#include <algorithm>
#include <new>

#include "pattern/MatchEngine.h"
#include "search/WorkerThreads.h"

namespace lom {

// A worker's own matcher, compiled on its own thread when it first scans,
// and the matches of its current step.
struct SearchCore::Worker {
  std::unique_ptr<MatchEngine> engine;
  int length = 0;  // the length the engine is set to
  std::vector<WordId> found;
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
  auto first = std::make_unique<Worker>();
  first->engine = CompileFor(request_);
  compiled_ = first->engine->IsCompiled();
  errorText_ = first->engine->ErrorText();
  if (compiled_) {
    lowest_ = first->engine->LowestLength();
    highest_ = std::min(first->engine->HighestLength(), qdx::kMaxWordLetters);
  }
  workers_.push_back(std::move(first));
  // Delivering takes no memory of its own (DeliverReady).
  batch_.reserve(kPieceRows);
  told_.reserve(qdx::kMaxSlots);
  done_.reserve(qdx::kMaxSlots);
  const WordStore& store = *request_.store;
  for (int length = lowest_; compiled_ && length <= highest_; ++length) {
    const std::uint32_t rows = store.Rows(length);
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

bool SearchCore::Complete() const { return head_ == pieces_.size(); }

bool SearchCore::Run(SearchSink& sink, int threads) {
  if (!compiled_ || outOfMemory_) return Complete();
  int wanted = std::max(1, threads);
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      nextPiece_ = head_;
      workerFailed_ = false;
      const std::size_t left = std::max<std::size_t>(pieces_.size() - head_, 1);
      wanted = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(wanted), left));
    }
    try {
      while (static_cast<int>(workers_.size()) < wanted) workers_.push_back(std::make_unique<Worker>());
    } catch (const std::bad_alloc&) {
      wanted = std::max(1, static_cast<int>(workers_.size()));
    }
    RunOnThreads(wanted, [this, &sink](int worker) { Work(worker, sink); });
    Deliver(sink);
    if (Complete() || outOfMemory_ || stop_.load(std::memory_order_relaxed)) break;
    if (!workerFailed_) continue;
    // What the threads took beside them may be what the search lacks: one
    // thread alone needs the least, and gives the same matches.
    if (wanted == 1) {
      outOfMemory_ = true;
      break;
    }
    wanted = 1;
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
          if (!candidate.taken && candidate.next < candidate.end) piece = &candidate;
        }
        if (!piece || stop_.load(std::memory_order_relaxed) || outOfMemory_) return;
        piece->taken = true;
      }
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

void SearchCore::Scan(Worker& worker, Piece& piece, SearchSink& sink) {
  if (!worker.engine) worker.engine = CompileFor(request_);
  MatchEngine& engine = *worker.engine;
  const int length = piece.length;
  if (worker.length != length) {
    engine.SetLength(length);
    worker.length = length;
  }
  const LengthBlock& block = request_.store->Block(length);
  const std::uint32_t* masks = block.Masks();
  const std::uint32_t need = RequiredMask(engine, length);
  const bool everyWord = engine.Required().TestsNoLetter();
  const WordId first = request_.store->FirstId(length);
  std::uint32_t row = piece.next;
  while (row < piece.end) {
    const std::uint32_t stepEnd = std::min(piece.end, row + kStepRows);
    worker.found.clear();
    if (everyWord) {
      for (; row < stepEnd; ++row) worker.found.push_back(first + row);
    } else {
      for (; row < stepEnd; ++row) {
        if ((masks[row] & need) == need && engine.MatchWord(block.Row(row))) worker.found.push_back(first + row);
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
    if (stop_.load(std::memory_order_relaxed)) break;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  piece.taken = false;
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
    // Matches taken from the pieces may not have reached the sink: the search
    // cannot go on and still say it listed every match.
    if (!lock.owns_lock()) lock.lock();
    outOfMemory_ = true;
    stop_.store(true, std::memory_order_relaxed);
  }
  delivering_ = false;
}

// Moves what is ready into the batch, a few thousand at a time, and hands
// it to the sink outside the lock. Nothing here takes memory: a delivery
// that failed half-way would have taken matches from the pieces that never
// reached the sink.
void SearchCore::DeliverReady(SearchSink& sink, std::unique_lock<std::mutex>& lock) {
  do {
    deliverAgain_ = false;
    batch_.clear();
    told_.clear();
    done_.clear();
    while (head_ < pieces_.size() && batch_.size() < batch_.capacity()) {
      Piece& piece = pieces_[head_];
      const std::size_t room = batch_.capacity() - batch_.size();
      const std::size_t take = std::min(room, piece.found.size() - piece.delivered);
      const auto from = piece.found.begin() + static_cast<std::ptrdiff_t>(piece.delivered);
      batch_.insert(batch_.end(), from, from + static_cast<std::ptrdiff_t>(take));
      piece.delivered += take;
      if (piece.delivered < piece.found.size()) {
        deliverAgain_ = true;  // the batch is full
        break;
      }
      if (piece.next < piece.end) break;
      if (piece.lastOfLength) done_.push_back(piece.length);
      if (piece.lastOfLength && !request_.store->Damage(piece.length).empty()) {
        told_.push_back({batch_.size(), piece.length});
      }
      std::vector<WordId>().swap(piece.found);
      piece.delivered = 0;
      ++head_;
    }
    int length = 0;
    std::uint32_t scanned = 0;
    if (head_ < pieces_.size()) {
      length = pieces_[head_].length;
      for (std::size_t i = head_; i < pieces_.size() && pieces_[i].length == length; ++i) {
        scanned += pieces_[i].next - pieces_[i].begin;
      }
      // The pieces of the length before the head are done.
      scanned += pieces_[head_].begin;
    }
    lock.unlock();
    std::size_t told = 0;
    for (const Told& t : told_) {
      if (t.after > told) sink.AddMatches(batch_.data() + told, t.after - told);
      told = t.after;
      sink.ReportDamage(t.length, request_.store->Damage(t.length));
    }
    if (batch_.size() > told) sink.AddMatches(batch_.data() + told, batch_.size() - told);
    for (int whole : done_) sink.ShowProgress(whole, request_.store->Rows(whole), request_.store->Rows(whole));
    if (length > 0) sink.ShowProgress(length, scanned, request_.store->Rows(length));
    lock.lock();
  } while (deliverAgain_);
}

}  // namespace lom
