// A scroll rect: a content rectangle moved inside a viewport (the scroll
// rect's own rectangle when none is set) by drags, with inertia and elastic
// or clamped edges. The content is a child of the viewport; one screen pixel
// of drag is one unit of the viewport. Its normalised position runs from 0 to
// 1 along each axis (0 the left and the bottom end, as engines count). The
// value-changed event is raised after the frame's behaviours have updated,
// once in a frame in which the content moved or changed size, and at once
// when code sets the normalised position.
#pragma once

#include <glm/vec2.hpp>

#include "platform/lua/multicast.h"
#include "platform/object/behaviour.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"

namespace engine {

class ScrollRect : public Behaviour {
 public:
  static void RegisterType();
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  Handle<RectTransform> content;
  Handle<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  // The share of its speed the content keeps after one second.
  float decelerationRate = 0.135f;
  // Normalised x and y.
  Multicast<float, float> onValueChanged;

  glm::vec2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
  void set_normalizedPosition(const glm::vec2& value);
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  void set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }
  glm::vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool dragging() const { return dragging_; }
  // The viewport the content moves in (the own rectangle without one).
  RectTransform* viewRect() const;

  void OnBeginDrag(const PointerEventData& event);
  void OnDrag(const PointerEventData& event);
  void OnEndDrag(const PointerEventData& event);

 protected:
  void LateUpdate() override;

 private:
  struct Bounds {
    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 size() const { return max - min; }
  };
  // The content's and the viewport's rectangles in viewport space; a content
  // smaller than the viewport counts as the viewport's size about its pivot.
  bool ReadBounds(Bounds& view, Bounds& content) const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  // How far the content moved by `delta` lies outside the viewport's edges.
  glm::vec2 Offset(const glm::vec2& delta) const;
  void SetContentPosition(glm::vec2 position);
  void ReportIfChanged();

  glm::vec2 velocity_{0.0f};
  glm::vec2 pointer_start_{0.0f};
  glm::vec2 content_start_{0.0f};
  glm::vec2 prev_position_{0.0f};
  glm::vec2 reported_position_{0.0f};
  glm::vec2 reported_size_{0.0f};
  bool reported_ = false;
  bool dragging_ = false;
};

}  // namespace engine
