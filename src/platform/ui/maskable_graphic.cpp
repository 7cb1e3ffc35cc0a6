/*
 * Holds the clip state of graphics and the mask that updates it each frame. The mask converts its
 * own rectangle to screen space and hands it to the graphics below, which store it and compare
 * their own screen rectangle with it to decide whether they are culled.
 */
#include "platform/ui/maskable_graphic.h"

#include <algorithm>

#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/object/transform.h"

namespace engine {
namespace {

Rect ScreenRectOf(const SceneObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return {};
  const Rect r = rect->rect();
  const Transform* t = object.transform();
  const glm::vec3 a = t->TransformPoint({r.x, r.y, 0.0f});
  const glm::vec3 b = t->TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
  // A negative scale can swap the two corners; ordering them keeps width and height from going
  // negative.
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

bool Overlaps(const Rect& a, const Rect& b) {
  // Touching edges do not count: a rectangle from 0 to 10 and one starting at 10 fail 10 < 10.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void MaskableGraphic::RegisterType() {
  Graphic::RegisterType();
  NOX_COMPONENT(MaskableGraphic, "UI.MaskableGraphic", Graphic);
}

Rect MaskableGraphic::ScreenRect() const { return sceneObject() ? ScreenRectOf(*sceneObject()) : Rect{}; }

void MaskableGraphic::Cull(const Rect& clipRect, bool validRect) {
  // An invalid rectangle lifts any earlier culling.
  culled_ = validRect && !Overlaps(ScreenRect(), clipRect);
}

void MaskableGraphic::SetClipRect(const Rect& clipRect, bool validRect) {
  clipped_ = validRect;
  clip_rect_ = validRect ? clipRect : Rect{};
}

void RectMask2D::RegisterType() { NOX_COMPONENT(RectMask2D, "UI.RectMask2D", Behaviour); }

void RectMask2D::PerformClipping() {
  const Rect clip = ScreenRectOf(*sceneObject());
  for (MaskableGraphic* g : sceneObject()->GetComponentsInChildren<MaskableGraphic>(false)) {
    if (g->sceneObject() == sceneObject()) continue;
    g->SetClipRect(clip, true);
    g->Cull(clip, true);
  }
}

}  // namespace engine
