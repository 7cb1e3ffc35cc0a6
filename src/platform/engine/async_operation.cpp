/*
 * Stores callbacks until completion, then runs each through a guard that logs what it throws. The
 * done flag is set before the first callback runs, so calling Complete again from inside one does
 * nothing.
 */
#include "platform/engine/async_operation.h"

#include <string>

#include "platform/console/console.h"
#include "platform/object/callback_guard.h"

namespace engine {
namespace {

void RunCallback(const AsyncOperation::Callback& callback, AsyncOperation& operation) {
  RunGuarded([&] { callback(operation); }, [](const char* what) {
    Console::Exception(std::string("Completion callback of an asynchronous operation threw: ") + what);
  });
}

}  // namespace

void AsyncOperation::AddCompletedCallback(Callback callback) {
  if (!callback) return;
  if (done_) {
    RunCallback(callback, *this);
    return;
  }
  callbacks_.push_back(std::move(callback));
}

void AsyncOperation::SetProgress(float progress) {
  // Late reports are dropped, so progress stays at 1 after completion.
  if (done_) return;
  progress_ = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
}

void AsyncOperation::Complete() {
  if (done_) return;
  done_ = true;
  progress_ = 1.0f;
  // A callback may add another; that one runs at once through the done path.
  std::vector<Callback> callbacks = std::move(callbacks_);
  // A moved-from vector's contents are unspecified, so it is emptied outright.
  callbacks_.clear();
  for (const Callback& c : callbacks) RunCallback(c, *this);
}

}  // namespace engine
