// The rectangle of a UI object: anchors in the parent's rectangle, a pivot,
// the anchored position and the size delta. It rides along with the object's
// Transform as a companion component (our Transform stays the one pose type);
// the rectangle's size follows from the anchors and the parent object's own
// rectangle, none counting as zero.
#pragma once

#include <glm/vec2.hpp>

#include "platform/object/component.h"

namespace engine {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  glm::vec2 size() const { return {width, height}; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
 public:
  static void RegisterType();
  enum class Axis { Horizontal = 0, Vertical = 1 };

  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  glm::vec2 pivot{0.5f, 0.5f};

  // The rectangle in local space, its origin at the pivot.
  Rect rect() const;

  // The lower-left and upper-right corners relative to the anchors; setting
  // one moves that edge alone, keeping the other in place.
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  void set_offsetMin(const glm::vec2& value);
  void set_offsetMax(const glm::vec2& value);

  // Makes the rectangle `size` long along `axis` under its current anchors
  // (the size delta takes what the anchors do not give).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
};

}  // namespace engine
