// The handle of one asynchronous asset load. It is also a step routine (it
// runs while the load is unfinished), so a multi-frame routine can wait on it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "resources/worker/step_routine.h"

namespace AssetManager {

// Settles who gives back the bundle reference of a queued load. An unload
// that comes before the load has taken its reference marks the ticket owed,
// so the release is neither lost nor taken from another holder: a cancelled
// load then takes no reference; one still wanted takes it, delivers its asset
// and only then gives the reference back.
struct BundleTicket {
  bool owed = false;
  std::function<void()> onTaken;  // the load has taken its reference
};

class AsyncResultBase : public IStepRoutine {
 public:
  explicit AsyncResultBase(std::string assetName) : assetName(std::move(assetName)) {}

  bool MoveNext() override { return !finish; }
  StepValue Current() const override { return {}; }

  std::string error;
  std::string assetName;
  bool finish = false;
  bool IsRelease = false;
  std::shared_ptr<BundleTicket> ticket;
};

template <class T>
class AsyncResult : public AsyncResultBase {
 public:
  using FinishAction = std::function<void(const std::shared_ptr<T>&)>;

  AsyncResult(std::string assetName, FinishAction action)
      : AsyncResultBase(std::move(assetName)), finishAction(std::move(action)) {}

  // Runs the finish action at most once; a cancelled handle is never finished.
  void SetAsFinish(std::shared_ptr<T> value) {
    if (IsRelease) return;
    finish = true;
    asset = std::move(value);
    FinishAction action = std::move(finishAction);
    finishAction = nullptr;
    if (action) action(asset);
  }

  // Cancels: the load delivers nothing afterwards.
  void Reset() override {
    IsRelease = true;
    finish = true;
    asset = nullptr;
    finishAction = nullptr;
  }

  std::shared_ptr<T> asset;
  FinishAction finishAction;
};

}  // namespace AssetManager
