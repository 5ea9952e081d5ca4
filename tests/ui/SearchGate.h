// Holds a window's search between its steps, so that a test can act while
// the search is under way: the search's workers wait at the gate after each
// step until the test lets steps through. Install it with
// view.Session().SetStepHook(gate.Hook()) before the pattern is typed.
#ifndef LOM_TESTS_UI_SEARCHGATE_H
#define LOM_TESTS_UI_SEARCHGATE_H

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace lom::test {

class SearchGate {
 public:
  // The hook for the search; it shares the gate's state, so it stays safe to
  // call after the gate is gone (it then lets every step through).
  std::function<void()> Hook() {
    std::shared_ptr<State> state = state_;
    return [state] {
      std::unique_lock<std::mutex> lock(state->mutex);
      ++state->waiting;
      state->changed.notify_all();
      state->changed.wait(lock, [&] { return state->open || state->passes > 0; });
      if (state->passes > 0) --state->passes;
      --state->waiting;
      ++state->passed;
    };
  }

  // Lets `steps` more steps through.
  void Let(int steps) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->passes += steps;
    state_->changed.notify_all();
  }
  // Takes back the steps let through that no worker has taken yet: a
  // search that ended before using them all leaves none to the next.
  void Withdraw() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->passes = 0;
  }
  // Lets every step through from now on.
  void Open() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->open = true;
    state_->changed.notify_all();
  }
  // Whether a worker is held at the gate now.
  bool Holding() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->waiting > 0;
  }
  int Passed() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->passed;
  }

  ~SearchGate() { Open(); }

 private:
  struct State {
    mutable std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    int passes = 0;
    int passed = 0;
    bool open = false;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace lom::test

#endif
