/*
 * Gives scene objects and transforms small one-call operations. The single-axis setters read the
 * whole vector, replace one component through With and write the vector back, leaving the other
 * two axes as they were; the Add forms compute the new axis value and go through the matching
 * setter. Layer changes gather the tree into a list shared by all calls, so two such calls must
 * not overlap, whether nested or on different threads.
 */
#include "core/util/engine_extension.h"

#include <vector>

#include "platform/console/console.h"
#include "platform/math/rotation.h"
#include "platform/scene/scene.h"

namespace {

// Filled, used and emptied within one SetLayerRecursively call, so layer
// changes in steady state allocate nothing.
std::vector<engine::Transform*> s_CachedTransforms;

// Appends the transform before its children, depth first. It does not empty the list itself and
// relies on the caller to start with an empty one.
void CollectTree(engine::Transform* t) {
  s_CachedTransforms.push_back(t);
  for (engine::Transform* child : t->children()) CollectTree(child);
}

// Works on its own copy of the vector; axis is 0, 1 or 2 for x, y or z.
glm::vec3 With(glm::vec3 v, int axis, float value) {
  v[axis] = value;
  return v;
}

}  // namespace

engine::Component* EngineExtension::GetOrAddComponent(engine::SceneObject& go, const engine::ComponentType* type) {
  if (!type) {
    engine::Console::Error("GetOrAddComponent on '" + go.name() + "' failed: no component type given");
    return nullptr;
  }
  for (const auto& c : go.components()) {
    // The first match in component order wins, and a derived type counts as a match. The object
    // keeps ownership of what is returned.
    if (type->IsInstance(c.get())) return c.get();
  }
  // Reached only when nothing matched, so repeated calls do not pile up components of the same
  // type.
  return go.AddComponent(type->name());
}

bool EngineExtension::InScene(const engine::SceneObject& go) {
  const engine::Scene* scene = go.scene();
  // An object without a scene and one in a scene with an empty name both count as outside.
  return scene && !scene->name().empty();
}

void EngineExtension::SetLayerRecursively(engine::SceneObject& go, int layer) {
  // The tree is read in full before the first layer changes, so the walk does not depend on what
  // set_layer does.
  CollectTree(go.transform());
  for (engine::Transform* t : s_CachedTransforms) t->sceneObject()->set_layer(layer);
  // Emptying keeps the capacity for the next call. Left filled, the list would make that call
  // relabel this tree too, through pointers that may be dead by then.
  s_CachedTransforms.clear();
}

void EngineExtension::SetPositionX(engine::Transform& t, float v) { t.set_position(With(t.position(), 0, v)); }
void EngineExtension::SetPositionY(engine::Transform& t, float v) { t.set_position(With(t.position(), 1, v)); }
void EngineExtension::SetPositionZ(engine::Transform& t, float v) { t.set_position(With(t.position(), 2, v)); }
// From x = 2, a delta of 0.5 sets x to 2.5; a negative delta moves the other way.
void EngineExtension::AddPositionX(engine::Transform& t, float d) { SetPositionX(t, t.position().x + d); }
void EngineExtension::AddPositionY(engine::Transform& t, float d) { SetPositionY(t, t.position().y + d); }
void EngineExtension::AddPositionZ(engine::Transform& t, float d) { SetPositionZ(t, t.position().z + d); }

// The local forms go through the position relative to the parent, so the same number can place a
// child elsewhere than SetPositionX would.
void EngineExtension::SetLocalPositionX(engine::Transform& t, float v) {
  t.set_localPosition(With(t.localPosition(), 0, v));
}
void EngineExtension::SetLocalPositionY(engine::Transform& t, float v) {
  t.set_localPosition(With(t.localPosition(), 1, v));
}
void EngineExtension::SetLocalPositionZ(engine::Transform& t, float v) {
  t.set_localPosition(With(t.localPosition(), 2, v));
}
void EngineExtension::AddLocalPositionX(engine::Transform& t, float d) { SetLocalPositionX(t, t.localPosition().x + d); }
void EngineExtension::AddLocalPositionY(engine::Transform& t, float d) { SetLocalPositionY(t, t.localPosition().y + d); }
void EngineExtension::AddLocalPositionZ(engine::Transform& t, float d) { SetLocalPositionZ(t, t.localPosition().z + d); }

void EngineExtension::SetLocalScaleX(engine::Transform& t, float v) { t.set_localScale(With(t.localScale(), 0, v)); }
void EngineExtension::SetLocalScaleY(engine::Transform& t, float v) { t.set_localScale(With(t.localScale(), 1, v)); }
void EngineExtension::SetLocalScaleZ(engine::Transform& t, float v) { t.set_localScale(With(t.localScale(), 2, v)); }
void EngineExtension::AddLocalScaleX(engine::Transform& t, float d) { SetLocalScaleX(t, t.localScale().x + d); }
void EngineExtension::AddLocalScaleY(engine::Transform& t, float d) { SetLocalScaleY(t, t.localScale().y + d); }
void EngineExtension::AddLocalScaleZ(engine::Transform& t, float d) { SetLocalScaleZ(t, t.localScale().z + d); }
void EngineExtension::SetLocalScale(engine::Transform& t, float x, float y, float z) { t.set_localScale({x, y, z}); }

void EngineExtension::GetPosition(const engine::Transform& t, float& x, float& y, float& z) {
  const glm::vec3 p = t.position();
  x = p.x, y = p.y, z = p.z;
}
void EngineExtension::GetLocalPosition(const engine::Transform& t, float& x, float& y, float& z) {
  const glm::vec3& p = t.localPosition();
  x = p.x, y = p.y, z = p.z;
}
void EngineExtension::GetLocalScale(const engine::Transform& t, float& x, float& y, float& z) {
  const glm::vec3& s = t.localScale();
  x = s.x, y = s.y, z = s.z;
}
void EngineExtension::SetPosition(engine::Transform& t, float x, float y, float z) { t.set_position({x, y, z}); }
void EngineExtension::SetLocalPosition(engine::Transform& t, float x, float y, float z) {
  t.set_localPosition({x, y, z});
}
void EngineExtension::SetRotationByEuler(engine::Transform& t, float x, float y, float z) {
  // The transform takes a rotation here, so the angles are converted first.
  t.set_rotation(engine::math::FromEuler({x, y, z}));
}
void EngineExtension::SetLocalRotationByEuler(engine::Transform& t, float x, float y, float z) {
  t.set_localRotation(engine::math::FromEuler({x, y, z}));
}
void EngineExtension::SetLocalEulerAngles(engine::Transform& t, float x, float y, float z) {
  // Hands over the angles themselves, unlike SetLocalRotationByEuler, which converts them to a
  // rotation beforehand.
  t.set_localEulerAngles({x, y, z});
}

void EngineExtension::LookAt2D(engine::Transform& t, const glm::vec2& lookAtPoint2D) {
  const glm::vec3 p = t.position();
  // The second coordinate of the point is compared with z, and height is left out so that the
  // object does not tilt. From (1, 5, 1) to the point (4, 5) this is (3, 0, 4), normalized to
  // (0.6, 0, 0.8).
  const glm::vec3 d{lookAtPoint2D.x - p.x, 0.0f, lookAtPoint2D.y - p.z};
  // A zero vector has no direction and normalizing it would divide by zero, so the turn is
  // skipped.
  if (glm::length(d) > 0.0f) t.set_rotation(engine::math::LookRotation(glm::normalize(d), engine::math::kUp));
}
