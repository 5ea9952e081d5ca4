// The window's search thread (see SearchRunner.h).
#include "ui/SearchRunner.h"

#include <QMetaObject>
#include <system_error>

#include "search/WorkerThreads.h"

namespace lom {

// Called on the search's threads, one call at a time: each posts what it has
// to the runner's thread, tagged with its run.
class SearchRunner::Sink : public SearchSink {
 public:
  Sink(SearchRunner& runner, unsigned run) : runner_(runner), run_(run) {}

  void AddMatches(const WordId* ids, std::size_t count) override {
    std::vector<WordId> batch(ids, ids + count);
    SearchRunner* runner = &runner_;
    const unsigned run = run_;
    QMetaObject::invokeMethod(
        runner,
        [runner, run, batch = std::move(batch)] {
          if (runner->Counts(run)) emit runner->MatchesFound(batch);
        },
        Qt::QueuedConnection);
  }

  void ShowProgress(int length, std::uint32_t done, std::uint32_t total) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      length_ = length;
      done_ = done;
      total_ = total;
    }
    // One call waiting is enough: it reads the latest when it runs.
    if (posted_.exchange(true)) return;
    SearchRunner* runner = &runner_;
    const unsigned run = run_;
    QMetaObject::invokeMethod(
        runner, [runner, run] { runner->PostProgress(run); }, Qt::QueuedConnection);
  }

  void ReportDamage(int length, const std::string& text) override {
    SearchRunner* runner = &runner_;
    const unsigned run = run_;
    const QString message = QString::fromLatin1(text.data(), static_cast<int>(text.size()));
    QMetaObject::invokeMethod(
        runner,
        [runner, run, length, message] {
          if (runner->Counts(run)) emit runner->DamageFound(length, message);
        },
        Qt::QueuedConnection);
  }

  // The latest progress, on the runner's thread.
  void TakeProgress(int& length, std::uint32_t& done, std::uint32_t& total) {
    posted_ = false;
    std::lock_guard<std::mutex> lock(mutex_);
    length = length_;
    done = done_;
    total = total_;
  }

 private:
  SearchRunner& runner_;
  const unsigned run_;
  std::mutex mutex_;
  int length_ = 0;
  std::uint32_t done_ = 0;
  std::uint32_t total_ = 0;
  std::atomic<bool> posted_{false};
};

SearchRunner::SearchRunner(QObject* parent) : QObject(parent) {}

SearchRunner::~SearchRunner() {
  if (core_) core_->Stop();
  Wait();
  Forget();
}

void SearchRunner::PostProgress(unsigned run) {
  const auto sink = sinks_.find(run);
  if (!Counts(run) || sink == sinks_.end()) return;
  int length;
  std::uint32_t done, total;
  sink->second->TakeProgress(length, done, total);
  emit ProgressChanged(length, done, total);
}

void SearchRunner::Run(std::shared_ptr<SearchCore> core, int threads) {
  Wait();
  core_ = core;
  const unsigned run = ++run_;
  auto sink = std::make_shared<Sink>(*this, run);
  sinks_[run] = sink;
  ended_ = false;
  // The thread holds the core and the sink for as long as it runs.
  std::shared_ptr<Sink> held = sink;
  auto search = [this, core, held, threads, run] {
    const bool complete = core->Run(*held, threads);
    QMetaObject::invokeMethod(
        this,
        [this, run, complete] {
          sinks_.erase(run);
          if (!Latest(run)) return;
          ended_ = true;
          emit Ended(complete);
        },
        Qt::QueuedConnection);
  };
  try {
    thread_ = std::thread(search);
  } catch (const std::system_error&) {
    // No thread to be had: the search runs here, and still reports through
    // the queue, as it would from its thread.
    search();
  }
}

void SearchRunner::Stop() {
  if (core_ && Running()) core_->Stop();
}

void SearchRunner::Abandon() {
  if (core_) core_->Stop();
  Forget();
}

void SearchRunner::Wait() {
  if (thread_.joinable()) thread_.join();
}

void SearchRunner::Forget() {
  forgotten_ = run_;
  ended_ = true;
  sinks_.clear();
  core_.reset();
}

}  // namespace lom
