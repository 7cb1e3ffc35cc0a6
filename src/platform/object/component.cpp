/*
 * Gives a component its object's name, tag and transform by forwarding to the owner, with
 * fallbacks for the time before it is attached.
 */
#include "platform/object/component.h"

#include "platform/object/scene_object.h"
#include "platform/object/world.h"

namespace engine {

void Component::RegisterType() {
  // Naming itself as base marks this type as the root, where walks up the bases end.
  NOX_COMPONENT(Component, "Component", Component);
}

Component::~Component() = default;

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

const std::string& Component::name() const { return owner_ ? owner_->name() : Object::name(); }

void Component::set_name(std::string name) {
  if (owner_) {
    owner_->set_name(std::move(name));
  } else {
    Object::set_name(std::move(name));
  }
}

const std::string& Component::tag() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kUntagged = "Untagged";
  return owner_ ? owner_->tag() : kUntagged;
}

void Component::set_tag(std::string tag) {
  // Without an owner there is nowhere to keep a tag, so the value is dropped.
  if (owner_) owner_->set_tag(std::move(tag));
}

bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }

void Component::DestroyNow() { World::Get().DestroyComponentNow(this); }

}  // namespace engine
