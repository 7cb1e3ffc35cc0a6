/*
 * Keeps the selected object and finds the UI objects under a screen point. A raycast walks each
 * root's active tree depth first, numbering the objects as it goes, and tests the point against
 * the box around each transformed rectangle. Sorting the hits by falling number then puts the
 * topmost first.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/object/transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace engine {
namespace {

Handle<SceneObject> g_selected;  // main thread only

bool Covers(const SceneObject& object, const glm::vec2& point) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) return false;
  const Rect r = rect->rect();
  const Transform* t = object.transform();
  // The bounds start inverted, so the first corner replaces both. All four corners are needed
  // because rotation can make any of them the extreme one.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec2 corner : {glm::vec2(r.x, r.y), glm::vec2(r.x + r.width, r.y), glm::vec2(r.x, r.y + r.height),
                                 glm::vec2(r.x + r.width, r.y + r.height)}) {
    const glm::vec3 world = t->TransformPoint({corner, 0.0f});
    lo = glm::min(lo, glm::vec2(world));
    hi = glm::max(hi, glm::vec2(world));
  }
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y;
}

void Walk(SceneObject& object, const glm::vec2& point, int& order, std::vector<RaycastResult>& out) {
  if (!object.activeInHierarchy()) return;
  // Numbered before its children, so a child ranks above its parent and a later sibling's subtree
  // above an earlier one's.
  const int depth = order++;
  for (const Graphic* g : object.GetComponents<Graphic>()) {
    if (g->raycastTarget && g->isActiveAndEnabled() && Covers(object, point)) {
      out.push_back({&object, depth});
      // An object is listed once, however many of its graphics qualify.
      break;
    }
  }
  for (Transform* child : object.transform()->children()) Walk(*child->sceneObject(), point, order, out);
}

}  // namespace

SceneObject* EventSystem::currentSelected() { return g_selected.Get(); }
void EventSystem::SetSelected(SceneObject* selected) { g_selected = selected; }

void EventSystem::RaycastAll(const PointerEventData& event, std::vector<RaycastResult>& results) {
  results.clear();
  int order = 0;
  for (SceneObject* root : SceneObject::Roots()) Walk(*root, event.position, order, results);
  std::stable_sort(results.begin(), results.end(),
                   [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
}

}  // namespace engine
