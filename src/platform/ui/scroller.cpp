/*
 * Moves one position, counted in items, by pointer drags, an automatic scroll or free motion.
 * Update serves one of them per frame: a running automatic scroll first, then a drag, for which it
 * samples the speed, then the elastic return or inertia. Changes of position go through Set, which
 * notifies the listener. Jumps and finished automatic scrolls, snaps included, also go through
 * Settle, which reports the index.
 */
#include "platform/ui/scroller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"
#include "platform/math/smooth_damp.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

namespace engine {

void Scroller::RegisterType() {
  NOX_COMPONENT(Scroller, "UI.Scroller", Behaviour)
      .Ref("viewport", &Scroller::viewport)
      .Field("direction", &Scroller::direction)
      .Field("movementType", &Scroller::movementType)
      .Field("elasticity", &Scroller::elasticity)
      .Field("scrollSensitivity", &Scroller::scrollSensitivity)
      .Field("inertia", &Scroller::inertia)
      .Field("decelerationRate", &Scroller::decelerationRate)
      .Field("snapEnabled", &Scroller::snapEnabled)
      .Field("snapVelocityThreshold", &Scroller::snapVelocityThreshold)
      .Field("snapDuration", &Scroller::snapDuration)
      .Field("snapEase", &Scroller::snapEase)
      .Field("draggable", &Scroller::draggable);
}

float Scroller::UnitsPerPixel() const {
  const RectTransform* rect = viewport.Get();
  if (!rect) rect = GetComponent<RectTransform>();
  const float length = rect ? (direction == Direction::Vertical ? rect->rect().height : rect->rect().width) : 0.0f;
  // A viewport of 400 pixels at sensitivity 2 gives 0.005 items per pixel. A missing or empty
  // rectangle counts as length 1 to avoid dividing by 0.
  return scrollSensitivity / (length > 0.0f ? length : 1.0f);
}

float Scroller::Overshoot(float position) const {
  if (movementType == MovementType::Unrestricted) return 0.0f;
  // The result keeps its sign, so subtracting it lands on the nearest end: with 5 items, 4.3 gives
  // 0.3 and -0.2 gives -0.2. An empty list has the single valid position 0.
  const float last = static_cast<float>(std::max(0, total_count_ - 1));
  if (position < 0.0f) return position;
  if (position > last) return position - last;
  return 0.0f;
}

void Scroller::Set(float position) {
  position_ = position;
  if (on_value_changed_) on_value_changed_(position);
}

void Scroller::Settle(int index) {
  // Wraps positions of an unrestricted list into the item range: with 5 items, 7 becomes 2 and -1
  // becomes 4. The count is added because % keeps the sign of a negative index. Without items the
  // index is passed on as it is.
  if (total_count_ > 0) index = ((index % total_count_) + total_count_) % total_count_;
  if (on_selection_changed_) on_selection_changed_(index);
}

void Scroller::JumpTo(float position) {
  auto_.active = false;
  velocity_ = 0.0f;
  Set(position);
  Settle(static_cast<int>(std::lround(position)));
}

void Scroller::ScrollTo(float position, float duration, Ease ease) {
  // Update divides by the duration, so a scroll without one must not be started.
  if (duration <= 0.0f) {
    JumpTo(position);
    return;
  }
  velocity_ = 0.0f;
  auto_ = {true, false, position_, position, duration, 0.0f, ease};
}

void Scroller::StartSnap() {
  float target = std::round(position_);
  // Rounding can leave the item range, and the clamp keeps the snap on an existing item;
  // unrestricted lists may snap to any whole number.
  if (movementType != MovementType::Unrestricted)
    target = std::clamp(target, 0.0f, static_cast<float>(std::max(0, total_count_ - 1)));
  velocity_ = 0.0f;
  auto_ = {true, true, position_, target, snapDuration, 0.0f, snapEase};
}

void Scroller::OnBeginDrag(const PointerEventData&) {
  if (!draggable) return;
  dragging_ = true;
  // Taking hold of the list abandons an automatic scroll, and no index is reported for it.
  auto_.active = false;
  velocity_ = 0.0f;
  prev_position_ = position_;
}

void Scroller::OnDrag(const PointerEventData& event) {
  if (!dragging_) return;
  // A positive vertical delta and a negative horizontal one both advance the position.
  const float pixels = direction == Direction::Vertical ? event.delta.y : -event.delta.x;
  float delta = pixels * UnitsPerPixel();
  // Past an edge the list follows the pointer at half the pace.
  if (movementType == MovementType::Elastic && Overshoot(position_ + delta) != 0.0f) delta *= 0.5f;
  float next = position_ + delta;
  if (movementType == MovementType::Clamped) next -= Overshoot(next);
  Set(next);
}

void Scroller::OnEndDrag(const PointerEventData&) {
  if (!dragging_) return;
  dragging_ = false;
  // Snaps here when the release is slow or there is no inertia. A faster release snaps in Update
  // once it has slowed down, and one past an edge after the elastic return.
  if (snapEnabled && Overshoot(position_) == 0.0f && (!inertia || std::abs(velocity_) < snapVelocityThreshold))
    StartSnap();
}

void Scroller::Update() {
  const float dt = Time::deltaTime();
  if (dt <= 0.0f) return;
  if (auto_.active) {
    auto_.elapsed += dt;
    // Capped at 1 so that a long last frame ends on the target, not beyond it.
    const float t = std::min(auto_.elapsed / auto_.duration, 1.0f);
    Set(auto_.from + (auto_.to - auto_.from) * EaseValue(auto_.ease, t));
    if (t >= 1.0f) {
      // Cleared before the report, so a selection listener can start another scroll without it
      // being switched off here.
      auto_.active = false;
      Settle(static_cast<int>(std::lround(auto_.to)));
    }
    return;
  }
  if (dragging_) {
    // Averages the speed over several frames, so one uneven frame just before release does not
    // decide the throw.
    velocity_ += ((position_ - prev_position_) / dt - velocity_) * std::min(1.0f, dt * 10.0f);
    prev_position_ = position_;
    return;
  }
  float next = position_;
  const float off = Overshoot(next);
  if (off != 0.0f && movementType == MovementType::Elastic) {
    next = math::SmoothDamp(next, next - off, velocity_, elasticity, dt);
    // The spring closes in ever more slowly, so within a thousandth of an item the position is put
    // exactly on the edge. The snap that follows is what reports the index.
    if (std::abs(Overshoot(next)) < 1e-3f) {
      next -= Overshoot(next);
      velocity_ = 0.0f;
      Set(next);
      if (snapEnabled) StartSnap();
      return;
    }
  } else if (inertia && velocity_ != 0.0f) {
    velocity_ *= std::pow(decelerationRate, dt);
    if (std::abs(velocity_) < 1e-3f) velocity_ = 0.0f;
    next += velocity_ * dt;
    // The slowed list is handed to the snap: at position 2.3 with a speed of 0.4 and the threshold
    // at 0.5, it eases to 2.
    if (snapEnabled && std::abs(velocity_) < snapVelocityThreshold) {
      Set(next);
      StartSnap();
      return;
    }
  } else {
    velocity_ = 0.0f;
  }
  if (movementType == MovementType::Clamped) next -= Overshoot(next);
  // A list at rest does not call its listener every frame.
  if (next != position_) Set(next);
}

}  // namespace engine
