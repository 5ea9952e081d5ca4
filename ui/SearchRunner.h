// SearchRunner: runs the window's searches off the window's thread.
//
// A search core runs on a thread of the runner's own, with worker threads of
// its own beside it, one per core. What it finds reaches the window through
// Qt's queued calls, in the order found: batches of matches, the length and
// progress (the latest only, however often it changes), damage, and at last
// that the run has ended. Everything the runner signals comes on the
// window's thread, and only for the current run: what an earlier run had
// under way when a new one started, or when the runner was told to forget
// it, never arrives.
#ifndef LOM_UI_SEARCHRUNNER_H
#define LOM_UI_SEARCHRUNNER_H

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "search/SearchCore.h"

namespace lom {

class SearchRunner : public QObject {
  Q_OBJECT

 public:
  explicit SearchRunner(QObject* parent = nullptr);
  // Stops a run that is still going and waits for it.
  ~SearchRunner() override;

  // Runs `core` on up to `threads` threads; a run still going is waited for
  // first. The core must outlive the run (until Ended, or Wait).
  void Run(SearchCore* core, int threads);
  // Asks the run to stop; it ends within a step of its workers.
  void Stop();
  // Returns once no run is going; nothing the run still had to say arrives.
  void Wait();
  bool Running() const { return thread_.joinable() && !ended_; }

 signals:
  void MatchesFound(const std::vector<lom::WordId>& ids);
  void ProgressChanged(int length, quint32 done, quint32 total);
  void DamageFound(int length, const QString& text);
  void Ended(bool complete);

 private:
  class Sink;

  // On the window's thread: whether a call of run `run` still counts.
  bool Current(unsigned run) const { return run == run_; }
  void PostProgress(unsigned run);

  std::thread thread_;
  SearchCore* core_ = nullptr;
  std::unique_ptr<Sink> sink_;
  unsigned run_ = 0;  // changed on the window's thread only
  bool ended_ = true;
};

}  // namespace lom

#endif
