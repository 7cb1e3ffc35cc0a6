#include "platform/ui/rect_transform.h"

#include "platform/math/json_glm.h"
#include "platform/object/scene_object.h"

namespace engine {

NOX_COMPONENT(RectTransform, "RectTransform", Component)
    .Field("anchorMin", &RectTransform::anchorMin)
    .Field("anchorMax", &RectTransform::anchorMax)
    .Field("anchoredPosition", &RectTransform::anchoredPosition)
    .Field("sizeDelta", &RectTransform::sizeDelta)
    .Field("pivot", &RectTransform::pivot);

Rect RectTransform::rect() const {
  glm::vec2 parentSize{0.0f};
  const Transform* parent = transform() ? transform()->parent() : nullptr;
  if (const RectTransform* outer = parent ? parent->GetComponent<RectTransform>() : nullptr) {
    parentSize = outer->rect().size();
  }
  const glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::set_offsetMin(const glm::vec2& value) {
  const glm::vec2 offset = value - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += offset * (glm::vec2(1.0f) - pivot);
}

void RectTransform::set_offsetMax(const glm::vec2& value) {
  const glm::vec2 offset = value - offsetMax();
  sizeDelta += offset;
  anchoredPosition += offset * pivot;
}

}  // namespace engine
