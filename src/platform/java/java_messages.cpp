/*
 * Carries messages from any thread to components of a named scene object. Send only queues;
 * Deliver looks up the object when the dispatcher runs the task, so the object need not exist at
 * the time of sending.
 */
#include "platform/java/java_messages.h"

#include <vector>

#include "platform/console/console.h"
#include "platform/engine/main_thread_dispatcher.h"
#include "platform/object/scene_object.h"

namespace engine::java {
namespace {

void Deliver(const std::string& object, const std::string& method, const std::string& message) {
  SceneObject* target = SceneObject::Find(object);
  if (!target) {
    Console::Warning("Java message " + method + " dropped: no active object named '" + object + "'");
    return;
  }
  // Handles first: a receiver may add, remove or destroy components.
  std::vector<Handle<Component>> receivers;
  for (const auto& c : target->components())
    if (dynamic_cast<JavaMessageTarget*>(c.get())) receivers.emplace_back(c.get());
  bool received = false;
  for (const Handle<Component>& h : receivers) {
    // An earlier receiver may have destroyed this component, so its handle is resolved again just
    // before use.
    Component* c = h.Get();
    if (!c || c->isBeingDestroyed()) continue;
    // The call stands left of the || so that it runs even after another component has accepted the
    // message; swapped, short-circuiting would skip it.
    received = dynamic_cast<JavaMessageTarget*>(c)->ReceiveJavaMessage(method, message) || received;
  }
  if (!received)
    Console::Warning("Java message " + method + " dropped: nothing on '" + object + "' receives it");
}

}  // namespace

void JavaMessages::Send(std::string object, std::string method, std::string message) {
  MainThreadDispatcher::Post([object = std::move(object), method = std::move(method), message = std::move(message)] {
    Deliver(object, method, message);
  });
}

}  // namespace engine::java
