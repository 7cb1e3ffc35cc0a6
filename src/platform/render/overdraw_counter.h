// Counts how many screens' worth of pixels the camera it sits on draws (the
// overdraw). Headless nothing is drawn: the recording pipeline, or a test,
// reports each new value with Report while the counter is enabled, and the
// counter hands it to its update listeners.
#pragma once

#include <functional>
#include <vector>

#include "platform/object/behaviour.h"

namespace engine {

class OverdrawCounter : public Behaviour {
 public:
  static void RegisterType();
  using UpdateListener = std::function<void(float overdraw)>;

  float currentOverdraw() const { return current_; }
  int AddUpdateListener(UpdateListener listener);
  void RemoveUpdateListener(int id);
  // Ignored while disabled.
  void Report(float overdraw);

 private:
  float current_ = 0.0f;
  int nextId_ = 0;
  std::vector<std::pair<int, UpdateListener>> listeners_;
};

}  // namespace engine
