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

// Called on the thread that runs the phrase search: each batch of answers
// is copied and posted, as the single words' batches are.
class SearchRunner::PhraseSink : public lom::PhraseSink {
 public:
  PhraseSink(SearchRunner& runner, unsigned run) : runner_(runner), run_(run) {}

  void AddPhrases(const Phrase* phrases, std::size_t count) override {
    std::vector<std::string> batch;
    batch.reserve(count);
    for (std::size_t i = 0; i < count; ++i) batch.emplace_back(phrases[i].text);
    SearchRunner* runner = &runner_;
    const unsigned run = run_;
    QMetaObject::invokeMethod(
        runner,
        [runner, run, batch = std::move(batch)] {
          if (runner->Counts(run)) emit runner->PhrasesFound(batch);
        },
        Qt::QueuedConnection);
  }

  void ShowProgress(double fraction) override {
    SearchRunner* runner = &runner_;
    const unsigned run = run_;
    const int thousandths = static_cast<int>(fraction * 1000 + 0.5);
    QMetaObject::invokeMethod(
        runner,
        [runner, run, thousandths] {
          if (runner->Counts(run)) emit runner->PhraseProgressChanged(thousandths);
        },
        Qt::QueuedConnection);
  }

 private:
  SearchRunner& runner_;
  const unsigned run_;
};

SearchRunner::SearchRunner(QObject* parent) : QObject(parent) {}

SearchRunner::~SearchRunner() {
  if (core_) core_->Stop();
  if (phrases_) phrases_->Stop();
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
  phrases_.reset();
  auto sink = std::make_shared<Sink>(*this, run_ + 1);
  sinks_[run_ + 1] = sink;
  // The thread holds the core and the sink for as long as it runs.
  Start([core, sink, threads] { return core->Run(*sink, threads); });
}

void SearchRunner::Run(std::shared_ptr<PhraseSearch> phrases, int threads) {
  Wait();
  core_.reset();
  phrases_ = phrases;
  auto sink = std::make_shared<PhraseSink>(*this, run_ + 1);
  Start([phrases, sink, threads] { return phrases->Run(*sink, threads); });
}

void SearchRunner::Start(std::function<bool()> job) {
  const unsigned run = ++run_;
  ended_ = false;
  auto search = [this, job = std::move(job), run] {
    const bool complete = job();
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
  if (!Running()) return;
  if (core_) core_->Stop();
  if (phrases_) phrases_->Stop();
}

void SearchRunner::Abandon() {
  if (core_) core_->Stop();
  if (phrases_) phrases_->Stop();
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
  phrases_.reset();
}

}  // namespace lom
