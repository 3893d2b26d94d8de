#pragma once

#include <memory>
#include <string>

namespace engine {

// The shared state of an asynchronous engine operation (scene load, HTTP probe). It is finished on the
// main thread only; routines wait for it with `co_await op`.
struct AsyncOperationState {
  bool done = false;
  bool failed = false;
  float progress = 0.0f;
  std::string error;
};

class AsyncOperation {
 public:
  AsyncOperation() = default;
  static AsyncOperation Make() { return AsyncOperation(std::make_shared<AsyncOperationState>()); }
  static AsyncOperation Failed(std::string error) {
    auto op = Make();
    op.Finish(false, std::move(error));
    return op;
  }

  bool Valid() const { return state_ != nullptr; }
  bool IsDone() const { return !state_ || state_->done; }
  bool Succeeded() const { return state_ && state_->done && !state_->failed; }
  bool HasFailed() const { return state_ && state_->failed; }
  float Progress() const { return state_ ? state_->progress : 1.0f; }
  const std::string& Error() const {
    static const std::string none;
    return state_ ? state_->error : none;
  }

  void Finish(bool ok, std::string error = {}) {
    if (state_) Finish(*state_, ok, std::move(error));
  }
  // Finishes the state of an operation that the work holds only weakly (see Watch); once only.
  static void Finish(AsyncOperationState& state, bool ok, std::string error = {}) {
    if (state.done) return;
    state.done = true;
    state.failed = !ok;
    state.progress = 1.0f;
    state.error = std::move(error);
  }

  const std::shared_ptr<AsyncOperationState>& State() const { return state_; }
  // Who runs the work holds it weakly: once nobody waits for the result, the work may be dropped.
  std::weak_ptr<AsyncOperationState> Watch() const { return state_; }

 private:
  explicit AsyncOperation(std::shared_ptr<AsyncOperationState> s) : state_(std::move(s)) {}
  std::shared_ptr<AsyncOperationState> state_;
};

}  // namespace engine
