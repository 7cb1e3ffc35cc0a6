/*
 * Runs the clock and life cycle of a tween, leaving the values themselves to Begin and Apply. Step
 * handles a frame: it checks the target, uses up the delay, begins the tween once and passes the
 * new position to MoveTo, which Complete, Restart and Goto share. MoveTo applies the eased value,
 * reports completed loops and finishes a finite tween at its end. Callbacks may kill the tween
 * midway, so state_ is tested again after them.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/console/console.h"

namespace engine {

// has_target_ separates a tween made without a live target, which runs unbound, from one whose
// target died later, which Step ends.
Tween::Tween(ObjectRef target, float duration)
    : target_(target), has_target_(target.IsAlive()), duration_(std::max(0.0f, duration)) {}

Tween& Tween::SetEase(Ease ease, float overshoot) {
  ease_ = ease;
  overshoot_ = overshoot;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless, and 0 counts as one loop.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loop_type_ = type;
  return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  ignore_time_scale_ = ignoreTimeScale;
  return *this;
}

Tween& Tween::OnStart(Callback callback) {
  on_start_ = std::move(callback);
  return *this;
}
Tween& Tween::OnPlay(Callback callback) {
  on_play_ = std::move(callback);
  return *this;
}
Tween& Tween::OnUpdate(Callback callback) {
  on_update_ = std::move(callback);
  return *this;
}
Tween& Tween::OnStepComplete(Callback callback) {
  on_step_complete_ = std::move(callback);
  return *this;
}
Tween& Tween::OnComplete(Callback callback) {
  on_complete_ = std::move(callback);
  return *this;
}
Tween& Tween::OnKill(Callback callback) {
  on_kill_ = std::move(callback);
  return *this;
}

void Tween::Call(const Callback& callback, const char* what) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    Console::Error(std::string("Tween: the ") + what + " callback failed: " + e.what());
  }
}

float Tween::elapsed() const {
  if (duration_ <= 0.0f) return 0.0f;
  // At the end the remainder below would be 0, so the full duration is returned. With duration 2,
  // position 5 of a longer run gives 1.
  if (!Infinite() && position_ >= Span()) return duration_;
  return position_ - std::floor(position_ / duration_) * duration_;
}

void Tween::Play() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  Call(on_play_, "play");
}

void Tween::Pause() {
  if (state_ == State::Playing) state_ = State::Paused;
}

void Tween::End() {
  if (state_ == State::Killed) return;
  // Set before the callback, so a Kill from inside it returns at once.
  state_ = State::Killed;
  Call(on_kill_, "kill");
}

void Tween::Finish() {
  // Set before the callback, so a Complete from inside it does nothing.
  completed_ = true;
  Call(on_complete_, "completion");
  End();
}

void Tween::Kill(bool complete) {
  if (state_ == State::Killed) return;
  if (complete && !completed_) {
    Complete();
    return;
  }
  End();
}

void Tween::Complete() {
  if (state_ == State::Killed || completed_) return;
  // A tween completed before its first step still needs its start value. The delay is skipped, and
  // the start and play callbacks do not run.
  if (!begun_) {
    begun_ = true;
    waited_ = delay_;
    Begin();
  }
  if (Infinite()) {
    // The end of the loop it is in.
    const float loop_end = duration_ > 0.0f ? (std::floor(position_ / duration_) + 1.0f) * duration_ : 0.0f;
    MoveTo(loop_end);
    // MoveTo finishes finite tweens only, so an endless one is finished here.
    if (state_ != State::Killed) Finish();
    return;
  }
  MoveTo(Span());
}

void Tween::Restart() {
  if (state_ == State::Killed) return;
  waited_ = 0.0f;
  completed_loops_ = 0;
  // begun_ stays set: the tween returns to the start value it first captured, but waits out its
  // delay again.
  if (begun_) MoveTo(0.0f);
  if (state_ == State::Killed) return;
  position_ = 0.0f;
  const bool resumed = state_ == State::Paused;
  state_ = State::Playing;
  if (resumed) Call(on_play_, "play");
}

void Tween::Goto(float position, bool andPlay) {
  if (state_ == State::Killed) return;
  if (!begun_) {
    begun_ = true;
    waited_ = delay_;
    Begin();
  }
  // Play acts only on a paused tween, so pausing first lets andPlay run the play callback.
  state_ = State::Paused;
  MoveTo(position);
  if (andPlay) Play();
}

void Tween::MoveTo(float position) {
  position = std::max(0.0f, position);
  const bool infinite = Infinite();
  const int loops = infinite ? 0 : std::max(1, loops_);
  const float span = Span();
  if (!infinite) position = std::min(position, span);
  position_ = position;
  const bool at_end = !infinite && position >= span;
  int loop = 0;
  float fraction = 1.0f;
  int done = loops;
  if (at_end) {
    // The end belongs to the last loop: three loops of duration 2 at position 6 give loop 2 with
    // fraction 1, not loop 3 with fraction 0.
    loop = loops - 1;
  } else if (duration_ > 0.0f) {
    loop = static_cast<int>(std::floor(position / duration_));
    fraction = (position - static_cast<float>(loop) * duration_) / duration_;
    done = loop;
  }
  // Moving back lowers the count, so loops passed again are reported again.
  if (done < completed_loops_) completed_loops_ = done;
  float t = fraction;
  // Odd loops run backwards, so two yoyo loops end at the start value.
  if (loop_type_ == LoopType::Yoyo && loop % 2 == 1) t = 1.0f - t;
  Apply(EaseValue(ease_, t, overshoot_), loop_type_ == LoopType::Incremental ? loop : 0);
  Call(on_update_, "update");
  // A long frame may cross several loops, and each gets its own callback.
  while (state_ != State::Killed && completed_loops_ < done) {
    ++completed_loops_;
    Call(on_step_complete_, "step");
  }
  if (at_end && state_ != State::Killed) Finish();
}

bool Tween::Step(float scaledDt, float unscaledDt) {
  if (state_ == State::Killed) return false;
  if (has_target_ && !target_.IsAlive()) {
    End();
    return false;
  }
  if (state_ == State::Paused) return true;
  float dt = ignore_time_scale_ ? unscaledDt : scaledDt;
  if (waited_ < delay_) {
    waited_ += dt;
    if (waited_ < delay_) return true;
    // Time left over from the delay goes into the motion: with a delay of 1 and 0.75 waited, a
    // frame of 0.5 moves the tween by 0.25.
    dt = waited_ - delay_;
    waited_ = delay_;
  }
  if (!begun_) {
    begun_ = true;
    Begin();
    Call(on_start_, "start");
    if (state_ == State::Killed) return false;
    Call(on_play_, "play");
    if (state_ == State::Killed) return false;
  }
  MoveTo(position_ + dt);
  return state_ != State::Killed;
}

}  // namespace engine
