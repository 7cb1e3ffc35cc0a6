/*
 * Scrolls by changing the content's anchoredPosition, with the edges worked out from two boxes
 * that ReadBounds gives in viewport space. During a drag OnDrag places the content and LateUpdate
 * samples its speed; after release LateUpdate carries that speed on or brings the content back to
 * an edge. Offset supplies the correction for both, and SetContentPosition holds a disabled axis
 * still. ReportIfChanged compares with the last reported state, so calling it without a change is
 * harmless.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/time.h"
#include "platform/math/smooth_damp.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"

namespace engine {
namespace {

// Past an edge a drag moves the content less the further out it is.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.0f) return 0.0f;
  const float sign = overStretching < 0.0f ? -1.0f : 1.0f;
  // Grows ever more slowly towards viewSize. In a view of 100, a pull of 20 gives about 9.9 and a
  // pull of 100 about 35.5.
  return (1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}

}  // namespace

void ScrollRect::RegisterType() {
  NOX_COMPONENT(ScrollRect, "UI.ScrollRect", Behaviour)
      .Ref("content", &ScrollRect::content)
      .Ref("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}

RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

bool ScrollRect::ReadBounds(Bounds& view, Bounds& bounds) const {
  const RectTransform* c = content.Get();
  const RectTransform* v = viewRect();
  if (!c || !v) return false;
  const Rect vr = v->rect();
  view.min = {vr.x, vr.y};
  view.max = view.min + vr.size();
  const glm::vec2 view_size = vr.size();
  // Anchors that lie apart add their share of the view: in a view of 100, anchors 0 and 1 with a
  // sizeDelta of 50 give 150.
  const glm::vec2 size = view_size * (c->anchorMax - c->anchorMin) + c->sizeDelta;
  bounds.min = view.min + view_size * c->anchorMin + c->anchoredPosition - c->sizeDelta * c->pivot;
  bounds.max = bounds.min + size;
  for (int a = 0; a < 2; ++a) {
    // The padding is split by the pivot. Content of 60 in a view of 100 misses 40; with pivot 1
    // all of it goes below, so the upper edge stays where it is, and with pivot 0.5 each side gets
    // 20.
    const float missing = view_size[a] - size[a];
    if (missing <= 0.0f) continue;
    bounds.min[a] -= missing * c->pivot[a];
    bounds.max[a] += missing * (1.0f - c->pivot[a]);
  }
  return true;
}

float ScrollRect::NormalizedPosition(int axis) const {
  Bounds view, bounds;
  if (!ReadBounds(view, bounds)) return 0.0f;
  const float hidden = bounds.size()[axis] - view.size()[axis];
  // With nothing hidden there is no range to divide by, so the answer is one of the two ends: 1
  // when the content sits lower than the view by more than the tolerance, otherwise 0.
  if (hidden <= 0.0f) return view.min[axis] > bounds.min[axis] + 1e-3f ? 1.0f : 0.0f;
  return (view.min[axis] - bounds.min[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  Bounds view, bounds;
  RectTransform* c = content.Get();
  if (!c || !ReadBounds(view, bounds)) return;
  const float hidden = bounds.size()[axis] - view.size()[axis];
  // The inverse of NormalizedPosition. With content of 300 in a view of 100 from 0, 200 is hidden
  // and a value of 0.25 puts the content's low edge at -50. The value is not clamped, so 1.5 moves
  // past the end.
  const float wanted_min = view.min[axis] - value * hidden;
  glm::vec2 position = c->anchoredPosition;
  // The box shifts one for one with anchoredPosition, so the distance between the edges can be
  // added directly.
  position[axis] += wanted_min - bounds.min[axis];
  velocity_[axis] = 0.0f;
  SetContentPosition(position);
  ReportIfChanged();
}

// The axes are set and reported one after the other, so a change of both can raise the event
// twice, the first time with the old y.
void ScrollRect::set_normalizedPosition(const glm::vec2& value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

glm::vec2 ScrollRect::Offset(const glm::vec2& delta) const {
  glm::vec2 offset(0.0f);
  Bounds view, bounds;
  if (movementType == MovementType::Unrestricted || !ReadBounds(view, bounds)) return offset;
  for (int a = 0; a < 2; ++a) {
    if (!(a == 0 ? horizontal : vertical)) continue;
    // Negative when the low edge has come inside the view: an edge at 20 in a view from 0 gives
    // -20, the move that takes it back. ReadBounds makes the content at least as large as the
    // view, so both edges cannot be inside together and one correction per axis is enough.
    const float min_offset = view.min[a] - (bounds.min[a] + delta[a]);
    const float max_offset = view.max[a] - (bounds.max[a] + delta[a]);
    if (min_offset < -0.001f) offset[a] = min_offset;
    else if (max_offset > 0.001f) offset[a] = max_offset;
  }
  return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  c->anchoredPosition = position;
}

void ScrollRect::ReportIfChanged() {
  const RectTransform* c = content.Get();
  if (!c) return;
  if (reported_ && c->anchoredPosition == reported_position_ && c->sizeDelta == reported_size_) return;
  // Stored before the event goes out, so a listener that sets the position again is compared with
  // this state and the same value does not raise the event endlessly.
  reported_ = true;
  reported_position_ = c->anchoredPosition;
  reported_size_ = c->sizeDelta;
  const glm::vec2 p = normalizedPosition();
  onValueChanged.Invoke(p.x, p.y);
}

void ScrollRect::OnBeginDrag(const PointerEventData& event) {
  RectTransform* c = content.Get();
  if (!c) return;
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
  pointer_start_ = event.position;
  content_start_ = c->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& event) {
  RectTransform* c = content.Get();
  const RectTransform* v = viewRect();
  if (!dragging_ || !c || !v) return;
  // Measured from where the drag began, not from the last event, so the edge corrections below do
  // not add up over a drag.
  glm::vec2 position = content_start_ + (event.position - pointer_start_);
  const glm::vec2 offset = Offset(position - c->anchoredPosition);
  position += offset;
  if (movementType == MovementType::Elastic) {
    // The position now lies on the edge, and the damped part of the pull is given back. A pointer
    // 20 past the edge of a view of 100 leaves the content about 9.9 past it.
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0.0f) position[a] -= RubberDelta(offset[a], v->rect().size()[a]);
  }
  SetContentPosition(position);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  const glm::vec2 offset = Offset(glm::vec2(0.0f));
  // Uses unscaled time, so scrolling goes on while game time is stopped. During a drag the
  // position belongs to OnDrag and is left alone here.
  if (!dragging_ && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
    glm::vec2 position = c->anchoredPosition;
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
        float speed = velocity_[a];
        // The target is the edge itself, and the speed left from the drag goes into the spring, so
        // the content turns back without a jolt.
        position[a] = math::SmoothDamp(position[a], position[a] + offset[a], speed, elasticity, dt);
        if (std::abs(speed) < 1.0f) speed = 0.0f;
        velocity_[a] = speed;
      } else if (inertia) {
        // The power makes the loss independent of the frame rate: at 0.135, half a second keeps
        // about 0.37 of the speed and two halves keep 0.135.
        velocity_[a] *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
        position[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.0f;
      }
    }
    if (movementType == MovementType::Clamped) position += Offset(position - c->anchoredPosition);
    SetContentPosition(position);
  }
  if (dragging_ && inertia && dt > 0.0f) {
    const glm::vec2 now = (c->anchoredPosition - prev_position_) / dt;
    // A running average: a frame of 0.02 s moves the speed a fifth of the way to the measured one,
    // and a frame of 0.1 s or more replaces it.
    velocity_ += (now - velocity_) * std::min(1.0f, dt * 10.0f);
  }
  // Kept up to date outside drags as well, so the first sample of a drag does not include earlier
  // movement.
  prev_position_ = c->anchoredPosition;
  ReportIfChanged();
}

}  // namespace engine
