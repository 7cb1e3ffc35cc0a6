// Passes the collision and trigger contacts of its object to one script
// callback per kind. Setting a callback again replaces it; null clears it.
#pragma once

#include "platform/object/behaviour.h"
#include "platform/object/engine_message.h"
#include "platform/physics/collision.h"
#include "scripting/relays/script_delegate.h"

// Holds one callback slot per contact kind, filled by the setters and read when the engine reports
// a contact. Collision callbacks get the whole collision record, trigger callbacks just a
// component. Slots are independent and may be set in any order, at any time; the next message uses
// whatever is there then.
class ColliderCollision : public engine::Behaviour, public engine::MessageReceiver {
 public:
  static void RegisterType();
  using CollisionContactDelegate = ScriptDelegate<engine::Collision*>;
  // Called with the other collider.
  using TriggerContactDelegate = ScriptDelegate<engine::Component*>;

  // Takes the callback by value and moves it in, so the previous one is released here unless a
  // running call still holds a copy.
  void OnCollEnter(CollisionContactDelegate collisionDelegate) { collEnterDelegate = std::move(collisionDelegate); }
  void OnCollStay(CollisionContactDelegate collisionDelegate) { collStayDelegate = std::move(collisionDelegate); }
  void OnCollExit(CollisionContactDelegate collisionDelegate) { collExitDelegate = std::move(collisionDelegate); }
  void OnTrigEnter(TriggerContactDelegate triggerDelegate) { trigEnterDelegate = std::move(triggerDelegate); }
  void OnTrigStay(TriggerContactDelegate triggerDelegate) { trigStayDelegate = std::move(triggerDelegate); }
  void OnTrigExit(TriggerContactDelegate triggerDelegate) { trigExitDelegate = std::move(triggerDelegate); }

  // Empty until set; a contact whose slot is empty is dropped, not kept for later.
  CollisionContactDelegate collEnterDelegate;
  CollisionContactDelegate collStayDelegate;
  CollisionContactDelegate collExitDelegate;
  TriggerContactDelegate trigEnterDelegate;
  TriggerContactDelegate trigStayDelegate;
  TriggerContactDelegate trigExitDelegate;

  void OnEngineMessage(std::string_view callback, std::span<const engine::MessageArg> args) override;
};
