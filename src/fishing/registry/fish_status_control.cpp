/*
 * Collects the colliders below a fish, orders and renames them, and answers position queries from
 * the current set, _collider. SetCollider fills that set from the fish itself, while AddColliders
 * stores alternatives in lstColliders for ChangeCollider to switch to. Sorting reads the authored
 * names and renaming overwrites them, so sets must be sorted before SetColliderName or
 * SetLstColliderName runs. Each frame, Update moves the first collider to the boss skin when that
 * following is turned on.
 */
#include "fishing/registry/fish_status_control.h"

#include <string>

#include "core/util/ui.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/object/transform.h"
#include "platform/ui/screen.h"

void FishStatusControl::RegisterType() {
  NOX_COMPONENT(FishStatusControl, "FishStatusControl", engine::Behaviour);
}

namespace {

ColliderSet CollidersUnder(const engine::SceneObject& root) {
  ColliderSet set;
  for (engine::Collider* c : root.GetComponentsInChildren<engine::Collider>(true)) set.emplace_back(c);
  return set;
}

// Afterwards the whole name is the id, such as "17". It has no '_', so a later sort would give all
// these colliders index 0.
void NameAll(const ColliderSet& set, int id) {
  const std::string name = std::to_string(id);
  for (const auto& handle : set) {
    if (engine::Collider* c = handle.Get()) c->sceneObject()->set_name(name);
  }
}

}  // namespace

void FishStatusControl::SetCollider(bool bUpdate, bool bSort, bool bCheckUpdateCollider) {
  ColliderSet set = CollidersUnder(*sceneObject());
  if (bUpdate) {
    for (const auto& handle : set) {
      engine::Collider* c = handle.Get();
      engine::Transform* t = c->transform();
      // Moves the collider's offset into its object: local position (1, 0, 0) with center (0, 2,
      // 0) becomes (1, 2, 0) with center zero. Code that places the transform then places the
      // collider's centre too.
      t->set_localPosition(t->localPosition() + c->center);
      c->center = glm::vec3(0.0f);
    }
  }
  if (bSort) set = SortColliders(set);
  _collider = std::move(set);
  // The constraint type belongs to the animation side; looked up by name so
  // the fish needs nothing of it but its presence.
  if (bCheckUpdateCollider && !_collider.empty() && _collider.front() &&
      _collider.front()->sceneObject()->GetComponent(std::string_view("ParentConstraint"))) {
    // Set here and not cleared by a later call that finds no constraint.
    bUpdateCollider = true;
  }
}

void FishStatusControl::SetColliderName(int iFishId) { NameAll(_collider, iFishId); }

void FishStatusControl::SetLstColliderName(int iFishId) {
  for (const ColliderSet& set : lstColliders) NameAll(set, iFishId);
}

void FishStatusControl::AddColliders(engine::SceneObject* obj) {
  if (!obj) return;
  lstColliders.push_back(SortColliders(CollidersUnder(*obj)));
}

// Copies the stored set, so the alternatives stay available for another switch. An index out of
// range keeps the current set.
void FishStatusControl::ChangeCollider(int idx) {
  if (idx < 0 || idx >= static_cast<int>(lstColliders.size())) return;
  _collider = lstColliders[static_cast<std::size_t>(idx)];
}

void FishStatusControl::SetColliderEnable(bool bEnable) {
  for (const auto& handle : _collider) {
    if (engine::Collider* c = handle.Get()) c->set_enabled(bEnable);
  }
}

engine::Collider* FishStatusControl::GetColliderByIdx(int idx) const {
  if (idx < 0 || idx >= static_cast<int>(_collider.size())) return nullptr;
  return _collider[static_cast<std::size_t>(idx)].Get();
}

// Tests the centre of the bounds, not their extent, and answers the first match in set order. The
// margin is in screen units: with 1 and a width of 1920, x may run from -1 to 1921.
engine::Collider* FishStatusControl::FirstOnScreen(float margin) const {
  const engine::Camera* camera = _camera.Get();
  if (!camera) return nullptr;
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  for (const auto& handle : _collider) {
    engine::Collider* c = handle.Get();
    if (!c || !c->sceneObject()->activeInHierarchy()) continue;
    const glm::vec3 s = camera->WorldToScreenPoint(c->bounds().center);
    if (s.x >= -margin && s.x <= width + margin && s.y >= -margin && s.y <= height + margin) return c;
  }
  return nullptr;
}

glm::vec3 FishStatusControl::GetLockPos() const {
  if (!_collider.empty()) {
    if (const engine::Collider* c = _collider.front().Get()) return c->bounds().center;
  }
  return transform()->position();
}

glm::vec3 FishStatusControl::FishWorldToScreenPos(const glm::vec3& pos) const {
  const engine::Camera* camera = _camera.Get();
  return camera ? camera->WorldToScreenPoint(pos) : glm::vec3(0.0f);
}

void FishStatusControl::SetCamera(engine::Camera* camera, bool gorvic) {
  _camera = camera;
  bGorvic = gorvic;
}

void FishStatusControl::Hit() const {
  if (fitAction) fitAction();
}

// The order of strSkinNames is the priority. A null object keeps the earlier skin, but a search
// without a match leaves none.
void FishStatusControl::SetBossSkin(engine::SceneObject* obj) {
  if (!obj) return;
  objBossSkin = nullptr;
  for (const char* name : strSkinNames) {
    if (engine::SceneObject* found = UI::FindSceneObject(obj, name)) {
      objBossSkin = found;
      return;
    }
  }
}

void FishStatusControl::UpdateColliderByBossSkin() {
  const engine::SceneObject* skin = objBossSkin.Get();
  if (!bUpdateCollider || !skin || _collider.empty()) return;
  engine::Collider* first = _collider.front().Get();
  if (!first) return;
  const glm::vec3 at = skin->transform()->position();
  // Follows the skin in x and y only; the depth is pinned at -6.
  first->transform()->set_position({at.x, at.y, -6.0f});
}

void FishStatusControl::Update() { UpdateColliderByBossSkin(); }

// With scale 2 the inverse is 0.5: the local scale is set to 0.5 and a position of (4, 0, 0)
// becomes (2, 0, 0). The scale is assigned but the position is multiplied, so a second call would
// move the collider again, to (1, 0, 0). `scale` must not be 0.
void FishStatusControl::CounterScale(const ColliderSet& set, float scale, bool worldPosition) {
  const float inverse = 1.0f / scale;
  for (const auto& handle : set) {
    engine::Collider* c = handle.Get();
    if (!c) continue;
    engine::Transform* t = c->transform();
    t->set_localScale(glm::vec3(inverse));
    if (worldPosition) {
      t->set_position(t->position() * inverse);
    } else {
      t->set_localPosition(t->localPosition() * inverse);
    }
  }
}

void FishStatusControl::ModifyColliderScale() { CounterScale(_collider, transform()->localScale().x, false); }

void FishStatusControl::ModifyColliderScaleAndPosition() {
  CounterScale(_collider, transform()->localScale().x, true);
}

void FishStatusControl::ModifyLstColliderScale() {
  for (const ColliderSet& set : lstColliders) CounterScale(set, transform()->localScale().x, false);
}

void FishStatusControl::ModifyColliderScaleByObj(engine::SceneObject* obj) {
  if (!obj || _collider.empty()) return;
  CounterScale(_collider, obj->transform()->localScale().x, false);
}

void FishStatusControl::OnDestroy() {
  _collider.clear();
  lstColliders.clear();
}
