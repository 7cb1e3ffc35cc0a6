// One running tween: a value driven from its start to its end over a span of
// scaled game time, linearly, then a completion callback. A tween whose
// target is destroyed ends quietly without completing, as tween engines do in
// their safe mode.
#pragma once

#include <functional>
#include <memory>

#include "platform/object/object.h"

namespace engine {

class Tween {
 public:
  using Apply = std::function<void(float progress)>;

  Tween(ObjectRef target, float duration, Apply apply)
      : target_(target), duration_(duration), apply_(std::move(apply)) {}

  // Replaces the completion callback.
  Tween& OnComplete(std::function<void()> callback) {
    on_complete_ = std::move(callback);
    return *this;
  }
  // Ends the tween now; with `complete` it jumps to the end and completes.
  void Kill(bool complete = false);

  bool IsActive() const { return active_; }
  float duration() const { return duration_; }
  float elapsed() const { return elapsed_; }

 private:
  friend class TweenEngine;
  // Advances by `dt` seconds; false once the tween has ended.
  bool Advance(float dt);
  void Finish();

  ObjectRef target_;
  float duration_;
  float elapsed_ = 0.0f;
  bool active_ = true;
  Apply apply_;
  std::function<void()> on_complete_;
};

}  // namespace engine
