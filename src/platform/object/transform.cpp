/*
 * Keeps a local pose and works out world values by walking up the parents on each call. Nothing is
 * cached, so a moved parent shows at once, at a cost that grows with depth. The world setters go
 * the other way and turn their value into the parent's space before storing it. SetParent has the
 * world relink the transform, restores the pose if asked, then refreshes activity and sends the
 * change messages. Sibling order is simply the position in the parent's child list or in the
 * world's root list.
 */
#include "platform/object/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/console/console.h"
#include "platform/math/json_glm.h"
#include "platform/math/rotation.h"
#include "platform/object/engine_message.h"
#include "platform/object/scene_object.h"
#include "platform/object/world.h"

namespace engine {

void Transform::RegisterType() {
  // Only the local pose is registered; parent and children are not, so copying registered fields
  // leaves the hierarchy alone.
  NOX_COMPONENT(Transform, "Transform", Component)
      .Property("localPosition", &Transform::localPosition, &Transform::set_localPosition)
      .Property("localRotation", &Transform::localRotation, &Transform::set_localRotation)
      .Property("localScale", &Transform::localScale, &Transform::set_localScale);
}

namespace {

// A parent flattened on one axis gives 0 instead of infinity or NaN: 6 / 2 is 3, 6 / 0 is 0.
float SafeDivide(float a, float b) { return b == 0.0f ? 0.0f : a / b; }

}  // namespace

// The rest of the class treats the stored quaternion as a pure rotation, which needs unit length.
void Transform::set_localRotation(const glm::quat& q) { local_rotation_ = glm::normalize(q); }

// Angles are derived from the quaternion, so a triple may read back as a different one that means
// the same rotation.
glm::vec3 Transform::localEulerAngles() const { return math::ToEuler(local_rotation_); }

void Transform::set_localEulerAngles(const glm::vec3& degrees) { local_rotation_ = math::FromEuler(degrees); }

// The local position lies in the parent's space, so the parent's matrix applies, not this one's.
// With the parent at x 10 and scale 2, local x 1 is world x 12.
glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}

void Transform::set_position(const glm::vec3& p) {
  local_position_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

// The local rotation applies first, then the parent's. Normalizing at each level keeps rounding
// errors from growing along a deep chain.
glm::quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * local_rotation_) : local_rotation_;
}

void Transform::set_rotation(const glm::quat& q) {
  // Solves parent * local = q for local. With the parent turned 90 degrees about Y and q at 120,
  // the local turn is 30.
  local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::eulerAngles() const { return math::ToEuler(rotation()); }

void Transform::set_eulerAngles(const glm::vec3& degrees) { set_rotation(math::FromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
  const glm::mat3 world(localToWorldMatrix());
  // The matrix's upper 3x3 part is rotation times scale, so undoing the rotation leaves the scale
  // on the diagonal: a child of scale 3 under a parent of scale 2 reads 6.
  const glm::mat3 unrotated = glm::mat3_cast(glm::inverse(rotation())) * world;
  return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

glm::vec3 Transform::forward() const { return rotation() * math::kForward; }
glm::vec3 Transform::up() const { return rotation() * math::kUp; }
glm::vec3 Transform::right() const { return rotation() * math::kRight; }

glm::mat4 Transform::localToWorldMatrix() const {
  // Read right to left: scale, rotate, then move. With scale 2 and position x 1, local x 1 lands
  // on 3.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) * glm::mat4_cast(local_rotation_) *
                    glm::scale(glm::mat4(1.0f), local_scale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Needs non-zero scale on each axis up the chain, since a flattened matrix has no inverse. The
// Inverse methods for points and vectors depend on this too.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  // The fourth component 1 lets the translation take part; the 0 in TransformVector cancels it.
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(v, 0.0f));
}

void Transform::LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp) {
  const glm::vec3 dir = worldPosition - position();
  if (glm::dot(dir, dir) == 0.0f) return;  // looking at itself: no direction to take
  set_rotation(math::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const glm::vec3& worldUp) { LookAt(target.position(), worldUp); }

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  SceneObject* me = sceneObject();
  // Without an owner the result is false. Setting the current parent again succeeds but sends no
  // message and leaves the sibling order as it is.
  if (!me || parent == parent_) return me != nullptr;
  if (me->isBeingDestroyed() || (parent && parent->sceneObject()->isBeingDestroyed())) {
    Console::Warning("Cannot change the parent of '" + name() + "': it or the new parent is being destroyed");
    return false;
  }
  // A cycle would make root() and the world getters run forever. IsChildOf is also true for the
  // transform itself, so self-parenting is refused here as well.
  if (parent && parent->IsChildOf(this)) {
    Console::Error("Cannot parent '" + name() + "' under '" + parent->name() + "': it is its own descendant");
    return false;
  }
  // World values and scene depend on the current parent chain, so they must be read before Unlink.
  const glm::vec3 world_position = position();
  const glm::quat world_rotation = rotation();
  const glm::vec3 world_scale = lossyScale();
  Scene* scene = me->scene();
  Transform* old_parent = parent_;

  World& world = World::Get();
  world.Unlink(this);
  // Link appends, so the transform becomes the last sibling under its new parent.
  world.Link(this, parent);
  if (!parent) me->scene_ = scene;  // a new root stays in the scene it was in

  if (worldPositionStays) {
    set_position(world_position);
    set_rotation(world_rotation);
    // Scale is divided axis by axis: world scale 6 under a parent of scale 2 becomes local 3. A
    // new root divides by 1.
    const glm::vec3 parent_scale = parent ? parent->lossyScale() : glm::vec3(1.0f);
    local_scale_ = {SafeDivide(world_scale.x, parent_scale.x), SafeDivide(world_scale.y, parent_scale.y),
                    SafeDivide(world_scale.z, parent_scale.z)};
  }
  // Comes after the pose is restored, so callbacks started by the change of activity see the final
  // parent and position.
  world.RefreshActive(me);
  SendEngineMessage(*me, messages::kOnTransformParentChanged);
  // The old parent hears first, then the new one; a null entry means the transform was or became a
  // root.
  for (Transform* changed : {old_parent, parent}) {
    if (changed && changed->sceneObject()) SendEngineMessage(*changed->sceneObject(), messages::kOnTransformChildrenChanged);
  }
  return true;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// A null ancestor gives false, because the walk stops before null is compared.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

Transform* Transform::GetChild(int index) const {
  // The negative test must come before the cast, which would turn -1 into a huge index.
  if (index < 0 || index >= childCount()) {
    Console::Error("Transform child index " + std::to_string(index) + " out of range on '" + name() + "' (" +
                   std::to_string(childCount()) + " children)");
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Refuses "/a" and "a/". Without the second test, "a/" would match a child named "a" below.
  if (head.empty() || (slash != std::string_view::npos && rest.empty())) return nullptr;
  // Siblings may share a name; the path may continue under any of them.
  for (Transform* child : children_) {
    if (child->name() != head) continue;
    if (rest.empty()) return child;
    if (Transform* found = child->Find(rest)) return found;
  }
  return nullptr;
}

// Gives the live list, not a copy, so SetSiblingIndex reorders the hierarchy itself through it.
std::vector<Transform*>& Transform::Siblings() const {
  return parent_ ? parent_->children_ : World::Get().roots();
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = Siblings();
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  // A transform that is in no list also reports 0.
  return it == siblings.end() ? 0 : static_cast<int>(it - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  const auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it == siblings.end()) return;
  siblings.erase(it);
  // The transform is already out of the list, so the size is also the last valid position: of 4
  // siblings, 3 remain and the index is limited to 0 to 3.
  const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size()) - 1); }

}  // namespace engine
