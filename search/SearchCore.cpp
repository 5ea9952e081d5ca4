// The search core (see SearchCore.h): the pieces, the workers' scan, and the
// delivery in order.
#include "search/SearchCore.h"

#include <algorithm>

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
  if (!compiled_) return true;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    nextPiece_ = head_;
  }
  const std::size_t left = pieces_.size() - head_;
  const int wanted =
      static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(1, threads)), std::max<std::size_t>(left, 1)));
  while (static_cast<int>(workers_.size()) < wanted) workers_.push_back(std::make_unique<Worker>());
  RunOnThreads(wanted, [this, &sink](int worker) {
    Worker& w = *workers_[static_cast<std::size_t>(worker)];
    for (;;) {
      Piece* piece = nullptr;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        while (nextPiece_ < pieces_.size() && !piece) {
          Piece& candidate = pieces_[nextPiece_++];
          if (!candidate.taken && candidate.next < candidate.end) piece = &candidate;
        }
        if (piece) piece->taken = true;
      }
      if (!piece || stop_.load(std::memory_order_relaxed)) {
        if (piece) {
          std::lock_guard<std::mutex> lock(mutex_);
          piece->taken = false;
        }
        break;
      }
      Scan(w, *piece, sink);
    }
  });
  Deliver(sink);
  return Complete();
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
  std::vector<WordId> batch;
  struct Told {
    std::size_t after;  // matches of the batch before it
    int length;
  };
  std::vector<Told> damage;
  std::vector<int> done;  // lengths searched whole since the last delivery
  do {
    deliverAgain_ = false;
    batch.clear();
    damage.clear();
    done.clear();
    while (head_ < pieces_.size()) {
      Piece& piece = pieces_[head_];
      batch.insert(batch.end(), piece.found.begin() + static_cast<std::ptrdiff_t>(piece.delivered), piece.found.end());
      piece.delivered = piece.found.size();
      if (piece.next < piece.end) break;
      if (piece.lastOfLength) done.push_back(piece.length);
      if (piece.lastOfLength && !request_.store->Damage(piece.length).empty()) {
        damage.push_back({batch.size(), piece.length});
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
    for (const Told& t : damage) {
      if (t.after > told) sink.AddMatches(batch.data() + told, t.after - told);
      told = t.after;
      sink.ReportDamage(t.length, request_.store->Damage(t.length));
    }
    if (batch.size() > told) sink.AddMatches(batch.data() + told, batch.size() - told);
    for (int whole : done) sink.ShowProgress(whole, request_.store->Rows(whole), request_.store->Rows(whole));
    if (length > 0) sink.ShowProgress(length, scanned, request_.store->Rows(length));
    lock.lock();
  } while (deliverAgain_);
  delivering_ = false;
}

}  // namespace lom
