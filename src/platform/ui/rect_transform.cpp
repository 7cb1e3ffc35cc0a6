/*
 * Derives a rectangle from its anchors, size delta and parent, and turns edits of an edge or a
 * length back into the stored fields. Sizes are not cached: each query climbs the parents until
 * one has no rectangle.
 */
#include "platform/ui/rect_transform.h"

#include "platform/math/json_glm.h"
#include "platform/object/scene_object.h"

namespace engine {

void RectTransform::RegisterType() {
  NOX_COMPONENT(RectTransform, "RectTransform", Component)
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("pivot", &RectTransform::pivot);
}

namespace {

glm::vec2 ParentSize(const RectTransform& rect) {
  const Transform* parent = rect.transform() ? rect.transform()->parent() : nullptr;
  const RectTransform* outer = parent ? parent->GetComponent<RectTransform>() : nullptr;
  return outer ? outer->rect().size() : glm::vec2(0.0f);
}

}  // namespace

Rect RectTransform::rect() const {
  // In a parent 200 wide, anchors 0 and 1 with a delta of -20 give a width of 180; a pivot of 0.5
  // puts x at -90.
  const glm::vec2 size = ParentSize(*this) * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::set_offsetMin(const glm::vec2& value) {
  // Moving this corner by 10 at pivot 0.5 shrinks the size by 10 and shifts the position by 5,
  // which leaves offsetMax unchanged.
  const glm::vec2 offset = value - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
}

void RectTransform::set_offsetMax(const glm::vec2& value) {
  const glm::vec2 offset = value - offsetMax();
  sizeDelta += offset;
  anchoredPosition += offset * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  // For a length of 150 in a parent of 200 with anchors 0 and 0.5, the delta becomes 50.
  sizeDelta[i] = size - ParentSize(*this)[i] * (anchorMax[i] - anchorMin[i]);
}

}  // namespace engine
