// One running tween: a value driven from its start to its end over a span of
// scaled game time, shaped by an ease, after an optional delay and for a
// number of loops, with notifications along the way. Tweens are engine
// objects owned by the tween engine: the engine frees a tween once it has
// ended, and every handle to it (the scripts' included) then reads as gone.
// A tween whose target is destroyed ends quietly without completing, as tween
// engines do in their safe mode.
#pragma once

#include <functional>

#include "platform/object/object.h"
#include "platform/tween/ease.h"

namespace engine {

enum class LoopType {
  // Every loop runs from the start to the end.
  Restart = 0,
  // Loops alternate forwards and backwards.
  Yoyo = 1,
  // Every loop goes on from where the previous one ended.
  Incremental = 2,
};

class Tween : public Object {
 public:
  using Callback = std::function<void()>;
  // The default ease of every new tween.
  static constexpr Ease kDefaultEase = Ease::OutQuad;

  Tween(ObjectRef target, float duration);

  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
  Tween& SetDelay(float seconds);
  // `loops` -1 loops for ever; 0 and 1 play once.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // True: the tween runs on unscaled time.
  Tween& SetUpdate(bool ignoreTimeScale);
  // Each replaces the previous callback of its kind.
  Tween& OnStart(Callback callback);  // once, when the tween first leaves its delay
  Tween& OnPlay(Callback callback);   // when it starts or resumes playing
  Tween& OnUpdate(Callback callback);  // after every step that moved it
  Tween& OnStepComplete(Callback callback);  // at the end of every loop
  Tween& OnComplete(Callback callback);  // once, at the end of the last loop
  Tween& OnKill(Callback callback);  // when the tween ends for any reason

  void Play();
  void Pause();
  // Ends the tween now; with `complete` it first jumps to the end and completes.
  void Kill(bool complete = false);
  // Jumps to the end of the last loop (for ever-looping tweens, of this loop) and completes.
  void Complete();
  // Back to the start of the first loop (before the delay), playing.
  void Restart();
  // Moves to `position` seconds after the delay (loops included) without
  // playing, unless `andPlay`.
  void Goto(float position, bool andPlay = false);

  ObjectRef target() const { return target_; }
  Ease ease() const { return ease_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loop_type_; }
  // Seconds into the current loop.
  float elapsed() const;
  // 0..1 of the current loop.
  float ElapsedPercentage() const { return duration_ > 0.0f ? elapsed() / duration_ : 1.0f; }
  int CompletedLoops() const { return completed_loops_; }
  bool IsActive() const { return state_ != State::Killed; }
  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsComplete() const { return completed_; }

 protected:
  // Reads the start values; called once, when the tween first leaves its
  // delay (or is first moved by Goto or Kill).
  virtual void Begin() {}
  // Puts the target where the tween is: `eased` is the eased fraction of the
  // loop (outside 0..1 for curves that overshoot) and `loop` the loop's
  // number counted from 0 (incremental loops move on by one span per loop).
  virtual void Apply(float eased, int loop) = 0;

 private:
  friend class TweenEngine;
  enum class State { Playing, Paused, Killed };

  // Advances by one frame; false once the tween has ended.
  bool Step(float scaledDt, float unscaledDt);
  // Moves to `position` seconds after the delay and applies.
  void MoveTo(float position);
  void Finish();
  void End();
  bool Infinite() const { return loops_ < 0; }
  float Span() const { return Infinite() ? -1.0f : duration_ * static_cast<float>(loops_ < 1 ? 1 : loops_); }
  static void Call(const Callback& callback, const char* what);

  ObjectRef target_;
  bool has_target_;
  float duration_;
  float delay_ = 0.0f;
  Ease ease_ = kDefaultEase;
  float overshoot_ = kDefaultOvershoot;
  int loops_ = 1;
  LoopType loop_type_ = LoopType::Restart;
  bool ignore_time_scale_ = false;
  State state_ = State::Playing;
  bool begun_ = false;
  bool completed_ = false;
  float waited_ = 0.0f;
  float position_ = 0.0f;  // after the delay, loops included
  int completed_loops_ = 0;
  Callback on_start_, on_play_, on_update_, on_step_complete_, on_complete_, on_kill_;
};

}  // namespace engine
