/*
 * Picks the component a helper is built on: the template itself or its counterpart on a fresh copy
 * of the template's whole object.
 */
#include "core/collections/helper.h"

#include "platform/scene/scene.h"

namespace GameEngine {
namespace {

// A component with no scene, or one whose scene has an empty name, does not count as placed, so it
// gets copied.
bool InLoadedScene(const engine::Component& component) {
  const engine::Scene* scene = component.sceneObject()->scene();
  return scene && !scene->name().empty();
}

}  // namespace

engine::Component* Helper::FromTemplate(engine::Component* customHelper, int index) {
  if (!customHelper) return nullptr;
  if (InLoadedScene(*customHelper) && index <= 0) return customHelper;
  // The copy's component of the same type at the same place among its kind.
  const engine::ComponentType* type = engine::ComponentRegistry::TypeOf(*customHelper);
  // Checked before copying, so an unregistered type leaves no stray object behind.
  if (!type) return nullptr;
  const engine::SceneObject* original = customHelper->sceneObject();
  // Position among components of exactly this type. For the third such component it is 2, and the
  // second loop counts 2, 1, 0 and returns the copy's third.
  int ordinal = 0;
  for (const auto& c : original->components()) {
    if (c.get() == customHelper) break;
    if (engine::ComponentRegistry::TypeOf(*c) == type) ++ordinal;
  }
  engine::SceneObject* copy = engine::SceneObject::Instantiate(original);
  for (const auto& c : copy->components()) {
    if (engine::ComponentRegistry::TypeOf(*c) == type && ordinal-- == 0) return c.get();
  }
  return nullptr;
}

}  // namespace GameEngine
