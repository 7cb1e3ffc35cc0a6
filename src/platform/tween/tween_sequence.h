// A sequence: tweens placed on one time line that advances by its time scale
// times the frame's scaled time. It plays by itself from the engine's first
// update after it was made; a jump (Goto) moves it without playing and every
// tween it passes is evaluated on the way, so path tweens report the
// waypoints crossed. Killing it never completes it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/object/object.h"
#include "platform/tween/sequenced_tween.h"

namespace engine {

class Sequence {
 public:
  Sequence();

  float timeScale = 1.0f;

  // A sequence whose target is destroyed ends quietly; an empty target is none.
  void SetTarget(ObjectRef target) {
    target_ = target;
    has_target_ = target.IsAlive();
  }
  ObjectRef target() const { return target_; }

  void Append(std::shared_ptr<SequencedTween> tween);
  void Insert(float at, std::shared_ptr<SequencedTween> tween);

  // Called when the sequence starts or starts again to play.
  void OnPlay(std::function<void()> callback) { on_play_ = std::move(callback); }
  void OnComplete(std::function<void()> callback) { on_complete_ = std::move(callback); }

  // Moves to `position` (clamped to the span) without playing, unless `andPlay`.
  void Goto(float position, bool andPlay = false);
  void Play();
  void Pause();
  // Ends the sequence; with `complete` it first jumps to the end and completes.
  void Kill(bool complete = false);

  float position() const { return position_; }
  float duration() const { return duration_; }
  bool IsActive() const { return state_ != State::Killed; }
  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsComplete() const { return state_ == State::Complete; }

 private:
  friend class TweenEngine;
  enum class State { Pending, Playing, Paused, Complete, Killed };
  struct Entry {
    float at;
    std::shared_ptr<SequencedTween> tween;
    bool finished = false;
  };

  // One frame of `dt` seconds of scaled game time; false once inactive.
  bool Advance(float dt);
  void MoveTo(float position);
  void Finish();
  static void Call(const std::function<void()>& callback, const char* what);

  std::vector<Entry> entries_;
  ObjectRef target_;
  std::function<void()> on_play_;
  std::function<void()> on_complete_;
  float position_ = 0.0f;
  float duration_ = 0.0f;
  int created_frame_ = 0;
  bool has_target_ = false;
  State state_ = State::Pending;
};

}  // namespace engine
