// SearchRunner: runs the window's searches off the window's thread.
//
// A search core runs on a thread of the runner's own, with worker threads of
// its own beside it, one per core. What it finds reaches the window through
// Qt's queued calls, in the order found: batches of matches, the length and
// progress (the latest only, however often it changes), damage, and at last
// that the run has ended. Everything the runner signals comes on the
// window's thread. A run stopped and then run on (Continue) has all it found
// arrive, in order, but its end counts only when it was the last run; what a
// run had under way when the runner was told to forget it never arrives.
// A phrase search (answers of several words) runs the same way; its answers
// arrive as texts, copied, since a Phrase's text lives only for the call.
#ifndef LOM_UI_SEARCHRUNNER_H
#define LOM_UI_SEARCHRUNNER_H

#include <QObject>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "search/PhraseSearch.h"
#include "search/SearchCore.h"

namespace lom {

class SearchRunner : public QObject {
  Q_OBJECT

 public:
  explicit SearchRunner(QObject* parent = nullptr);
  // Stops a run that is still going and waits for it.
  ~SearchRunner() override;

  // Runs `core` on up to `threads` threads; a run still going is waited for
  // first. The runner keeps the core until the run has ended.
  void Run(std::shared_ptr<SearchCore> core, int threads);
  void Run(std::shared_ptr<PhraseSearch> phrases, int threads);
  // Asks the run to stop; it ends within a step of its workers.
  void Stop();
  // Returns once no run is going.
  void Wait();
  // Drops whatever the runs so far still have to say.
  void Forget();
  // Stops the run and forgets it at once; it ends on its own.
  void Abandon();
  bool Running() const { return thread_.joinable() && !ended_; }

 signals:
  void MatchesFound(const std::vector<lom::WordId>& ids);
  // Answers of a phrase search, Windows-1252, in rank order.
  void PhrasesFound(const std::vector<std::string>& texts);
  // The share of a phrase search done, in thousandths.
  void PhraseProgressChanged(int thousandths);
  void ProgressChanged(int length, quint32 done, quint32 total);
  void DamageFound(int length, const QString& text);
  void Ended(bool complete);

 private:
  class Sink;
  class PhraseSink;
  // Starts `job` on the runner's thread as the next run; it returns whether
  // the search is complete.
  void Start(std::function<bool()> job);

  // On the window's thread: whether what run `run` found still counts, and
  // whether its end does.
  bool Counts(unsigned run) const { return run > forgotten_; }
  bool Latest(unsigned run) const { return run == run_ && Counts(run); }
  void PostProgress(unsigned run);

  std::thread thread_;
  std::shared_ptr<SearchCore> core_;
  std::shared_ptr<PhraseSearch> phrases_;
  // The sinks of the runs whose progress may still arrive, by run.
  std::map<unsigned, std::shared_ptr<Sink>> sinks_;
  unsigned run_ = 0;        // the latest run; changed on the window's thread only
  unsigned forgotten_ = 0;  // runs up to this one are forgotten
  bool ended_ = true;
};

}  // namespace lom

#endif
