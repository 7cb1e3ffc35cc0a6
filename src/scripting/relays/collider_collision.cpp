/*
 * Sorts engine messages by name into six callback fields. OnEngineMessage picks the field, ArgAs
 * casts the first argument to the type that kind of contact carries, and Relay calls the callback
 * if one is set. Messages with other names are ignored.
 */
#include "scripting/relays/collider_collision.h"

#include "platform/object/component_registry.h"

void ColliderCollision::RegisterType() {
  NOX_COMPONENT(ColliderCollision, "ColliderCollision", engine::Behaviour);
}

namespace {

// Null when there is no argument or it is of another type. Relay does not test for that, so a
// callback can receive null.
template <class T>
T* ArgAs(std::span<const engine::MessageArg> args) {
  if (args.empty()) return nullptr;
  const auto* object = std::get_if<engine::Object*>(&args[0]);
  return object ? dynamic_cast<T*>(*object) : nullptr;
}

template <class D, class A>
void Relay(const D& delegate, A* arg) {
  // A copy: the callback may replace the field that holds it.
  if (!delegate) return;
  const D held = delegate;
  held(arg);
}

}  // namespace

void ColliderCollision::OnEngineMessage(std::string_view callback, std::span<const engine::MessageArg> args) {
  namespace m = engine::messages;
  if (callback == m::kOnCollisionEnter) {
    Relay(collEnterDelegate, ArgAs<engine::Collision>(args));
  } else if (callback == m::kOnCollisionStay) {
    Relay(collStayDelegate, ArgAs<engine::Collision>(args));
  } else if (callback == m::kOnCollisionExit) {
    Relay(collExitDelegate, ArgAs<engine::Collision>(args));
  } else if (callback == m::kOnTriggerEnter) {
    Relay(trigEnterDelegate, ArgAs<engine::Component>(args));
  } else if (callback == m::kOnTriggerStay) {
    Relay(trigStayDelegate, ArgAs<engine::Component>(args));
  } else if (callback == m::kOnTriggerExit) {
    Relay(trigExitDelegate, ArgAs<engine::Component>(args));
  }
}
