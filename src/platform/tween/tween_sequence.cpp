/*
 * Plays a time line of tweens by moving one position and evaluating the entries it has reached.
 * Advance, called once a frame, starts a pending sequence and feeds the scaled step to MoveTo;
 * Goto and a completing Kill use MoveTo as well, so playing and jumping share one path. Callbacks
 * run in the middle of these moves and may pause, kill or extend the sequence, so the state is
 * read again after them.
 */
#include "platform/tween/tween_sequence.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/console/console.h"
#include "platform/engine/time.h"

namespace engine {

Sequence::Sequence() : created_frame_(Time::frameCount()) {}

// Starts at the end of the whole time line, not of the tween added last: after a 4 s tween at 0
// and a 1 s one inserted at 1, the next starts at 4.
void Sequence::Append(std::shared_ptr<SequencedTween> tween) { Insert(duration_, std::move(tween)); }

void Sequence::Insert(float at, std::shared_ptr<SequencedTween> tween) {
  if (!tween) return;
  at = std::max(0.0f, at);
  duration_ = std::max(duration_, at + tween->duration());
  entries_.push_back({at, std::move(tween)});
}

void Sequence::Call(const std::function<void()>& callback, const char* what) {
  if (!callback) return;
  try {
    callback();
  } catch (const std::exception& e) {
    Console::Exception(std::string("Sequence: the ") + what + " callback threw: " + e.what());
  }
}

void Sequence::MoveTo(float position) {
  const float target = std::clamp(position, 0.0f, duration_);
  if (target < position_) {
    for (Entry& e : entries_) {
      // Going back reopens finished entries. For one at 2 lasting 3 s, a move from 6 to 4 reopens
      // it for evaluation at 2, and a move to 1 rewinds it.
      if (target < e.at || (e.finished && target < e.at + e.tween->duration())) {
        e.finished = false;
        if (target < e.at) e.tween->Rewind();
      }
    }
  }
  position_ = target;
  // By index: a callback may add tweens (never remove them) while we walk.
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.finished || position_ < e.at) continue;
    const float local = std::min(position_ - e.at, e.tween->duration());
    // Evaluate may add entries and reallocate the vector, leaving `e` dangling, so the tween is
    // held by a copy and marked finished beforehand.
    std::shared_ptr<SequencedTween> tween = e.tween;
    if (local >= tween->duration()) entries_[i].finished = true;
    tween->Evaluate(local);
    if (state_ == State::Killed) return;
  }
}

void Sequence::Goto(float position, bool andPlay) {
  if (state_ == State::Killed) return;
  if (state_ != State::Complete) state_ = State::Paused;
  MoveTo(position);
  if (state_ == State::Killed) return;
  // An empty sequence doesn't complete by a jump, though it does when played.
  if (position_ >= duration_ && duration_ > 0.0f) {
    Finish();
    return;
  }
  if (andPlay) Play();
}

void Sequence::Play() {
  if (state_ == State::Playing || state_ == State::Killed) return;
  if (state_ == State::Complete) return;
  state_ = State::Playing;
  Call(on_play_, "play");
}

void Sequence::Pause() {
  // Pausing a pending sequence also cancels its automatic start.
  if (state_ == State::Playing || state_ == State::Pending) state_ = State::Paused;
}

void Sequence::Kill(bool complete) {
  if (state_ == State::Killed) return;
  if (complete && state_ != State::Complete) {
    MoveTo(duration_);
    if (state_ != State::Killed) Finish();
  }
  state_ = State::Killed;
}

void Sequence::Finish() {
  state_ = State::Complete;
  Call(on_complete_, "completion");
}

bool Sequence::Advance(float dt) {
  if (state_ == State::Killed) return false;
  if (has_target_ && !target_.IsAlive()) {
    state_ = State::Killed;
    return false;
  }
  if (state_ == State::Pending) {
    // Made in frame 10, it waits there and first moves in frame 11.
    if (Time::frameCount() <= created_frame_) return true;
    Play();
  }
  if (state_ != State::Playing) return state_ != State::Killed;
  MoveTo(position_ + dt * timeScale);
  if (state_ == State::Playing && position_ >= duration_) Finish();
  return state_ != State::Killed;
}

}  // namespace engine
