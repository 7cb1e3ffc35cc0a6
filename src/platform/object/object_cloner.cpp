/*
 * Copies a scene object, its components and its children in two passes. The first builds the new
 * tree on hold, copies fields unchanged and records which copy belongs to which original. The
 * second redirects references that point inside the original tree to the matching copies and
 * leaves outside references alone. Only then is the root posed, parented and released from its
 * hold.
 */
#include "platform/object/object_cloner.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/console/console.h"
#include "platform/object/component_registry.h"
#include "platform/object/scene_object.h"
#include "platform/object/world.h"

namespace engine {
namespace {

struct CloneState {
  // Holds scene objects as well as components, because a field may refer to either.
  std::unordered_map<const Object*, Object*> copies;
  std::vector<Component*> made;
};

SceneObject* CloneTree(const SceneObject& source, Transform* parent, bool held, CloneState& state) {
  World& world = World::Get();
  SceneObject* copy = world.CreateObject(source.name(), held);
  if (parent) {
    world.Unlink(copy->transform());
    world.Link(copy->transform(), parent);
    world.RefreshActive(copy);  // now under the held root: inactive until released
  }
  copy->set_tag(source.tag());
  copy->set_layer(source.layer());
  copy->SetActive(source.activeSelf());
  state.copies[&source] = copy;

  const auto& components = source.components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    const Component& from = *components[i];
    Component* to = nullptr;
    // Component 0 is the transform, which the new object already has, so it is filled in instead
    // of created.
    if (i == 0) {
      to = copy->transform();
    } else {
      const ComponentType* type = ComponentRegistry::TypeOf(from);
      if (!type || !type->CanCreate()) {
        Console::Warning("Instantiate: component " + ComponentRegistry::DisplayName(from) + " of '" + source.name() +
                         "' has no registered creatable type; it is not copied");
        // A skipped component gets no entry in the map, so copied references to it keep pointing
        // at the original.
        continue;
      }
      to = copy->Attach(type->Create());
      if (!to) continue;
    }
    // References still name the originals here, as their copies may not have been made yet.
    ObjectCloner::CopyFields(from, *to);
    state.copies[&from] = to;
    state.made.push_back(to);
  }
  // Only the root is held; the children are inactive through it, so one release frees the whole
  // tree.
  for (const Transform* child : source.transform()->children()) {
    CloneTree(*child->sceneObject(), copy->transform(), false, state);
  }
  return copy;
}

// A {"ref": n} node of a structured field read back from its references.
FieldReference IndexedReference(const nlohmann::json& node, const std::vector<FieldReference>& refs) {
  // Anything but a valid index reads as an empty reference: with two references, {"ref": 1} gives
  // the second and {"ref": 2} gives none.
  if (!node.is_object() || !node.contains("ref") || !node["ref"].is_number_unsigned()) return {};
  const auto n = node["ref"].get<std::size_t>();
  return n < refs.size() ? refs[n] : FieldReference{};
}

}  // namespace

// Walks the fields of the source's registered type and writes them to the target, so both must be
// of that type. Answers false, with nothing copied, when the type isn't registered.
bool ObjectCloner::CopyFields(const Component& from, Component& to) {
  const ComponentType* type = ComponentRegistry::TypeOf(from);
  if (!type) return false;
  for (const FieldInfo* f : type->AllFields()) {
    if (f->kind == FieldInfo::Kind::Value) {
      f->set(to, f->get(from));
    } else if (f->kind == FieldInfo::Kind::Reference) {
      f->set_ref(to, f->get_ref(from));
    } else if (f->kind == FieldInfo::Kind::ReferenceList) {
      f->set_refs(to, f->get_refs(from));
      if (f->set_texts) f->set_texts(to, f->get_texts(from));
    } else {
      // The getter puts the references in a side list, and the setter resolves the value's indexes
      // through that same list.
      std::vector<FieldReference> refs;
      const nlohmann::json value = f->get_structured(from, refs);
      f->set_structured(to, value, [&refs](const nlohmann::json& node) { return IndexedReference(node, refs); });
    }
  }
  return true;
}

void ObjectCloner::RemapReferences(Component& component, const std::unordered_map<const Object*, Object*>& copies) {
  const ComponentType* type = ComponentRegistry::TypeOf(component);
  if (!type) return;
  for (const FieldInfo* f : type->AllFields()) {
    if (f->kind == FieldInfo::Kind::Structured) {
      std::vector<FieldReference> refs;
      const nlohmann::json value = f->get_structured(component, refs);
      // Changing the side list is enough, as the indexes in the value stay the same: if entry 0
      // changes from an original to its copy, {"ref": 0} reads back as the copy.
      for (FieldReference& ref : refs) {
        const auto it = copies.find(ref.object);
        if (it != copies.end()) ref = {it->second, nullptr};
      }
      f->set_structured(component, value, [&refs](const nlohmann::json& node) { return IndexedReference(node, refs); });
      continue;
    }
    if (f->kind == FieldInfo::Kind::ReferenceList) {
      std::vector<Object*> list = f->get_refs(component);
      // Entries without a copy, nulls included, keep their place and value.
      for (Object*& entry : list)
        if (const auto it = copies.find(entry); it != copies.end()) entry = it->second;
      f->set_refs(component, list);
      continue;
    }
    if (f->kind != FieldInfo::Kind::Reference) continue;
    const auto it = copies.find(f->get_ref(component));
    if (it != copies.end()) f->set_ref(component, it->second);
  }
}

SceneObject* ObjectCloner::Clone(const SceneObject& original, Transform* parent, bool worldPositionStays) {
  if (parent && parent->sceneObject()->isBeingDestroyed()) {
    Console::Warning("Instantiate of '" + original.name() + "' failed: the parent is being destroyed");
    return nullptr;
  }
  const glm::vec3 world_position = original.transform()->position();
  const glm::quat world_rotation = original.transform()->rotation();
  const glm::vec3 world_scale = original.transform()->lossyScale();

  // Built on hold so that no callback sees a half-made tree.
  CloneState state;
  // Built as a root even when a parent is given, so that cloning an object under itself doesn't
  // add the copy to the children being walked.
  SceneObject* copy = CloneTree(original, nullptr, true, state);
  copy->set_name(original.name() + "(Clone)");
  // Has to wait for the whole tree, since a field may refer to an object further down.
  for (Component* c : state.made) RemapReferences(*c, state.copies);

  // The copy's root carries the original's local values; as a root it takes
  // the world pose instead, which SetParent keeps when asked to.
  Transform* t = copy->transform();
  // Say the original sits at local x 1 under a parent at x 5, without rotation or scaling. Its
  // copy goes to world x 6 with no parent or when the world position stays; otherwise it keeps
  // local x 1, which under a new parent at x 10 is world x 11.
  if (!parent || worldPositionStays) {
    t->set_localPosition(world_position);
    t->set_localRotation(world_rotation);
    t->set_localScale(world_scale);
  }
  if (parent) t->SetParent(parent, worldPositionStays);
  // Releasing the hold can run callbacks that destroy the copy, so it is looked up again
  // afterwards and the result is null if it was freed.
  const ObjectRef ref = copy->Ref();
  copy->HoldActivation(false);
  return static_cast<SceneObject*>(ref.Get());
}

}  // namespace engine
