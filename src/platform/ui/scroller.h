// A scroller for item lists: a scroll position in item units that drags,
// inertia, elastic edges and snapping move, and that an eased automatic
// scroll can drive to a position over a duration. It reports every change of
// the position and, once it comes to rest on an item (a snap or an automatic
// scroll ends), that item's index.
#pragma once

#include <functional>

#include "platform/object/behaviour.h"
#include "platform/tween/ease.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class Scroller : public Behaviour {
 public:
  static void RegisterType();

  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
  enum class Direction { Vertical = 0, Horizontal = 1 };

  // The rectangle whose length along the scroll axis is one item's worth of
  // dragging times `scrollSensitivity` (the own one when not set).
  Handle<RectTransform> viewport;
  Direction direction = Direction::Vertical;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  float scrollSensitivity = 1.0f;
  bool inertia = true;
  // The share of its speed a free scroll keeps after one second.
  float decelerationRate = 0.03f;
  bool snapEnabled = true;
  // Below this speed (items per second) a free scroll snaps to the nearest item.
  float snapVelocityThreshold = 0.5f;
  float snapDuration = 0.3f;
  Ease snapEase = Ease::InOutCubic;
  bool draggable = true;

  void OnValueChanged(std::function<void(float position)> callback) { on_value_changed_ = std::move(callback); }
  void OnSelectionChanged(std::function<void(int index)> callback) { on_selection_changed_ = std::move(callback); }

  int totalCount() const { return total_count_; }
  void SetTotalCount(int count) { total_count_ = count < 0 ? 0 : count; }
  float position() const { return position_; }
  // Moves there at once and reports it.
  void JumpTo(float position);
  // An eased automatic scroll from where it is to `position` over `duration`
  // seconds; the position is reported every frame and the index it ends on
  // once at the end. A duration of 0 or less jumps.
  void ScrollTo(float position, float duration, Ease ease);
  bool isScrolling() const { return auto_.active; }

  void OnBeginDrag(const PointerEventData& event);
  void OnDrag(const PointerEventData& event);
  void OnEndDrag(const PointerEventData& event);
  bool dragging() const { return dragging_; }
  float velocity() const { return velocity_; }

 protected:
  void Update() override;

 private:
  struct AutoScroll {
    bool active = false;
    bool snap = false;
    float from = 0.0f, to = 0.0f, duration = 0.0f, elapsed = 0.0f;
    Ease ease = Ease::Linear;
  };
  // Item units per screen pixel along the axis.
  float UnitsPerPixel() const;
  // How far the position lies outside 0 .. count - 1 (0 inside or unrestricted).
  float Overshoot(float position) const;
  void Set(float position);
  void Settle(int index);
  void StartSnap();

  std::function<void(float)> on_value_changed_;
  std::function<void(int)> on_selection_changed_;
  int total_count_ = 0;
  float position_ = 0.0f;
  float velocity_ = 0.0f;
  float drag_start_position_ = 0.0f;
  float drag_distance_ = 0.0f;
  float prev_position_ = 0.0f;
  bool dragging_ = false;
  AutoScroll auto_;
};

}  // namespace engine
