// Something that finishes over frames (a scene load, a bundle load, a web
// request): routines await it, others poll it or take a callback. Progress
// and completion are set by the operation itself on the main thread.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class AsyncOperation {
 public:
  using Callback = std::function<void(AsyncOperation&)>;

  AsyncOperation() = default;
  virtual ~AsyncOperation() = default;
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  bool isDone() const { return done_; }
  // 0 to 1; 1 once done.
  float progress() const { return progress_; }
  // Runs once when the operation completes, at once when it already has.
  void AddCompletedCallback(Callback callback);

 protected:
  void SetProgress(float progress);
  // Marks the operation done and runs the callbacks in the order added; a
  // callback that throws is logged and the others still run. Later calls do nothing.
  void Complete();

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  std::vector<Callback> callbacks_;
};

}  // namespace engine
