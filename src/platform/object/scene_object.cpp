/*
 * Finds scene objects by name or path, switches them on and off and attaches components to them.
 * Ownership, the root list and the running of callbacks belong to the World singleton: the methods
 * here change a flag or a list, then ask it to refresh. Adding a component by name or by type ends
 * in Attach, which checks it, takes ownership and may run its first callbacks before returning.
 * The scene pointer is read and written at the root of a tree, so a whole tree shares one.
 */
#include "platform/object/scene_object.h"

#include "platform/console/console.h"
#include "platform/object/behaviour.h"
#include "platform/object/object_cloner.h"
#include "platform/object/world.h"

namespace engine {
namespace {

// `path` below `start`, which must end on an object active in the hierarchy.
SceneObject* FindActiveBelow(const Transform* start, std::string_view path) {
  // Transform::Find ignores activity, but an object is active in the hierarchy only if its parent
  // is, so testing the end covers the steps between.
  Transform* t = start->Find(path);
  return t && t->sceneObject()->activeInHierarchy() ? t->sceneObject() : nullptr;
}

// Tries the path at every active object of the tree. For "a/b/c", head is "a" and rest is "b/c".
SceneObject* FindInTree(const Transform* t, std::string_view head, std::string_view rest) {
  SceneObject* o = t->sceneObject();
  // Nothing below an inactive object can be active, so the whole subtree is skipped.
  if (!o->activeInHierarchy()) return nullptr;
  if (o->name() == head) {
    if (rest.empty()) return o;
    // A miss falls through to the children, because a deeper object may also be named `head` and
    // hold the rest of the path.
    if (SceneObject* found = FindActiveBelow(t, rest)) return found;
  }
  for (const Transform* child : t->children()) {
    if (SceneObject* found = FindInTree(child, head, rest)) return found;
  }
  return nullptr;
}

}  // namespace

// Leaves transform_ null. World::CreateObject adds the Transform straight afterwards, and most
// methods rely on it.
SceneObject::SceneObject(std::string name) { Object::set_name(std::move(name)); }

// The loop fixes the order; the standard does not say in which order a vector destroys its
// elements.
SceneObject::~SceneObject() {
  // Last added first: the Transform, which others may point at, goes last.
  while (!components_.empty()) components_.pop_back();
}

SceneObject* SceneObject::Create(std::string name) { return World::Get().CreateObject(std::move(name), false); }

SceneObject* SceneObject::Instantiate(const SceneObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    Console::Error("Instantiate failed: the original is null or destroyed");
    return nullptr;
  }
  return ObjectCloner::Clone(*original, parent, worldPositionStays);
}

SceneObject* SceneObject::Find(std::string_view nameOrPath) {
  // "/a/b" gives rooted true, path "a/b", head "a" and rest "b". A plain "a" has no slash, so head
  // is the whole path and rest is empty.
  const bool rooted = !nameOrPath.empty() && nameOrPath.front() == '/';
  const std::string_view path = rooted ? nameOrPath.substr(1) : nameOrPath;
  if (path.empty()) return nullptr;
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  // Refuses "//a" (empty head) and "a/" (empty rest), which would otherwise pass for a plain "a".
  if (head.empty() || (slash != std::string_view::npos && rest.empty())) return nullptr;
  for (const Transform* root : World::Get().roots()) {
    if (rooted) {
      SceneObject* o = root->sceneObject();
      // Root names may repeat, so a root that does not fit moves the search on to the next one.
      if (!o->activeInHierarchy() || o->name() != head) continue;
      if (rest.empty()) return o;
      if (SceneObject* found = FindActiveBelow(root, rest)) return found;
    } else if (SceneObject* found = FindInTree(root, head, rest)) {
      return found;
    }
  }
  return nullptr;
}

std::vector<SceneObject*> SceneObject::Roots() {
  std::vector<SceneObject*> out;
  for (Transform* t : World::Get().roots()) out.push_back(t->sceneObject());
  return out;
}

// This is the world's own list, which changes as roots are created, destroyed or reparented. Use
// Roots() for a copy when the loop may do that.
const std::vector<Transform*>& SceneObject::RootTransforms() { return World::Get().roots(); }

void SceneObject::SetDefaultScene(Scene* scene) { World::Get().set_defaultScene(scene); }
Scene* SceneObject::DefaultScene() { return World::Get().defaultScene(); }

void SceneObject::set_layer(int layer) {
  if (layer < 0 || layer > 31) {
    Console::Error("Layer " + std::to_string(layer) + " for '" + name() + "' is out of range (0 to 31); ignored");
    return;
  }
  layer_ = layer;
}

// OnEnable, OnDisable and a first Awake can run inside this call, on this object and on those
// below it.
void SceneObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  World::Get().RefreshActive(this);
}

// The hold is separate from active_self_, so an object switched off while held stays off on
// release. Holds are not counted: one release ends them.
void SceneObject::HoldActivation(bool hold) {
  if (hold_ == hold) return;
  hold_ = hold;
  World::Get().RefreshActive(this);
}

// The scene_ of a non-root may be out of date, so only the root's is used.
Scene* SceneObject::scene() const { return transform_->root()->sceneObject()->scene_; }

void SceneObject::set_scene(Scene* scene) { transform_->root()->sceneObject()->scene_ = scene; }

SceneObject* SceneObject::Parent() const {
  return transform_->parent() ? transform_->parent()->sceneObject() : nullptr;
}

SceneObject* SceneObject::GetChild(int index) const {
  Transform* t = transform_->GetChild(index);
  return t ? t->sceneObject() : nullptr;
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
  Transform* t = transform_->Find(path);
  return t ? t->sceneObject() : nullptr;
}

Component* SceneObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = ComponentRegistry::Find(typeName);
  if (!type) {
    Console::Error("AddComponent failed on '" + name() + "': no component type named '" + std::string(typeName) + "'");
    return nullptr;
  }
  std::unique_ptr<Component> component = type->Create();
  return component ? Attach(std::move(component)) : nullptr;
}

// Takes ownership even when it refuses: the component is then freed on return.
Component* SceneObject::Attach(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  // Teardown has already marked the existing components as destroying; a late one would miss that
  // mark.
  if (destroying_) {
    Console::Warning("Cannot add a component to '" + name() + "': it is being destroyed");
    return nullptr;
  }
  if (dynamic_cast<Transform*>(component.get())) {
    Console::Error("Cannot add a Transform to '" + name() + "': every object has exactly one");
    return nullptr;
  }
  if (component->owner_) {
    Console::Error("Cannot add a component to '" + name() + "': it already belongs to '" + component->name() + "'");
    return nullptr;
  }
  Component* raw = component.get();
  // Owner and list entry must be in place before the refresh: RefreshBehaviour does nothing
  // without an owner, and Awake may look up components on this object.
  raw->owner_ = this;
  components_.push_back(std::move(component));
  const ObjectRef ref = raw->Ref();
  if (auto* b = dynamic_cast<Behaviour*>(raw)) World::Get().RefreshBehaviour(b);
  return static_cast<Component*>(ref.Get());  // Awake may have destroyed it
}

Component* SceneObject::GetComponent(std::string_view typeName) const {
  const ComponentType* type = ComponentRegistry::Find(typeName);
  if (!type) return nullptr;
  // Components are tested in the order added, so the earliest match wins.
  for (const auto& c : components_) {
    if (type->IsInstance(c.get())) return c.get();
  }
  return nullptr;
}

Component* SceneObject::GetComponentInChildren(std::string_view typeName, bool includeInactive) const {
  // An unknown name is settled here, without walking the tree.
  if (!ComponentRegistry::Find(typeName)) return nullptr;
  Component* found = nullptr;
  VisitTree(includeInactive, [&](const SceneObject& o) { return (found = o.GetComponent(typeName)) != nullptr; });
  return found;
}

// Frees this object before returning, unless its teardown is already running, so no member may be
// touched afterwards.
void SceneObject::DestroyNow() { World::Get().DestroyObjectNow(this); }

}  // namespace engine
