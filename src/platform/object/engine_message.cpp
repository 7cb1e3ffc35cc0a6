/*
 * Gathers an object's receiving behaviours first and calls them afterwards, so changes to the
 * component list during a call can't upset the loop. Each one is checked again just before its
 * turn, since an earlier receiver may have freed or disabled it.
 */
#include "platform/object/engine_message.h"

#include <string>
#include <vector>

#include "platform/object/behaviour.h"
#include "platform/object/callback_guard.h"
#include "platform/object/scene_object.h"

namespace engine {

int SendEngineMessage(SceneObject& target, std::string_view callback, std::initializer_list<MessageArg> args) {
  if (!target.activeInHierarchy()) return 0;
  // Handles: a receiver may add, remove or destroy components while it runs.
  std::vector<Handle<Behaviour>> receivers;
  for (const auto& component : target.components()) {
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    if (behaviour && dynamic_cast<MessageReceiver*>(behaviour)) receivers.emplace_back(behaviour);
  }
  // The guard takes a C string, and a string_view need not end in a null character.
  const std::string name(callback);
  int delivered = 0;
  for (const Handle<Behaviour>& handle : receivers) {
    Behaviour* behaviour = handle.Get();
    if (!behaviour || !behaviour->isActiveAndEnabled()) continue;
    auto* receiver = dynamic_cast<MessageReceiver*>(behaviour);
    CallGuarded(*behaviour, name.c_str(), [&] { receiver->OnEngineMessage(callback, std::span<const MessageArg>(args.begin(), args.end())); });
    ++delivered;
  }
  return delivered;
}

}  // namespace engine
